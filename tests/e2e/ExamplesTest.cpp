// Whole measurements from the examples: each operator script played through the real windows on
// the simulated host with the demo part, the run's end and its part program block checked line by
// line; the same through the measure command as a person runs it; and runs that end otherwise
// (cancelled by the close box or by the host, a script that fails); and every feature program run
// on the simulated host.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "apps/quillmet/HeadlessRun.h"
#include "platform/hive/Hive.h"
#include "platform/resources/ProgramFolder.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/DefaultRegistry.h"
#include "tests/testing/Joined.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

using testing::Joined;
using testing::ReadLines;
using testing::SourceDir;

std::vector<std::string> CommandLines(const app::HeadlessResult& result) {
    std::vector<std::string> lines;
    for (const app::PostedCommand& posted : result.commands) lines.push_back(posted.Line());
    return lines;
}

class Examples : public ::testing::Test {
protected:
    Examples() : m_hive(Hive::Open(m_folder / "hive.db")), m_default(m_hive) {}

    app::HeadlessResult Run(const std::string& command, const std::string& script, bool manualMachine = false,
                            const char* settings = nullptr) {
        app::HeadlessOptions options;
        options.command = command;
        options.script = SourceDir() / "examples" / script;
        options.manualMachine = manualMachine;
        if (settings) options.programInformation = SourceDir() / "examples" / settings;
        // A run that cannot complete yet is not waited for long.
        options.timeout = std::chrono::milliseconds(1500);
        return app::RunHeadless(options);
    }
    // A script of the test's own, written to a file.
    app::HeadlessResult RunText(const std::string& command, const std::string& text, bool manualMachine = false,
                                const char* settings = nullptr) {
        const auto file = m_folder / "own.qop";
        testing::WriteFile(file, text);
        app::HeadlessOptions options;
        options.command = command;
        options.script = file;
        options.manualMachine = manualMachine;
        if (settings) options.programInformation = SourceDir() / "examples" / settings;
        options.timeout = std::chrono::milliseconds(1000);
        return app::RunHeadless(options);
    }

    // The registry of a new installation, as `./run` imports it before the examples' invocations.
    void InstallDefaults() { testing::ApplyDefaultRegistry(*m_hive); }

    testing::TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_default;
};

// Each example measures its feature to the end: exactly the commands of "expected/NAME.commands",
// in order, as the host answered them, and the part program block of "expected/NAME.block". The
// operator's settings are the shipped defaults, as a new installation has them.
TEST_F(Examples, EachExampleMeasuresItsFeature) {
    InstallDefaults();
    struct Row {
        const char* script;
        const char* command;
        bool manualMachine;
        const char* settings = nullptr;  // the part program's information file
    };
    // clang-format off
    const Row rows[] = {
        {"circle.qop", "CIRCLE /NOREPORT", true},  {"plane.qop", "PLANE /NOREPORT", false},
        {"point.qop", "POINT /NOREPORT", false},   {"line.qop", "LINE /NOREPORT", false},
        {"autofeature.qop", "AUTOFEATURE /NOREPORT", false},
        {"circle-automatic.qop", "CIRCLE /NOREPORT", false, "automatic.ini"},
        {"bore-corrected.qop", "CIRCLE /NOREPORT", false, "automatic.ini"},
        {"point-teach.qop", "POINT /NOREPORT", false, "automatic.ini"},
        {"bore-inserted-touch.qop", "CIRCLE /NOREPORT", false, "automatic.ini"},
        {"bore-touch-scan.qop", "CIRCLE /NOREPORT", false, "automatic.ini"},
        {"plane-analog-scan.qop", "PLANE /NOREPORT", false, "automatic.ini"},
    };
    // clang-format on
    for (const Row& row : rows) {
        const app::HeadlessResult result = Run(row.command, row.script, row.manualMachine, row.settings);
        const std::string name = std::filesystem::path(row.script).stem().string();
        const auto commands = CommandLines(result);
        const auto expected = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / (name + ".commands"));
        ASSERT_FALSE(expected.empty()) << name << ": no expected commands";
        EXPECT_EQ(result.exitCode, 0) << row.script << ": " << result.error;
        EXPECT_EQ(commands.size(), expected.size()) << row.script << ": " << result.error << "\n" << Joined(commands);
        for (size_t i = 0; i < std::min(expected.size(), commands.size()); ++i)
            EXPECT_EQ(commands[i], expected[i]) << row.script << ", command " << i + 1 << "\n" << Joined(commands);

        const auto block = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / (name + ".block"));
        ASSERT_FALSE(block.empty()) << name << ": no expected block";
        EXPECT_EQ(result.blocks.size(), block.size()) << row.script << ":\n" << Joined(result.blocks);
        for (size_t i = 0; i < std::min(block.size(), result.blocks.size()); ++i)
            EXPECT_EQ(result.blocks[i], block[i]) << row.script << ", line " << i + 1 << " of the block";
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

