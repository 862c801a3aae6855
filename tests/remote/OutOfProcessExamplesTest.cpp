// The examples with the host in a process of its own: `quillmet sim-host` drives the agent that
// `quillmet serve` serves, and each run prints line for line what `quillmet measure` prints for the
// same run in one process: the same commands with the host's answers, the same part program. A
// script the machine refuses fails the same way on both sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/TempFolder.h"
#include "tests/remote/RemoteFixture.h"
#include "tests/remote/ServedAgent.h"
#include "tests/testing/Joined.h"

namespace quillmet {
namespace {

using testing::Joined;
using testing::QuillmetProgram;
using testing::ShellQuoted;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// "QQ $CRI  => 0  (point taken on BORE1)" without the host's message.
std::string WithoutMessage(const std::string& line) {
    const size_t status = line.find("  => ");
    return status == std::string::npos ? line : line.substr(0, line.find("  (", status));
}

class OutOfProcess : public ::testing::Test {
protected:
    OutOfProcess() {
        // Each side starts from the registry of a new installation, as ./run makes it.
        for (const char* hive : {"in.db", "out.db"})
            EXPECT_EQ(std::system(("QUILLMET_HIVE=" + ShellQuoted((m_folder / hive).string()) + " " +
                                   ShellQuoted(QuillmetProgram().string()) + " reg import --only-if-new " +
                                   ShellQuoted((testing::SourceDir() / "resources" / "defaults.reg").string()) +
                                   " >/dev/null")
                                      .c_str()),
                      0);
    }

    struct Run {
        testing::CommandOutput output;
        std::string error;  // what it printed on stderr, without the program's name
    };
    Run Measure(const std::string& subcommand, const std::string& hive, const std::string& arguments) {
        const auto errors = m_folder / "errors.txt";
        Run run;
        run.output =
            testing::RunCommand("QUILLMET_HIVE=" + ShellQuoted((m_folder / hive).string()) + " " +
                                    ShellQuoted(QuillmetProgram().string()) + " " + subcommand + " " + arguments,
                                errors);
        for (const std::string& line : testing::ReadLines(errors)) run.error += line.substr(line.find(": ") + 2) + "\n";
        return run;
    }
    std::string Script(const std::string& name) {
        return ShellQuoted((testing::SourceDir() / "examples" / name).string());
    }

    testing::TempFolder m_folder;
};

TEST_F(OutOfProcess, TheExamplesGiveTheSameCommandsAndProgramAsInProcess) {
    testing::ServedAgent agent(m_folder / "agent.sock", m_folder / "out.db");
    struct Row {
        const char* name;
        const char* command;
        bool manualMachine;
    };
    // clang-format off
    const Row rows[] = {
        {"circle", "CIRCLE /NOREPORT", true}, {"plane", "PLANE /NOREPORT", false},       {"point", "POINT /NOREPORT", false},
        {"line", "LINE /NOREPORT", false},    {"autofeature", "AUTOFEATURE /NOREPORT", false}, {"circle-report", "CIRCLE", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        const std::string arguments = ShellQuoted(row.command) + " --script " + Script(std::string(row.name) + ".qop") +
                                      (row.manualMachine ? " --manual-machine" : "") + " --timeout 3000";
        const Run in = Measure("measure", "in.db", arguments);
        const Run out = Measure("sim-host --connect " + ShellQuoted(agent.Socket().string()), "out.db", arguments);
        EXPECT_EQ(in.output.exitCode, 0) << row.name << ": " << in.error;
        EXPECT_EQ(out.output.exitCode, 0) << row.name << ": " << out.error;
        EXPECT_EQ(out.error, in.error) << row.name;

        // Line by line, the same output: the commands with the host's answers, then the part program.
        const auto inLines = Lines(in.output.out), outLines = Lines(out.output.out);
        EXPECT_EQ(outLines.size(), inLines.size()) << row.name << " out of process:\n" << Joined(outLines);
        for (size_t i = 0; i < std::min(inLines.size(), outLines.size()); ++i)
            EXPECT_EQ(outLines[i], inLines[i]) << row.name << ", line " << i + 1;

        // And both are the example's expected run.
        const auto expected = testing::ReadLines(testing::SourceDir() / "tests" / "e2e" / "expected" /
                                                 (std::string(row.name) + ".commands"));
        ASSERT_FALSE(expected.empty()) << row.name;
        ASSERT_GT(outLines.size(), expected.size()) << row.name << ":\n" << Joined(outLines);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(WithoutMessage(outLines[i]), expected[i]) << row.name << ", command " << i + 1;
        EXPECT_EQ(outLines[expected.size()], "") << row.name << ": the commands end where expected";
        // Each feature block ("3", its label, its lines) stands in the part program: the label, then its lines
        // indented.
        const auto block = testing::ReadLines(testing::SourceDir() / "tests" / "e2e" / "expected" /
                                              (std::string(row.name) + ".block"));
        ASSERT_GE(block.size(), 3u) << row.name;
        std::string program = "\n";
        for (size_t i = 0; i < block.size(); ++i) {
            if (block[i] == "3") continue;
            program += (i > 0 && block[i - 1] == "3" ? "" : "  ") + block[i] + "\n";
        }
        EXPECT_NE(out.output.out.find(program), std::string::npos) << row.name << ": the blocks in the part program\n"
                                                                   << program;
    }
}

TEST_F(OutOfProcess, ARunThatFailsFailsTheSameWay) {
    testing::ServedAgent agent(m_folder / "agent.sock", m_folder / "out.db");
    struct Row {
        const char* description;
        const char* command;
        const char* script;
        const char* options;
        int exitCode;
    };
    // clang-format off
    const Row rows[] = {
        {"a feature the part does not have", "PLANE /NOREPORT", "expect posted \"MN\"\ntouch TOPP at 1, 2\n", "", 2},
        {"a page that never comes", "CIRCLE /NOREPORT", "expect page 0\nexpect page 3\n", " --manual-machine", 2},
        {"the close box", "CIRCLE /NOREPORT", "expect page 0\nclose\n", " --manual-machine", 1},
        {"the host's cancel event", "AUTOFEATURE /NOREPORT", "expect posted \"QQ $CRSD\"\ncancel\n", "", 1},
    };
    // clang-format on
    for (const Row& row : rows) {
        const auto script = m_folder / "own.qop";
        testing::WriteFile(script, row.script);
        const std::string arguments =
            ShellQuoted(row.command) + " --script " + ShellQuoted(script.string()) + row.options + " --timeout 1000";
        const Run in = Measure("measure", "in.db", arguments);
        const Run out = Measure("sim-host --connect " + ShellQuoted(agent.Socket().string()), "out.db", arguments);
        EXPECT_EQ(in.output.exitCode, row.exitCode) << row.description << ": " << in.error;
        EXPECT_EQ(out.output.exitCode, row.exitCode) << row.description << ": " << out.error;
        EXPECT_EQ(out.error, in.error) << row.description;
        EXPECT_EQ(out.output.out, in.output.out) << row.description;
    }
}

}  // namespace
}  // namespace quillmet
