// The completion step in whole runs on the simulated host: the feature named without a report, the
// report dialog's answers, the save and plot lines posted, the feature block recorded in the part
// program, and the settings kept in the part program's information file.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "agent/ProgramState.h"
#include "engine/WizardEngine.h"
#include "report/ReportCompletion.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "tests/platform/TempFolder.h"
#include "tests/report/CompletionFixture.h"
#include "tests/testing/Joined.h"

namespace quillmet {
namespace {

using testing::CompletionFixture;
using testing::Joined;

// Counts exact matches only; on Commands() the line must include its "  => status" suffix.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class CompletionTest : public CompletionFixture {
protected:
    // A manual circle in the bore BORE1: the mode, process and plane pages with Next, three touches.
    void TouchCircle() {
        // The touches are queued before the run starts, because Run does not return until the
        // wizard has ended.
        for (double angle : {0.0, 120.0, 240.0}) Touch("BORE1", angle);
    }
    void ManualCircle(const std::string& command) {
        TouchCircle();
        // Pages 1, 2 and 3 get Next, which the class comment gives as the mode, process and plane
        // pages.
        Run(command, {1, 2, 3});
    }
};

TEST_F(CompletionTest, AManualCircleWithoutReportIsNamedSavedAndRecorded) {
    ManualCircle("CIRCLE /NOREPORT");
    // A single false entry: the host heard one completion. The cancel tests show a cancelled
    // feature reporting true instead.
    EXPECT_EQ(Completions(), std::vector<bool>{false});
    // The save line is the one line posted after the feature's program.
    const std::vector<std::string> posted{"XY | BC INTERNAL  => 0", "CP  => 0", "SF _CIRC1  => 0"};
    EXPECT_EQ(CommandsFrom("XY | BC INTERNAL"), posted) << Joined(Commands());
    // The block: the kind, the operation with the default name, then the manual circle's program as
    // the calculation object generated it (the points, the plane, the compensation the host found,
    // the build) and the save line.
    const std::vector<std::string> block{"3",  "Measure_CIRC1", "CB INTERNAL", "QQ $CRI",  "QQ $CRI", "QQ $CRI",
                                         "XY", "CM INT",        "BC INTERNAL", "SF _CIRC1"};
    // ASSERT stops the test before Blocks()[0] is read when there is no block.
    ASSERT_EQ(Blocks().size(), 1u) << Joined(Commands());
    EXPECT_EQ(Blocks()[0], block) << Joined(Blocks()[0]);
    EXPECT_TRUE(messages.shown.empty());
    // /NOREPORT skips the report dialog, so the script never records a showing.
    EXPECT_EQ(report.typesShown.size(), 0u) << "no report shown";
}

TEST_F(CompletionTest, AFormFitLabelNamesTheFeature) {
    // The /FORMFIT label replaces the default _CIRC1 in both the block's label line and the save
    // line.
    ManualCircle("CIRCLE /NOREPORT /FORMFIT=A1");
    ASSERT_EQ(Blocks().size(), 1u) << Joined(Commands());
    EXPECT_EQ(Blocks()[0][1], "MeasureA1");
    EXPECT_EQ(Blocks()[0].back(), "SF A1");
    EXPECT_EQ(CommandsFrom("SF"), std::vector<std::string>{"SF A1  => 0"});
    EXPECT_EQ(Completions(), std::vector<bool>{false});
}

TEST_F(CompletionTest, WithoutCodeTheLinesArePostedButNothingIsRecorded) {
    // /NOCODE still posts the save line to the host but records no block in the part program.
    ManualCircle("CIRCLE /NOREPORT /NOCODE");
    EXPECT_EQ(CommandsFrom("SF"), std::vector<std::string>{"SF _CIRC1  => 0"});
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(Completions(), std::vector<bool>{false});
}

TEST_F(CompletionTest, TheReportNamesTheFeatureWhileTheWizardIsHidden) {
    // Without /NOREPORT the dialog shows once: type circle, window hidden, 3 points taken. The
    // label CIR1 is the script's default name.
    ManualCircle("CIRCLE");
    EXPECT_EQ(report.typesShown, std::vector<int16_t>{featureType::kCircle});
    EXPECT_EQ(report.windowVisible, std::vector<bool>{false});
    EXPECT_EQ(report.pointsTaken, std::vector<int32_t>{3});
    ASSERT_EQ(Blocks().size(), 1u) << Joined(Commands());
    EXPECT_EQ(Blocks()[0][1], "MeasureCIR1");
    EXPECT_EQ(Blocks()[0].back(), "SF CIR1");
    EXPECT_EQ(CommandsFrom("SF"), std::vector<std::string>{"SF CIR1  => 0"});
    EXPECT_EQ(Completions(), std::vector<bool>{false});
    EXPECT_EQ(agent->ReportDialog(), nullptr) << "the dialog lives only while it is shown";
}

TEST_F(CompletionTest, CancelInTheReportCancelsTheFeature) {
    // Set before Run so that Start hands the file to the host; after the Cancel the Mode key reads
    // empty.
    informationFile = (Folder() / "part.ini").string();
    report.answers = {reportAnswer::kCancel};
    ManualCircle("CIRCLE");
    EXPECT_EQ(Completions(), std::vector<bool>{true});
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(CommandsFrom("SF").empty());
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "MeasureWizard", "Mode"), "") << "no settings kept";
}

