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
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"SF _CIRC1,2", "RP %?ANPMDO:X,Y,DI,TP,FM"})) << Joined(Commands());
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
    EXPECT_EQ(modUtilities::ReadIni(informationFile, "LastSeqUsed", "MeasureCircle"), "") << "a name of its own uses no number";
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
    const Row rows[] = {
        {"a name reserved for default names", "_X"},
        {"a reserved word", "F3"},
        {"the other reserved word", "FR"},
        {"an empty name", ""},
    };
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
        hostNominal = agent->Mlb().s(5, 1);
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
    Run("CIRCLE", {1, 2, 3, 1, 2, 3});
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
    EXPECT_EQ(texts, (std::vector<std::string>{"%?ANPMDO:X,Y,DI,TP,FM", "%?#&ANPMDO:X,Y,DI,TP,FM", "?#&!^ANPMDO:X,Y,DI,TP,FM"}));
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
    const Row rows[] = {
        {"a row that is none", "\\Circle", "Rows", "1,2,QQ"},
        {"an axis beyond the third", "\\Circle", "Rows", "1,4"},
        {"a column that is none", "\\Columns", "Bilateral", "A,N,Q"},
        {"seven columns", "\\Columns", "Bilateral", "A,N,P,M,D,O,B"},
    };
    for (const Row& row : rows) {
        Plant(std::string(kReportBase) + row.key, row.value, row.data);
        for (double angle : {0.0, 120.0, 240.0}) Touch("BORE1", angle);
        Run("CIRCLE", {1, 2, 3});
        EXPECT_EQ(Completions(), std::vector<bool>{true}) << row.description;
        EXPECT_TRUE(Blocks().empty()) << row.description;
        EXPECT_TRUE(CommandsFrom("FM ").empty()) << row.description << ": the report was never shown\n" << Joined(Commands());
        EXPECT_TRUE(CommandsFrom("SF ").empty()) << row.description;
        SetUp();
        Restart();
    }
}

// The identification texts: a new one goes to the top of the recent list, the oldest dropping out
// beyond 21; one already listed is not listed twice.
TEST_F(FormInspectionRptTest, TheRecentIdentificationTextsKeepTwentyOne) {
    const auto plantList = [this] {
        for (int i = 0; i <= 20; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "MRU%02d", i);
            Plant("Common\\ISData", name, "Lot " + std::to_string(i));
        }
    };
    const auto list = [this] {
        std::vector<std::string> texts;
        const auto key = HiveFile().OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common\\ISData");
        if (!key) return texts;
        for (int i = 0; i < 30; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "MRU%02d", i);
            if (auto text = HiveFile().GetValue(*key, name)) texts.push_back(*text);
        }
        return texts;
    };
    struct Row {
        const char* text;
        std::string first, last;  // the list's first and last entries afterwards
    };
    const Row rows[] = {{"Lot new", "Lot new", "Lot 19"}, {"Lot 5", "Lot 0", "Lot 20"}};
    for (const Row& row : rows) {
        plantList();
        std::vector<std::string> offered;
        Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
            for (int16_t i = 0; i < dialog.cboIDData.ListCount(); ++i) offered.push_back(dialog.cboIDData.List(i));
            driver.Click("FormInspectionRpt.chkIDData");
            driver.SetText("FormInspectionRpt.txtID", row.text);
            driver.Click("FormInspectionRpt.cmdOK");
        });
        ASSERT_EQ(offered.size(), 21u) << row.text;
        EXPECT_EQ(offered.front(), "Lot 0");
        const auto texts = list();
        ASSERT_EQ(texts.size(), 21u) << row.text;
        EXPECT_EQ(texts.front(), row.first) << row.text;
        EXPECT_EQ(texts.back(), row.last) << row.text;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), row.text), 1) << row.text;
        Restart();
    }
}

}  // namespace
}  // namespace quillmet