// An automatic line along the front edge, two points, a touch scan chosen on the data-entry page:
// the run up to the scan page.
constexpr const char* kLineTouchScanPage =
    "expect page 3\n"
    "click cmdAdvanced\n"
    "click optMode(1)\n"
    "click cmdNext\n"
    "click cmdNext\n"
    "click optPlane(1)\n"
    "click cmdNext\n"
    "touch EDGE at 20\n"
    "touch EDGE at 160\n"
    "expect page 4\n"
    "choose cboScanOpt 1\n"
    "click cmdNext\n"
    "expect page 7\n";

// A touch scan chosen on the data-entry page leads to the scan page: the distance between targets
// along the line, no speeds or filters for a touch probe, and Next only for a distance that is not 0.
TEST_F(Examples, AScanChosenOnTheDataPageIsSetUpOnTheScanPage) {
    const app::HeadlessResult result = RunText("LINE /NOREPORT", std::string(kLineTouchScanPage) +
                                                                     "expect text txtDistTouch \"140.0000\"\n"
                                                                     "expect caption lblTargetUnits(0) \"mm\"\n"
                                                                     "expect disabled txtScanSpeed\n"
                                                                     "expect disabled optFilters(1)\n"
                                                                     "set txtDistTouch 0\n"
                                                                     "expect disabled cmdNext\n"
                                                                     "set txtDistTouch 10\n"
                                                                     "click cmdNext\n"
                                                                     "expect page 6\n"
                                                                     "close\n");
    EXPECT_EQ(result.exitCode, 1) << result.error;
    EXPECT_TRUE(result.error.empty()) << result.error;
    for (const app::PostedCommand& posted : result.commands)
        EXPECT_NE(posted.text, "KS") << "a touch scan asks for no speeds";
}