// A Cancel that comes while the feature's own records go to the host (the save line, or the form
// plot line after it): the record still running is stopped, nothing after it is posted, the feature
// is not recorded in the part program and the host hears that it was cancelled.
TEST_F(CompletionTest, CancelWhileTheRecordsGoToTheHostRecordsNothing) {
    struct Row {
        const char* description;
        bool withForm;
        const char* cancelAt;  // the record the host is carrying out when Cancel comes
        std::vector<std::string> posted;
    };
    // clang-format off
    const Row rows[] = {
        {"the save line", false, "SF ", {"SF _CIRC1"}},
        {"the save line, a plot line to follow", true, "SF ", {"SF _CIRC1"}},
        {"the plot line", true, "AG ", {"SF _CIRC1", "AG Scorvel.PlotCircle 1, FullArc, INTERNAL"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // Each row gets a fresh agent, host and program state, so the trace, the aborted count and
        // Outstanding cover this row only.
        Restart();
        // Set after Restart, because Restart resets the program state.
        Program().includeFeatureForm = row.withForm;
        Program().plotMagnification = 1;
        // Host() builds the host now, so the subscription is in place before the run posts
        // anything.
        sim::SimHost& host = Host();
        // The host holds on to the record, so that the Cancel comes while the agent waits for it.
        auto looked = std::make_shared<size_t>(0);
        host.Subscribe([this, &host, looked, at = std::string(row.cancelAt)] {
            for (; *looked < host.Trace().size(); ++*looked) {
                const sim::TraceEntry& entry = host.Trace()[*looked];
                if (entry.kind != sim::TraceEntry::Kind::Posted || !entry.text.starts_with(at)) continue;
                host.SetStuck(true);
                // Cancel is posted to the loop rather than set inside the callback, so it reaches
                // the agent on a later turn while the stuck record is still outstanding.
                loop.Post([this] { agent->SetCancel(true); });
            }
        });
        ManualCircle("CIRCLE /NOREPORT");
        EXPECT_EQ(Completions(), std::vector<bool>{true});
        EXPECT_TRUE(Blocks().empty()) << Joined(Blocks().empty() ? std::vector<std::string>{} : Blocks()[0]);
        std::vector<std::string> posted;
        size_t aborted = 0;
        // Aborted entries are counted, and the posted save and plot lines are collected in order.
        for (const sim::TraceEntry& entry : host.Trace()) {
            if (entry.kind == sim::TraceEntry::Kind::Aborted) ++aborted;
            if (entry.kind == sim::TraceEntry::Kind::Posted &&
                (entry.text.starts_with("SF ") || entry.text.starts_with("AG ")))
                posted.push_back(entry.text);
        }
        // Cancelled at SF, only the save line was posted even when a plot line would follow.
        // Cancelled at AG, both were posted.
        EXPECT_EQ(posted, row.posted);
        EXPECT_EQ(aborted, 1u) << "the running record is stopped";
        // Nothing may be left outstanding at the host after the cancel.
        EXPECT_EQ(host.Outstanding(), 0u);
        host.SetStuck(false);
    }
}

TEST_F(CompletionTest, AnotherTypeEvaluatesTheTakenPointsAgainAndShowsTheReportAgain) {
    // The answer is kOtherType plus a feature type code; here it asks for the taken points to be
    // evaluated again as a line.
    report.answers = {static_cast<int16_t>(reportAnswer::kOtherType + featureType::kLine)};
    // What the re-evaluation leaves for the second showing: the skip and the plot flag cleared, a
    // plot object of the new kind.
    std::vector<std::string> seen;
    // Records the state at each showing, then sets the skip and the plot flag, so the second entry
    // shows whether the re-evaluation cleared them.
    report.onInvoke = [&seen](Measure& measured) {
        ProgramState& program = Program();
        const ObjectRef& plot = program.scanPlot;
        seen.push_back(std::string(measured.SkipToReport() ? "skip" : "no skip") + ", " +
                       (program.plotFlag ? "plot flag" : "no plot flag") + ", " +
                       (plot && plot->Table() ? plot->Table()->ClassId() : std::string("no plot")));
        measured.SetSkipToReport(true);
        program.plotFlag = true;
    };
    TouchCircle();
    // The host cannot tell a line's compensation from points round a bore: the operator is asked on
    // the page of the current step.
    Run("CIRCLE", {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane, wizardStep::kCompletion});
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure, wizardStep::kCompletion}));
    EXPECT_EQ(report.typesShown, (std::vector<int16_t>{featureType::kCircle, featureType::kLine}));
    EXPECT_EQ(report.pointsTaken, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(agent->ResolvedTypeName(), "LINE");
    EXPECT_EQ(agent->ChosenFeatureType(), featureType::kLine);
    // The taken points are replayed as three RB lines, -1 to -3, as many as the points taken. A
    // fourth line then holds the active plane followed by B2 INTERNAL.
    const auto replay = CommandsFrom("RB -1,INTERNAL");
    ASSERT_GE(replay.size(), 4u) << Joined(Commands());
    EXPECT_EQ(replay[1], "RB -2,INTERNAL  => 0");
    EXPECT_EQ(replay[2], "RB -3,INTERNAL  => 0");
    // substr up to "  =>" strips the status, so only the command text is compared.
    EXPECT_EQ(replay[3].substr(0, replay[3].find("  =>")), agent->ActivePlane() + " | B2 INTERNAL");
    // The part program gets the line's program, for the points a line needs.
    const std::vector<std::string> block{"3",       "MeasureCIR1", "CB INTERNAL", "QQ $CRI",
                                         "QQ $CRI", "XY",          "B2 INTERNAL", "SF CIR1"};
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0], block);
    EXPECT_EQ(Completions(), std::vector<bool>{false});
    // Two entries, one per showing; the second is the state the re-evaluation left.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "no skip, no plot flag, Grivane.PlotLine");
}

