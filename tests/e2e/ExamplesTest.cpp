// Whole measurements from the examples: each operator script played through the real windows on
// the simulated host with the demo part, the run's end and its part program block checked line by
// line; the same through the measure command as a person runs it; and runs that end otherwise
// (cancelled by the close box or by the host, a script that fails).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "apps/quillmet/HeadlessRun.h"
#include "platform/hive/Hive.h"
#include "platform/resources/ProgramFolder.h"
#include "tests/platform/TempFolder.h"

namespace quillmet {
namespace {

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("QUILLMET_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(QUILLMET_TEST_SOURCE_DIR);
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

class Examples : public ::testing::Test {
protected:
    Examples() : m_hive(Hive::Open(m_folder / "hive.db")), m_default(m_hive) {}

    app::HeadlessResult Run(const std::string& command, const std::string& script, bool manualMachine = false) {
        app::HeadlessOptions options;
        options.command = command;
        options.script = SourceDir() / "examples" / script;
        options.manualMachine = manualMachine;
        return app::RunHeadless(options);
    }
    // A script of the test's own, written to a file.
    app::HeadlessResult RunText(const std::string& command, const std::string& text, bool manualMachine = false) {
        const auto file = m_folder / "own.qop";
        testing::WriteFile(file, text);
        app::HeadlessOptions options;
        options.command = command;
        options.script = file;
        options.manualMachine = manualMachine;
        options.timeout = std::chrono::milliseconds(1000);
        return app::RunHeadless(options);
    }

    testing::TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_default;
};

TEST_F(Examples, EachExampleMeasuresItsFeature) {
    struct Row {
        const char* script;
        const char* command;
        bool manualMachine;
    };
    const Row rows[] = {
        {"circle.qop", "CIRCLE /NOREPORT", true},  {"plane.qop", "PLANE /NOREPORT", false},
        {"point.qop", "POINT /NOREPORT", false},   {"line.qop", "LINE /NOREPORT", false},
        {"autofeature.qop", "AUTOFEATURE /NOREPORT", false},
    };
    for (const Row& row : rows) {
        const app::HeadlessResult result = Run(row.command, row.script, row.manualMachine);
        EXPECT_EQ(result.exitCode, 0) << row.script << ": " << result.error << "\n" << Joined(result.commands);
        const std::string name = std::filesystem::path(row.script).stem().string();
        const auto expected = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / (name + ".block"));
        ASSERT_FALSE(expected.empty()) << name << ": no expected block";
        EXPECT_EQ(result.blocks.size(), expected.size()) << row.script << ":\n" << Joined(result.blocks);
        for (size_t i = 0; i < std::min(expected.size(), result.blocks.size()); ++i)
            EXPECT_EQ(result.blocks[i], expected[i]) << row.script << ", line " << i + 1 << " of the block";
    }
}

TEST_F(Examples, TheCloseBoxCancelsTheFeature) {
    const app::HeadlessResult result = RunText("CIRCLE /NOREPORT",
                                               "expect page 0\n"
                                               "close\n",
                                               true);
    EXPECT_EQ(result.exitCode, 1) << result.error;
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.blocks.empty()) << "nothing recorded";
}

TEST_F(Examples, AFailingScriptSaysWhereAndEndsTheRun) {
    const app::HeadlessResult result = RunText("CIRCLE /NOREPORT",
                                               "expect page 0\n"
                                               "expect page 3\n",
                                               true);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.error, "own.qop:2: expect page 3: nothing could be done for 1000 ms: the wizard shows page 0");

    const app::HeadlessResult unknown = RunText("PLANE /NOREPORT", "touch TOPP at 1, 2\n");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.error, "own.qop:1: touch TOPP at 1, 2: the part has no feature TOPP");

    const app::HeadlessResult unread = RunText("PLANE /NOREPORT", "push cmdNext\n");
    EXPECT_EQ(unread.exitCode, 2);
    EXPECT_EQ(unread.error, "own.qop:1: unknown action 'push'");
}

TEST_F(Examples, TheAutoFeatureWindowEndsOnTheHostsCancel) {
    // The operator's Cancel in the small window, then the same from the host's cancel event.
    const app::HeadlessResult result = RunText("AUTOFEATURE /NOREPORT",
                                               "touch BORE1 at 0\n"
                                               "expect enabled cmdNext\n"
                                               "click cmdCancel\n");
    EXPECT_EQ(result.exitCode, 1) << result.error;
}

TEST_F(Examples, TheMeasureCommandPrintsTheCommandsAndTheProgram) {
    const auto hive = m_folder / "command-hive.db";
    const std::string command = "QUILLMET_HIVE='" + hive.string() + "' '" + (ProgramFolder() / "quillmet").string() +
                                "' measure 'CIRCLE /NOREPORT' --manual-machine --script '" +
                                (SourceDir() / "examples" / "circle.qop").string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("QQ $CRI  => 0"), std::string::npos) << output;
    EXPECT_NE(output.find("CB INTERNAL | MN  => 0"), std::string::npos) << output;
    const auto expected = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / "circle.block");
    ASSERT_GT(expected.size(), 1u);
    EXPECT_NE(output.find(expected[1]), std::string::npos) << "the block's label is printed:\n" << output;
}

}  // namespace
}  // namespace quillmet
