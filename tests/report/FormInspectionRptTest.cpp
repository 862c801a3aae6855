// The inspection report dialog in whole runs on the simulated host: a manual circle in the bore
// BORE1 measured, then the real dialog answered as a person would: the name and its refusals, the
// records written for each answer, changed nominals and tolerances with the host's deviations, the
// report layout in the host's notation, the pages, and a registry layout that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "agent/ProgramState.h"
#include "platform/hive/Hive.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiDriver.h"
#include "report/FormInspectionRpt.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "tests/report/ReportDialogFixture.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::Cell;
using testing::Joined;
using testing::kRed;
using testing::kReportBase;

class FormInspectionRptTest : public testing::ReportDialogFixture {};

TEST_F(FormInspectionRptTest, OkWithTheDefaultNameRecordsTheSaveAndReportLinesAndTheSequenceNumber) {
    std::string name, type, seq;
    bool formPlotTab = false;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        name = dialog.txtFeatureName.Text();
        type = dialog.lblFeatureType.Caption();
        formPlotTab = dialog.tabReport.TabIndexOf("FormPlot") > 0;
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(name, "_CIRC1");
    EXPECT_FALSE(type.empty());
    EXPECT_TRUE(formPlotTab);
    EXPECT_EQ(Completions(), std::vector<bool>{false});
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"SF _CIRC1,2", "RP %?ANPMDO:X,Y,DI,TP,FM"}))
        << Joined(Commands());
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0][1], "Measure_CIRC1");
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "LastSeqUsed", "MeasureCircle"), "1");
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "SupportFunctions", "Measure_CIRC1"), "1");
}

TEST_F(FormInspectionRptTest, AChangedNominalIsSentToTheHostAndWrittenAsAValueRecord) {
    std::string deviation;
    ui::Color before = 0, after = 0;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        before = dialog.Grid().txtData(12).ForeColor();
        driver.SetText(Cell(2, 1), "25.4");
        driver.Focus("FormInspectionRpt.txtFeatureName");
        deviation = dialog.Grid().txtData(16).Text();
        after = dialog.Grid().txtData(12).ForeColor();
        driver.SetText("FormInspectionRpt.txtFeatureName", "CIR1");
        driver.Click("FormInspectionRpt.cmdOK");
    });
    // BORE1 is far from 25.4 mm across: the host's deviation shows and the row turns red.
    EXPECT_NE(deviation, "0.0000");
    EXPECT_NE(before, kRed);
    EXPECT_EQ(after, kRed);
    const auto lines = ReportLines();
    ASSERT_EQ(lines.size(), 3u) << Joined(lines);
    EXPECT_EQ(lines[0], "DV 5,1,25.4");
    EXPECT_EQ(lines[1], "SF CIR1,2");
    // The cell's change asked the host for the diameter's deviation and then the position's.
    const auto posted = CommandsFrom("SF _CIRC");  // nothing: the name is CIR1
    EXPECT_TRUE(posted.empty());
    const auto all = Commands();
    const auto dt5 = std::find(all.rbegin(), all.rend(), "DT 5  => 0");
    ASSERT_NE(dt5, all.rend()) << Joined(all);
    EXPECT_EQ(*(dt5 - 1), "DT 9  => 0") << Joined(all);
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "LastSeqUsed", "MeasureCircle"), "")
        << "a name of its own uses no number";
}

TEST_F(FormInspectionRptTest, ABilateralPlusToleranceIsWrittenToBothColumns) {
    Report([&](ui::UiDriver& driver, FormInspectionRpt&) {
        driver.SetText(Cell(2, 2), ".02");
        driver.Click("FormInspectionRpt.cmdOK");
    });
    const auto lines = ReportLines();
    ASSERT_GE(lines.size(), 3u) << Joined(lines);
    EXPECT_EQ(lines[0], "DV 5,2,.02");
    EXPECT_EQ(lines[1], "DV 5,3,.02");
    EXPECT_EQ(lines[2], "SF _CIRC1,2");
}

TEST_F(FormInspectionRptTest, RefusedNamesKeepTheDialogOpen) {
    struct Row {
        const char* description;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {"a name reserved for default names", "_X"},
        {"a reserved word", "F3"},
        {"the other reserved word", "FR"},
        {"an empty name", ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        std::string shown;
        bool stillOpen = false;
        const int16_t answer = Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
            driver.SetText("FormInspectionRpt.txtFeatureName", row.name);
            AnswerMessage(driver, 1, &shown);
            driver.Click("FormInspectionRpt.cmdOK");
            stillOpen = dialog.Visible();
        });
        EXPECT_TRUE(stillOpen) << row.description;
        EXPECT_EQ(answer, -2) << row.description;
        EXPECT_EQ(shown, modStringRes::GetText(121048)) << row.description;
        EXPECT_EQ(Completions(), std::vector<bool>{true}) << row.description << ": cancelled in the end";
        Restart();
    }
}