TEST_F(CompletionTest, StreamlinedAndAutoFeatureRunsMeasureAgainFromTheMeasuringPage) {
    struct Row {
        const char* description;
        const char* command;
        std::deque<int16_t> answers;
        size_t blocks;
        int16_t type;
        bool driveOfferedAgain;
    };
    // clang-format off
    const Row rows[] = {
        {"streamlined remeasure: only the accepted circle is recorded", "CIRCLE",
         {reportAnswer::kRemeasure, reportAnswer::kOk}, 1, featureType::kCircle, false},
        {"streamlined repeat: both circles are recorded, Drive offered again", "CIRCLE",
         {reportAnswer::kRepeat, reportAnswer::kOk}, 2, featureType::kCircle, true},
        {"auto-feature remeasure", "AUTOFEATURE",
         {reportAnswer::kRemeasure, reportAnswer::kOk}, 1, featureType::kPlane, false},
        {"auto-feature repeat", "AUTOFEATURE",
         {reportAnswer::kRepeat, reportAnswer::kOk}, 2, featureType::kPlane, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // Restart first, then Host(true), so the DCC host is the one built for this row.
        Restart();
        Host(true);  // on line with DCC: the streamlined start
        const bool autoFeature = std::string(row.command) == "AUTOFEATURE";
        // Touches for two measurements are queued, because each row measures twice: Remeasure or
        // Repeat first, then OK.
        for (int run = 0; run < 2; ++run) {
            if (autoFeature) {
                // An auto-feature takes four touches on TOP and then the operator's Finish.
                for (auto [u, v] : {std::pair{-80.0, -40.0}, {80.0, -40.0}, {0.0, 45.0}, {60.0, 30.0}})
                    Touch("TOP", u, v);
                FinishAtMachine();
            } else {
                TouchCircle();
            }
        }
        report.answers = row.answers;
        std::vector<bool> driveOffered;
        // Records whether Drive is enabled, then disables it, so the second entry shows whether
        // the engine enabled it again. By the rows, that happens only after Repeat.
        report.onInvoke = [&driveOffered](Measure& measured) {
            driveOffered.push_back(measured.DriveButtonEnabled());
            measured.SetDriveButtonEnabled(false);  // as the operator's Drive leaves it
        };
        // No Next presses are listed, because the streamlined start shows only the measuring page,
        // once per measurement.
        Run(row.command);
        EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMeasure, wizardStep::kMeasure}))
            << "no mode page in between";
        EXPECT_EQ(report.typesShown, (std::vector<int16_t>{row.type, row.type}));
        EXPECT_EQ(report.pointsTaken.size(), 2u);
        EXPECT_EQ(Blocks().size(), row.blocks) << Joined(Commands());
        EXPECT_EQ(driveOffered, (std::vector<bool>{true, row.driveOfferedAgain}));
        EXPECT_EQ(Completions(), std::vector<bool>{false});
        const auto& calls = Window().calls;
        // SavePrompts must have been called on the window at some point in the run.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "SavePrompts"), calls.end());
    }
}

