// ServedAgent: `quillmet serve` in a child process of the test, listening on a socket in the test's
// folder with the test's registry; stopped (SIGTERM, then waited for) when the test ends.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quillmet::testing {

class ServedAgent {
public:
    // Starts the agent and returns once it listens; raises std::runtime_error when it does not.
    ServedAgent(const std::filesystem::path& socket, const std::filesystem::path& hive);
    ~ServedAgent();
    ServedAgent(const ServedAgent&) = delete;
    ServedAgent& operator=(const ServedAgent&) = delete;

    const std::filesystem::path& Socket() const { return m_socket; }

private:
    void Stop();

    std::filesystem::path m_socket;
    pid_t m_pid = -1;
    FILE* m_output = nullptr;  // the agent's stdout, open while it runs so that it may still write
};

// The quillmet executable of the build.
std::filesystem::path QuillmetProgram();

// A shell command's standard output and exit code; its standard error goes to the file given.
struct CommandOutput {
    std::string out;
    int exitCode = -1;
};
CommandOutput RunCommand(const std::string& command, const std::filesystem::path& errors);

// Text quoted for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace quillmet::testing