TEST_F(FormInspectionRptTest, ANameReportedBeforeIsAskedAbout) {
    modUtilities::WriteIni(informationFile, "SupportFunctions", "MeasureCIR1", "1");
    std::string asked;
    bool openAfterNo = false;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        driver.SetText("FormInspectionRpt.txtFeatureName", "CIR1");
        AnswerMessage(driver, 2, &asked);  // No
        driver.Click("FormInspectionRpt.cmdOK");
        openAfterNo = dialog.Visible();
        AnswerMessage(driver, 1);  // Yes
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(asked, modStringRes::GetTextFormatted(121058, "CIR1"));
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(ReportLines().front(), "SF CIR1,2");
}

TEST_F(FormInspectionRptTest, RemeasureAndCancelWriteNoRecords) {
    // Cancel puts the host's values back as they were loaded.
    double hostNominal = 0, loaded = 0;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        loaded = dialog.Grid().LoadedValue(1, 5);
        driver.SetText(Cell(2, 1), "25.4");
        driver.Focus("FormInspectionRpt.txtFeatureName");
        driver.Click("FormInspectionRpt.cmdCancel");
        hostNominal = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kNominal);
    });
    EXPECT_EQ(hostNominal, loaded);
    EXPECT_EQ(Completions(), std::vector<bool>{true});
    EXPECT_TRUE(Blocks().empty());

    Restart();
    report.answers.clear();
    std::vector<std::string> keptRows;
    int shown = 0;
    m_driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& driver, ui::Form&) {
        ++shown;
        driver.SetText("FormInspectionRpt.txtFeatureName", "_BAD");  // not checked on Remeasure
        driver.Click("FormInspectionRpt.cmdRemeasure");
    });
    for (double angle : {0.0, 120.0, 240.0, 0.0, 120.0, 240.0}) Touch("BORE1", angle);
    // The second time round the operator accepts.
    m_driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& driver, ui::Form&) {
        ++shown;
        keptRows = agent->KeptRows();
        driver.Click("FormInspectionRpt.cmdOK");
    });
    Run("CIRCLE", {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane, wizardStep::kMode, wizardStep::kProcess,
                   wizardStep::kPlane});
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(keptRows, (std::vector<std::string>{"3", "4", "6", "11", "15"})) << "X, Y, DI, PS, FM kept";
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(ReportLines().front(), "SF _CIRC1,2");
}

TEST_F(FormInspectionRptTest, TheFormatTextFollowsTheHeadingBoxes) {
    std::vector<std::string> texts;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        texts.push_back(dialog.Grid().ReportFormatText());
        driver.Click("FormInspectionRpt.chkSeqNum");
        driver.Click("FormInspectionRpt.chkColHead");
        texts.push_back(dialog.Grid().ReportFormatText());
        driver.Click("FormInspectionRpt.chkShowGraph");
        driver.Click("FormInspectionRpt.chkCharClass");
        driver.Click("FormInspectionRpt.chkFeatureName");
        texts.push_back(dialog.Grid().ReportFormatText());
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"%?ANPMDO:X,Y,DI,TP,FM", "%?#&ANPMDO:X,Y,DI,TP,FM",
                                               "?#&!^ANPMDO:X,Y,DI,TP,FM"}));
    EXPECT_EQ(ReportLines().back(), "RP ?#&!^ANPMDO:X,Y,DI,TP,FM");
}