TEST_F(CompletionTest, RemeasureMeasuresTheFeatureAgainFromTheModePage) {
    report.answers = {reportAnswer::kRemeasure, reportAnswer::kOk};
    TouchCircle();
    TouchCircle();
    Run("CIRCLE", {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane, wizardStep::kMode, wizardStep::kProcess,
                   wizardStep::kPlane});
    EXPECT_EQ(report.typesShown.size(), 2u);
    // 6 = 3 QQ $CRI per circle × 2 measurements, so the first measurement's points were completed
    // too, though its block was not kept.
    EXPECT_EQ(Count(Commands(), "QQ $CRI  => 0"), 6u) << Joined(Commands());
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure, wizardStep::kMode, wizardStep::kProcess,
                                                    wizardStep::kPlane, wizardStep::kMeasure}));
    const auto& calls = Window().calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SavePrompts"), calls.end());
    // Remeasure drops the first measurement, so only the accepted one is recorded.
    ASSERT_EQ(Blocks().size(), 1u) << "only the accepted measurement is recorded";
    EXPECT_EQ(CommandsFrom("SF"), std::vector<std::string>{"SF CIR1  => 0"});
    EXPECT_EQ(Completions(), std::vector<bool>{false});
}

TEST_F(CompletionTest, RepeatRecordsTheFeatureAndMeasuresAnother) {
    report.answers = {reportAnswer::kRepeat, reportAnswer::kOk};
    // typesShown gets its entry before the hook runs, so the size is 1 at the first showing (CIR1)
    // and 2 at the second (CIR2). The name is set before the save line is written.
    report.onInvoke = [this](Measure&) { report.name = report.typesShown.size() == 1 ? "CIR1" : "CIR2"; };
    TouchCircle();
    TouchCircle();
    Run("CIRCLE", {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane, wizardStep::kMode, wizardStep::kProcess,
                   wizardStep::kPlane});
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u) << Joined(Commands());
    EXPECT_EQ(blocks[0][1], "MeasureCIR1");
    EXPECT_EQ(blocks[0].back(), "SF CIR1");
    EXPECT_EQ(blocks[1][1], "MeasureCIR2");
    EXPECT_EQ(blocks[1].back(), "SF CIR2");
    // The second block must not repeat the first block's save line.
    EXPECT_EQ(Count(blocks[1], "SF CIR1"), 0u) << "the second block holds only its own lines";
    EXPECT_EQ(Completions(), std::vector<bool>{false}) << "one completion, at the very end";
}

TEST_F(CompletionTest, AScannedFullCircleWithItsFormAppendsThePlotLine) {
    // The settings are set inside the hook, so they act after the report as the real dialog's
    // would.
    report.onInvoke = [this](Measure& measuring) {
        // What the report dialog and a scanned feature leave behind: the form included, a magnification.
        Program().includeFeatureForm = true;
        Program().plotMagnification = 2.5;
        Program().fullArc = true;
        measuring.FmcOrRaise().SetScanMode(true);
    };
    ManualCircle("CIRCLE");
    const auto posted = CommandsFrom("SF");
    ASSERT_EQ(posted.size(), 2u) << Joined(Commands());
    // 2.5 is the magnification, FullArc comes from fullArc and SCANDATA from scan mode, following
    // the rows of the plot-line table below.
    EXPECT_EQ(posted[1], "AG Scorvel.PlotCircle 2.5, FullArc, SCANDATA  => 0");
    ASSERT_EQ(Blocks().size(), 1u);
    // In scan mode the label line starts with Scan instead of Measure.
    EXPECT_EQ(Blocks()[0][1], "ScanCIR1");
    EXPECT_EQ(Blocks()[0].back(), "AG Scorvel.PlotCircle 2.5, FullArc, SCANDATA");
}