// A line is scanned forwards only: a backward touch distance passes the scan page's own check (it is
// not 0), but Next is refused with a message and the page stays up, so that the measured points are
// not lost to a program the calculation object cannot build. Corrected, the scan runs and the line
// is recorded.
TEST_F(Examples, ABackwardTouchScanOfALineIsRefusedUntilCorrected) {
    const app::HeadlessResult result = RunText(
        "LINE /NOREPORT",
        std::string(kLineTouchScanPage) +
            "set txtDistTouch -10\n"
            "expect enabled cmdNext\n"
            "click cmdNext\n"
            "expect caption frmMessageBox.lblMsg \"The distance between targets does not suit this feature. Enter a "
            "touch distance greater than 0.\"\n"
            "click frmMessageBox.cmdButton(1)\n"
            "expect page 7\n"
            "set txtDistTouch 10\n"
            "click cmdNext\n"
            "expect page 6\n"
            "click cmdNext\n");
    EXPECT_EQ(result.exitCode, 0) << result.error << "\n" << Joined(CommandLines(result));
    EXPECT_FALSE(result.blocks.empty()) << "the line is recorded";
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

TEST_F(Examples, TheAutoFeatureWindowEndsOnCancel) {
    struct Row {
        const char* description;
        const char* script;
    };
    // clang-format off
    const Row rows[] = {
        {"the window's Cancel", "touch BORE1 at 0\nexpect enabled cmdNext\nclick cmdCancel\n"},
        {"the host's cancel event", "touch BORE1 at 0\nexpect caption lblTaken \"1 Point\"\ncancel\n"},
        {"the host's cancel while the agent waits for the first point", "expect posted \"QQ $CRSD\"\ncancel\n"},
    };
    // clang-format on
    for (const Row& row : rows) {
        const app::HeadlessResult result = RunText("AUTOFEATURE /NOREPORT", row.script);
        EXPECT_EQ(result.exitCode, 1) << row.description << ": " << result.error;
        EXPECT_TRUE(result.blocks.empty()) << row.description;
    }
    // The full wizard does not listen to the host's cancel.
    const app::HeadlessResult wizard = RunText("PLANE /NOREPORT", "expect page 3\ncancel\nexpect page 3\n");
    EXPECT_EQ(wizard.exitCode, 2);
}

TEST_F(Examples, TheMeasureCommandPrintsTheCommandsTheProgramAndTheResults) {
    InstallDefaults();
    const auto hive = m_folder / "hive.db";
    const std::string command = "QUILLMET_HIVE='" + hive.string() + "' '" + (ProgramFolder() / "quillmet").string() +
                                "' measure 'CIRCLE /NOREPORT' --manual-machine --timeout 1500 --script '" +
                                (SourceDir() / "examples" / "circle.qop").string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(output.find("CB INTERNAL | MN  => 0  (manual mode)\nQQ $CRI  => 0  (point taken on BORE1)\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("XY | BC INTERNAL  => 0"), std::string::npos) << output;
    // The run completes and the part program follows the commands: the label, then its lines indented.
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    const auto block = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / "circle.block");
    ASSERT_GE(block.size(), 3u);
    std::string program = "\n\n" + block[1] + "\n";
    for (size_t i = 2; i < block.size(); ++i) program += "  " + block[i] + "\n";
    EXPECT_NE(output.find(program), std::string::npos) << "the part program is printed:\n" << output;
    // Then what was measured: the circle's rows with actual, nominal and deviation.
    const size_t results =
        output.find("\nResults\n_CIRC1 (Circle)\n  Row         Actual      Nominal    Deviation\n  X  ");
    ASSERT_NE(results, std::string::npos) << output;
    EXPECT_GT(results, output.find(program)) << "after the part program";
    for (const char* row : {"\n  Y  ", "\n  Z  ", "\n  DI  ", "\n  FM  "})
        EXPECT_NE(output.find(row, results), std::string::npos) << row << " in\n" << output;
}

// An automatic bore whose typed diameter leaves no room for the probe: the demo's 4 mm tip with the
// approach clearance on both sides (4 mm, a quarter of the 16 mm the probe centres measured) needs
// more than 12 mm. Next is refused with a message and the data page stays up, twice; once the
// nominal fits, Next goes on to the motion list and the run ends as the corrected example's does.
TEST_F(Examples, ABoreTooSmallForTheProbeIsRefusedUntilItsDiameterFits) {
    InstallDefaults();
    // Next on the data page, refused: the message is answered and the page is still there.
    const std::string refusedNext =
        "click cmdNext\n"
        "expect caption frmMessageBox.lblMsg \"The probe does not fit inside this feature with the required "
        "clearance. Check the diameter and the probe.\"\n"
        "click frmMessageBox.cmdButton(1)\n"
        "expect page 4\n";
    const std::string script =
        "expect page 3\n"
        "touch BORE1 at 30\ntouch BORE1 at 120\ntouch BORE1 at 210\ntouch BORE1 at 300\n"
        "expect page 4\n"
        "set txtOther(1) 8\n" +
        refusedNext + "set txtOther(1) 11.9\n" + refusedNext +
        "set txtOther(1) 20\n"
        "click cmdNext\n"
        "expect page 6\n"
        "click cmdNext\n";
    const app::HeadlessResult result = RunText("CIRCLE /NOREPORT", script, false, "automatic.ini");
    EXPECT_EQ(result.exitCode, 0) << result.error;
    const auto commands = CommandLines(result);
    // The corrected example's commands, with the probe's size asked once more for each refusal.
    auto expected = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / "bore-corrected.commands");
    const auto probeSize = std::find(expected.begin(), expected.end(), "PR  => 0");
    ASSERT_NE(probeSize, expected.end());
    expected.insert(probeSize, 2, "PR  => 0");
    EXPECT_EQ(commands, expected) << Joined(commands);
    EXPECT_EQ(result.blocks, ReadLines(SourceDir() / "tests" / "e2e" / "expected" / "bore-corrected.block"));
}

// Every feature program on the simulated host, from the streamlined start of the demo machine: the
// operator takes the type's fewest points on a feature of the demo part and the agent posts its
// program; each line must be one the host runs, and the host's compensation answer must fit the
// feature (internal for a bore, external for a boss, the face's side for faces and points).
TEST_F(Examples, EveryFeatureProgramRunsOnTheSimulatedHost) {
    struct Row {
        const char* command;
        const char* script;
        std::vector<std::string> expected;  // the first commands, with the host's answers
    };
    const std::string taken = "QQ $CRI  => 0  (point taken on ";
    const std::string start = "CB INTERNAL | MN  => 0  (manual mode)";
    // clang-format off
    const Row rows[] = {
        {"POINT", "touch TOP at -50, 45\n",
         {start, taken + "TOP)", "RB 1,INTERNAL | CP  => 0  (compensation 0,0,NPR)"}},
        {"RADIALPOINT", "touch BORE1 at 45\n",
         {start, taken + "BORE1)", "RB 1,INTERNAL | CP P  => 0  (compensation RPR)"}},
        {"LINE", "touch EDGE at 20\ntouch EDGE at 160\n",
         {start, taken + "EDGE)", taken + "EDGE)", "XY | B2 INTERNAL  => 0  (Line built from 2 points)",
          "CP  => 0  (compensation -Y)"}},
        {"CIRCLE", "touch BOSS1 at 0\ntouch BOSS1 at 120\ntouch BOSS1 at 240\n",
         {start, taken + "BOSS1)", taken + "BOSS1)", taken + "BOSS1)", "CM OFF  => 0  (compensation OFF)",
          "BC INTERNAL,AP  => 0  (Circle (external) built from 3 points)", "XY  => 0  (working plane XY)",
          "CP  => 0  (compensation EXT)"}},
        {"PLANE", "touch TOP at -80, -40\ntouch TOP at 80, -40\ntouch TOP at 0, 45\n",
         {start, taken + "TOP)", taken + "TOP)", taken + "TOP)", "BP INTERNAL  => 0  (Plane built from 3 points)",
          "CP  => 0  (compensation +Z)"}},
        {"CIRCULARPLANE", "touch TOP at -30, -10\ntouch TOP at -30, 10\ntouch TOP at -50, -5\n",
         {start, taken + "TOP)", taken + "TOP)", taken + "TOP)", "BP INTERNAL  => 0  (Plane built from 3 points)",
          "CP  => 0  (compensation +Z)"}},
        {"OFFSETPLANE",
         "touch TOP at -80, -40\ntouch TOP at 80, -40\ntouch TOP at 0, 45\n"
         "expect caption frmMessageBox.lblMsg \"Both offsets are 0. Do you want to continue without offsets?\"\n"
         "click frmMessageBox.cmdButton(1)\n",
         {start, taken + "TOP)", taken + "TOP)", taken + "TOP)", "QV  => 0  (probe vector)",
          "OP INTERNAL,+z,0,0,0,+z  => 0  (Plane built from 3 points)"}},
        {"ELLIPSE", "touch ELLIPSE1 at 0\ntouch ELLIPSE1 at 70\ntouch ELLIPSE1 at 140\ntouch ELLIPSE1 at 210\ntouch ELLIPSE1 at 280\n",
         {start, taken + "ELLIPSE1)", taken + "ELLIPSE1)", taken + "ELLIPSE1)", taken + "ELLIPSE1)", taken + "ELLIPSE1)",
          "CM OFF  => 0  (compensation OFF)", "BD INTERNAL,AP  => 0  (Ellipse (internal) built from 5 points)",
          "XY  => 0  (working plane XY)", "CP  => 0  (compensation INT)",
          "PO D | CM INT | BD INTERNAL  => 0  (Ellipse (internal) built from 5 points)"}},
        {"CYLINDER", "touch CYLBORE at 0, 10\ntouch CYLBORE at 120, 10\ntouch CYLBORE at 240, 10\ntouch CYLBORE at 60, 30\ntouch CYLBORE at 180, 30\n",
         {start, taken + "CYLBORE)", taken + "CYLBORE)", taken + "CYLBORE)", taken + "CYLBORE)", taken + "CYLBORE)",
          "CM OFF | BI INTERNAL,PLNE  => 0  (Cylinder (internal) built from 5 points)", "CP  => 0  (compensation INT)"}},
        {"STEPCYLINDER",
         "touch STEPBORE at 0, 5\ntouch STEPBORE at 120, 5\ntouch STEPBORE at 240, 5\n"
         "touch STEPBORE at 0, 18\ntouch STEPBORE at 120, 18\ntouch STEPBORE at 240, 18\n",
         {start, taken + "STEPBORE)", taken + "STEPBORE)", taken + "STEPBORE)", taken + "STEPBORE)", taken + "STEPBORE)",
          taken + "STEPBORE)", "CM OFF | SC INTERNAL  => 0  (Cylinder (internal) built from 6 points)",
          "CP  => 0  (compensation INT)", "CM INT | PO D | PO D | SC INTERNAL  => 0  (Cylinder (internal) built from 6 points)",
          "XC  => 0  (the other step)", "XC  => 0  (the other step)"}},
        {"SPHERE", "touch BALL at 0, 10\ntouch BALL at 120, 10\ntouch BALL at 240, 10\ntouch BALL at 60, 60\n",
         {start, taken + "BALL)", taken + "BALL)", taken + "BALL)", taken + "BALL)",
          "CM OFF | BS INTERNAL  => 0  (Sphere (external) built from 4 points)", "CP  => 0  (compensation EXT)"}},
        {"CONE",
         "touch CSINK at 0, 3\ntouch CSINK at 120, 3\ntouch CSINK at 240, 3\n"
         "touch CSINK at 60, 9\ntouch CSINK at 180, 9\ntouch CSINK at 300, 9\n",
         {start, taken + "CSINK)", taken + "CSINK)", taken + "CSINK)", taken + "CSINK)", taken + "CSINK)", taken + "CSINK)",
          "CM OFF | BK INTERNAL  => 0  (Cone (internal) built from 6 points)", "CP  => 0  (compensation INT)"}},
        {"WIDTH", "touch SLOT1 at 0, -20\ntouch SLOT1 at 0, 20\ntouch SLOT1 at 1, 0\n",
         {start, taken + "SLOT1)", taken + "SLOT1)", taken + "SLOT1)", "CM OFF  => 0  (compensation OFF)",
          "BW INTERNAL,AP  => 0  (Width (internal) built from 3 points)", "CP  => 0  (compensation INT)"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        const app::HeadlessResult result = RunText(std::string(row.command) + " /NOREPORT", row.script);
        std::vector<std::string> commands;
        for (const app::PostedCommand& posted : result.commands) commands.push_back(posted.Line(true));
        ASSERT_GE(commands.size(), row.expected.size()) << row.command << ": " << result.error << "\n"
                                                        << Joined(commands);
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(commands[i], row.expected[i]) << row.command << ", command " << i + 1 << "\n" << Joined(commands);
    }
}

}  // namespace
}  // namespace quillmet