// A registry layout that names what is not there closes the dialog before it shows, as Cancel,
// and the feature goes on cancelled.
TEST_F(FormInspectionRptTest, AnUnreadableLayoutCancelsTheFeature) {
    struct Row {
        const char* description;
        const char* key;
        const char* value;
        const char* data;
    };
    // clang-format off
    const Row rows[] = {
        {"a row that is none", "\\Circle", "Rows", "1,2,QQ"},
        {"an axis beyond the third", "\\Circle", "Rows", "1,4"},
        {"a column that is none", "\\Columns", "Bilateral", "A,N,Q"},
        {"seven columns", "\\Columns", "Bilateral", "A,N,P,M,D,O,B"},
    };
    // clang-format on
    for (const Row& row : rows) {
        Plant(std::string(kReportBase) + row.key, row.value, row.data);
        for (double angle : {0.0, 120.0, 240.0}) Touch("BORE1", angle);
        Run("CIRCLE", {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
        EXPECT_EQ(Completions(), std::vector<bool>{true}) << row.description;
        EXPECT_TRUE(Blocks().empty()) << row.description;
        EXPECT_TRUE(CommandsFrom("FM ").empty()) << row.description << ": the report was never shown\n"
                                                 << Joined(Commands());
        EXPECT_TRUE(CommandsFrom("SF ").empty()) << row.description;
        SetUp();
        Restart();
    }
}

// The identification texts: a new one goes to the top of the recent list, the oldest dropping out
// beyond 21; one already listed, typed or chosen from the list, is not listed twice. Each is
// reported in the ID record, whether the box was ticked by the operator or by the last report's
// choice.
TEST_F(FormInspectionRptTest, TheRecentIdentificationTextsKeepTwentyOne) {
    const auto list = [this] {
        std::vector<std::string> texts;
        const auto key = HiveFile().OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common\\ISData");
        if (!key) return texts;
        for (int i = 0; i < 30; ++i) {
            if (auto text = HiveFile().GetValue(*key, (i < 10 ? "MRU0" : "MRU") + std::to_string(i)))
                texts.push_back(*text);
        }
        return texts;
    };
    enum class Entry { kTicked, kTyped, kChosen };
    struct Row {
        const char* description;
        Entry entry;
        const char* text;         // typed, or the entry chosen in the list
        std::string first, last;  // the list's first and last entries afterwards
    };
    // clang-format off
    const Row rows[] = {
        {"a new text typed", Entry::kTyped, "Lot new", "Lot new", "Lot 19"},
        {"a listed text typed", Entry::kTyped, "Lot 5", "Lot 0", "Lot 20"},
        {"a listed text typed into the box ticked by default", Entry::kTicked, "Lot 5", "Lot 0", "Lot 20"},
        {"a listed text chosen", Entry::kChosen, "Lot 7", "Lot 0", "Lot 20"},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (int i = 0; i <= 20; ++i)
            Plant("Common\\ISData", (i < 10 ? "MRU0" : "MRU") + std::to_string(i), "Lot " + std::to_string(i));
        Plant(std::string(kReportBase) + "\\Headings", "IDData", row.entry == Entry::kTicked ? "true" : "false");
        std::vector<std::string> offered;
        Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
            for (int16_t i = 0; i < dialog.cboIDData.ListCount(); ++i) offered.push_back(dialog.cboIDData.List(i));
            if (row.entry != Entry::kTicked) driver.Click("FormInspectionRpt.chkIDData");
            if (row.entry == Entry::kChosen)
                driver.ChooseItemText("FormInspectionRpt.cboIDData", row.text);
            else
                driver.SetText("FormInspectionRpt.txtID", row.text);
            driver.Click("FormInspectionRpt.cmdOK");
        });
        ASSERT_EQ(offered.size(), 21u) << row.description;
        EXPECT_EQ(offered.front(), "Lot 0") << row.description;
        const auto lines = ReportLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("ID ") + row.text), lines.end())
            << row.description << "\n"
            << Joined(lines);
        const auto texts = list();
        ASSERT_EQ(texts.size(), 21u) << row.description;
        EXPECT_EQ(texts.front(), row.first) << row.description;
        EXPECT_EQ(texts.back(), row.last) << row.description;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), row.text), 1) << row.description;
        Restart();
    }
}