TEST_F(CompletionTest, ThePlotLineFollowsTheFeatureTypeAndTheData) {
    struct Row {
        const char* description;
        const char* type;
        bool scan, filterUnd, filterRwc, fullArc, compensated;
        const char* expected;
    };
    // clang-format off
    const Row rows[] = {
        {"a touched circle, part of an arc", "CIRCLE", false, false, false, false, false,
         "AG Scorvel.PlotCircle .75, PartialArc, INTERNAL"},
        {"a scanned circle, filtered", "CIRCLE", true, true, false, true, false,
         "AG Scorvel.PlotCircle .75, FullArc, FLTRDATA"},
        {"a plane scanned, the other filter", "PLANE", true, false, true, true, false, "AG Scorvel.PlotPlane .75,FLTRDATA"},
        {"a cone", "CONE", true, false, false, true, false, "AG Scorvel.PlotCone .75,SCANDATA"},
        {"a cylinder", "CYLINDER", false, false, false, true, false, "AG Scorvel.PlotCylinder .75,INTERNAL"},
        {"an ellipse", "ELLIPSE", false, false, false, true, false, "AG Scorvel.PlotEllipse .75,INTERNAL"},
        {"a sphere", "SPHERE", false, false, false, true, false, "AG Scorvel.PlotSphere .75,INTERNAL"},
        {"a line uncompensated", "LINE", false, false, false, true, false, "AG Scorvel.PlotLine .75,off,INTERNAL"},
        {"a line compensated", "LINE", true, false, false, true, true, "AG Scorvel.PlotLine .75,+Y,SCANDATA"},
        {"a point has no plot", "POINT", false, false, false, true, false, ""},
        {"a width has no plot", "WIDTH", false, false, false, true, false, ""},
    };
    // clang-format on
    ASSERT_TRUE(Start("CIRCLE /NOREPORT"));
    // The engine and completion are built directly on the started agent, so PlotLine is asked of
    // each type without measuring anything.
    WizardEngine engine(*agent, EngineParts{});
    ReportCompletion completion(engine);
    Program().plotMagnification = 0.75;
    // The rows show the rules: magnification .75 written without the leading zero; INTERNAL
    // without scan; FLTRDATA for a scan with either filter, SCANDATA without; PartialArc when not
    // fullArc; the comp type or "off" for a line; empty for point and width.
    for (const Row& row : rows) {
        // Every setting is assigned again for each row, so no row inherits the previous row's
        // state.
        agent->ResolveFeatureType(row.type);
        FeatureCalculation& fmc = FmcOrRaise();
        fmc.SetScanMode(row.scan);
        fmc.SetFilterModeUnd(row.filterUnd);
        fmc.SetFilterModeRwc(row.filterRwc);
        fmc.SetProbeCompState(row.compensated);
        // "+Y" is set on every row, but it only shows in the compensated line's plot.
        fmc.SetProbeCompType("+Y");
        Program().fullArc = row.fullArc;
        EXPECT_EQ(completion.PlotLine(), row.expected) << row.description;
    }
}

TEST_F(CompletionTest, TheSettingsAreKeptInTheInformationFile) {
    informationFile = (Folder() / "part.ini").string();
    ManualCircle("CIRCLE /NOREPORT");
    EXPECT_EQ(Completions(), std::vector<bool>{false});
    // Circle keeps the points needed, and LastSeqUsed keeps 1, matching the _CIRC1 label.
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "MeasureWizard", "Circle"), std::to_string(agent->PointsNeeded()));
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "MeasureWizard", "Mode"), "0");
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "MeasureWizard", "Process"), "0");
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "MeasureWizard", "ProbeComp"), "True");
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "LastSeqUsed", "MeasureCircle"), "1");
    EXPECT_EQ(Blocks().at(0)[1], "Measure_CIRC1");
}

