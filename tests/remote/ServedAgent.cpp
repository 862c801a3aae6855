// ServedAgent: fork and exec with the agent's stdout on a pipe, read until it says it listens.
#include "tests/remote/ServedAgent.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/resources/ProgramFolder.h"

namespace quillmet::testing {

// The quillmet executable in the program folder.
std::filesystem::path QuillmetProgram() { return ProgramFolder() / "quillmet"; }

// Wraps text in single quotes and writes each quote as '\'' (close, escaped quote, reopen), so
// "it's" becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ServedAgent::ServedAgent(const std::filesystem::path& socket, const std::filesystem::path& hive) : m_socket(socket) {
    int out[2];
    // O_CLOEXEC keeps the pipe's ends out of the exec'd agent; dup2 gives stdout a copy without
    // that flag.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for the agent");
    const std::string program = QuillmetProgram().string();
    const std::string hiveVariable = "QUILLMET_HIVE=" + hive.string();
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("cannot start the agent");
    // The child sends stdout to the pipe, sets the hive variable and execs serve; if the exec
    // fails it exits with 127.
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::putenv(const_cast<char*>(hiveVariable.c_str()));
        ::execl(program.c_str(), program.c_str(), "serve", "--socket", socket.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    m_output = ::fdopen(out[0], "r");
    char line[4096];
    // Only a first line starting with "quillmet serve: listening on " counts; end of file, meaning
    // the agent died or closed stdout, fails the start.
    const bool listening = m_output && std::fgets(line, sizeof line, m_output) &&
                           std::string(line).starts_with("quillmet serve: listening on ");
    if (!listening) {
        Stop();
        throw std::runtime_error("quillmet serve did not start listening on " + socket.string());
    }
}

ServedAgent::~ServedAgent() { Stop(); }

// The agent gets SIGTERM and is waited for before its stdout closes.
void ServedAgent::Stop() {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    if (m_output) std::fclose(m_output);
    m_output = nullptr;
}

CommandOutput RunCommand(const std::string& command, const std::filesystem::path& errors) {
    CommandOutput result;
    // stderr goes to the errors file; stdout is read to end of file.
    FILE* pipe = ::popen((command + " 2>" + ShellQuoted(errors.string())).c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, read);
    const int status = ::pclose(pipe);
    // The exit code counts only for a normal exit; a signal, or a popen that failed, leaves -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace quillmet::testing