// In auto-feature mode the operator may take the points for another type the host found fitting:
// the list's choice closes the dialog with 100 + the type a moment later, the points are evaluated
// again as that type, and the report shows again for it. A line whose compensation the host leaves
// off is confirmed by the operator on the full wizard's page, which takes over from the small
// window; the run waits there, as it would for a person, until Next.
TEST_F(FormInspectionRptTest, AnotherTypeFromTheAutoFeatureListReportsThePointsAgain) {
    SetWizardWindowFactory([this](bool autoFeature) {
        auto window = std::make_shared<testing::RecordingWindow>(autoFeature);
        window->onPageLoad = [this](int16_t step) {
            if (step == wizardStep::kProgram) testing::WhenIdle(*agent, [this] { agent->SetAdvance(true); });
        };
        windows.push_back(window);
        return window;
    });
    Plant(std::string(kReportBase) + "\\Line", "Rows", "1,2,AN,FM");
    struct Shown {
        std::vector<std::string> types;
        int16_t chosen;
        bool repeatOrRemeasure;
        std::string rows;
    };
    std::vector<Shown> shown;
    const auto look = [&](FormInspectionRpt& dialog) {
        Shown seen{{}, dialog.cboFeatures.ListIndex(), dialog.cmdRepeat.Visible() || dialog.cmdRemeasure.Visible(), {}};
        for (int16_t i = 0; i < dialog.cboFeatures.ListCount(); ++i) seen.types.push_back(dialog.cboFeatures.List(i));
        for (int16_t i = 0; i < 4; ++i) seen.rows += dialog.Grid().txtRowTitle(i).Text();
        shown.push_back(seen);
    };
    bool openAfterChoice = false;
    int16_t answerAfterChoice = 0;
    m_driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& driver, ui::Form& form) {
        auto& dialog = static_cast<FormInspectionRpt&>(form);
        look(dialog);
        driver.ChooseItem("FormInspectionRpt.cboFeatures", 1);  // the line
        openAfterChoice = dialog.Visible();
        answerAfterChoice = dialog.Answer();
    });
    m_driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& driver, ui::Form& form) {
        look(static_cast<FormInspectionRpt&>(form));
        driver.SetText("FormInspectionRpt.txtFeatureName", "LIN1");
        driver.Click("FormInspectionRpt.cmdOK");
    });
    Host(true);
    for (int i = 0; i < 5; ++i) Touch("BORE1", 72.0 * i);
    FinishAtMachine();
    Run("AUTOFEATURE");
    ASSERT_FALSE(watchdogFired);
    EXPECT_EQ(m_driver.PendingAnswers(), 0u);
    EXPECT_TRUE(openAfterChoice) << "the change waits for the list to settle";
    EXPECT_EQ(answerAfterChoice, reportAnswer::kCancel);

    ASSERT_EQ(shown.size(), 2u) << Joined(Commands());
    EXPECT_EQ(shown[0].types.size(), 6u) << "point, line, plane, circle, ellipse and cylinder fitted";
    EXPECT_EQ(shown[0].chosen, 3) << "the circle, as recognised";
    EXPECT_EQ(shown[0].rows, "X:Y:DI:PS:");
    EXPECT_EQ(shown[1].types, shown[0].types);
    EXPECT_EQ(shown[1].chosen, 1) << "the line, as chosen";
    EXPECT_EQ(shown[1].rows, "X:Y:AN:FM:");
    EXPECT_FALSE(shown[0].repeatOrRemeasure || shown[1].repeatOrRemeasure);
    EXPECT_EQ(agent->ChosenFeatureType(), featureType::kLine);

    // The full wizard took over for the line's compensation, and only for that.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(std::find(windows[0]->calls.begin(), windows[0]->calls.end(), "Terminate"), windows[0]->calls.end());
    EXPECT_EQ(windows[1]->calls.front(), "Initialize(AUTOFEATURE)");
    EXPECT_EQ(windows[1]->calls.at(1), "SetGraphicType(LINE)");
    EXPECT_EQ(windows[1]->pages, std::vector<int16_t>{wizardStep::kProgram});
    // The points again, as a line, then its compensated build after the operator's answer.
    const auto replay = CommandsFrom("FM 0,");
    const std::vector<std::string> lineProgram{"RB -1,INTERNAL  => 0",
                                               "RB -2,INTERNAL  => 0",
                                               "RB -3,INTERNAL  => 0",
                                               "RB -4,INTERNAL  => 0",
                                               "RB -5,INTERNAL  => 0",
                                               "XY | B2 INTERNAL  => 0",
                                               "CP  => 0"};
    ASSERT_GT(replay.size(), lineProgram.size() + 1) << Joined(Commands());
    EXPECT_EQ(std::vector<std::string>(replay.begin() + 1,
                                       replay.begin() + 1 + static_cast<std::ptrdiff_t>(lineProgram.size())),
              lineProgram)
        << Joined(replay);
    EXPECT_TRUE(replay[lineProgram.size() + 1].starts_with("PO D | B2 INTERNAL, ")) << Joined(replay);

    EXPECT_EQ(Completions(), std::vector<bool>{false});
    ASSERT_EQ(Blocks().size(), 1u) << Joined(Commands());
    EXPECT_EQ(Blocks()[0][1], "MeasureLIN1");
    const auto lines = ReportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SF LIN1,2"), lines.end()) << Joined(lines);
    EXPECT_EQ(lines.back(), "RP %?ANPMDO:X,Y,AN,FM") << Joined(lines);
}

}  // namespace
}  // namespace quillmet