TEST_F(CompletionTest, TheNextFeatureCountsOnAndMorePointsAreKept) {
    informationFile = (Folder() / "part.ini").string();
    // MeasureCircle=11 makes the next label _CIRC12 and the saved value 12. Circle=4 makes the
    // circle need four points, hence four touches 90 degrees apart.
    testing::WriteFile(informationFile, "[LastSeqUsed]\nMeasureCircle=11\n[MeasureWizard]\nCircle=4\n");
    for (double angle : {0.0, 90.0, 180.0, 270.0}) Touch("BORE1", angle);
    Run("CIRCLE /NOREPORT", {1, 2, 3});
    EXPECT_EQ(agent->PointsNeeded(), 4);
    ASSERT_EQ(Blocks().size(), 1u) << Joined(Commands());
    EXPECT_EQ(Blocks()[0][1], "Measure_CIRC12");
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "LastSeqUsed", "MeasureCircle"), "12");
}

TEST_F(CompletionTest, TheSavedCountReplacesTheOneTheFeatureStartedFrom) {
    informationFile = (Folder() / "part.ini").string();
    // Fewer than a circle's least: the feature starts from its own count, and that is saved.
    testing::WriteFile(informationFile, "[MeasureWizard]\nCircle=2\n");
    ManualCircle("CIRCLE /NOREPORT");
    EXPECT_EQ(Completions(), std::vector<bool>{false});
    // The saved 2 is below what a circle needs, so the feature starts from 3, and 3 is what is
    // written back.
    EXPECT_EQ(agent->PointsNeeded(), 3);
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "MeasureWizard", "Circle"), "3");
}

TEST_F(CompletionTest, ASaveLineThatCannotBeAddedIsReportedAndTheFeatureGoesOn) {
    // A label of two lines makes no command line: the calculation object refuses it.
    ManualCircle("CIRCLE /NOREPORT /FORMFIT=A1\nB2");
    // The refused save line gives one OK-only box with text 121060 and title 121049. The feature
    // goes on without the SF line.
    ASSERT_EQ(messages.shown.size(), 1u) << Joined(Commands());
    EXPECT_EQ(messages.shown[0].text, modStringRes::GetText(121060));
    EXPECT_EQ(messages.shown[0].style, msgbox::kOkOnly);
    EXPECT_EQ(messages.shown[0].title, modStringRes::GetText(121049));
    EXPECT_TRUE(CommandsFrom("SF").empty());
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0].back(), "BC INTERNAL") << "the block without the save line";
    EXPECT_EQ(Completions(), std::vector<bool>{false});
}

TEST_F(CompletionTest, AFeatureWithoutFormPlotAddsNoPlotLine) {
    // The form is switched on in the hook, yet a point has no plot in the table above, so only the
    // save line follows.
    report.name = "PT1";
    report.onInvoke = [](Measure&) {
        Program().includeFeatureForm = true;
        Program().plotMagnification = 1;
    };
    Touch("TOP", -80, -40);
    // A point needs only the mode and process pages, and a single touch.
    Run("POINT", {wizardStep::kMode, wizardStep::kProcess});
    EXPECT_EQ(CommandsFrom("SF"), std::vector<std::string>{"SF PT1  => 0"}) << Joined(Commands());
    // The streamed text is evaluated only when the check fails, that is when shown is not empty,
    // so front() is never called on an empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0].back(), "SF PT1");
    EXPECT_EQ(Completions(), std::vector<bool>{false});
}

TEST_F(CompletionTest, WithoutAReportDialogTheFeatureEndsWithAnError) {
    // With no factory there is no dialog to show; the feature ends with one message box and a
    // completion of true.
    SetReportDialogFactory(nullptr);
    ManualCircle("CIRCLE");
    EXPECT_EQ(Completions(), std::vector<bool>{true});
    EXPECT_TRUE(Blocks().empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("the inspection report dialog is not installed"), std::string::npos)
        << messages.shown[0].text;
}

TEST_F(CompletionTest, TheHostLettingGoDuringTheReportEndsEverythingQuietly) {
    // Terminate inside the report leaves no completion, no block and no save line, and the
    // watchdog does not fire.
    report.onInvoke = [](Measure& measuring) { measuring.Terminate(); };
    ManualCircle("CIRCLE");
    EXPECT_TRUE(Completions().empty());
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(CommandsFrom("SF").empty());
    EXPECT_FALSE(watchdogFired);
}

}  // namespace
}  // namespace quillmet
