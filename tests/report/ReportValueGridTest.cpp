// The report value grid in whole runs on the simulated host, answered through the real dialog: the
// rows of the operator's defaults on another working plane, scrolling five rows with the scroll bar
// and the keys, limit tolerancing's columns, the nominal layout and its way back through the form
// plot page, and a host that refuses a deviation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/KeyCodes.h"
#include "sim/HostStatus.h"
#include "support/modStringRes.h"
#include "tests/report/ReportDialogFixture.h"

namespace quillmet {
namespace {

using testing::Cell;
using testing::Joined;
using testing::kReportBase;

class ReportValueGridTest : public testing::ReportDialogFixture {
protected:
    // The host's working plane becomes another once the circle is built, before the report loads.
    void PlaneAfterTheFit(const std::string& plane) {
        sim::SimHost& host = Host();
        host.Subscribe([&host, plane] {
            const auto& trace = host.Trace();
            if (!trace.empty() && trace.back().kind == sim::TraceEntry::Kind::Completed && trace.back().text == "CP")
                host.State().settings.plane = plane;
        });
    }
    static std::vector<std::string> RowTitles(FormInspectionRpt& dialog) {
        std::vector<std::string> titles;
        for (int16_t r = 0; r < ReportValueGrid::kVisibleRows; ++r)
            titles.push_back(dialog.Grid().txtRowTitle(r).Text());
        return titles;
    }
    static std::vector<std::string> ColumnTitles(FormInspectionRpt& dialog) {
        std::vector<std::string> titles;
        for (int16_t j = 0; j < ReportValueGrid::kPlaces; ++j) titles.push_back(dialog.Grid().txtColTitle(j).Text());
        return titles;
    }
    static std::string Unused() { return modStringRes::GetText(121012) + ":"; }
    static std::string Column(int32_t text) { return modStringRes::GetText(text); }
};

// "1", "2" and "3" stand for the working plane's axes.
TEST_F(ReportValueGridTest, TheDefaultRowsFollowTheWorkingPlane) {
    struct Row {
        const char* plane;
        const char* rows;  // the layout's rows in the host's notation
    };
    const Row rows[] = {{"XY", ":X,Y,DI"}, {"YZ", ":Y,Z,DI"}, {"ZX", ":Z,X,DI"}};
    for (const Row& row : rows) {
        Plant(std::string(kReportBase) + "\\Circle", "Rows", "1,2,DI");
        PlaneAfterTheFit(row.plane);
        std::string format;
        Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
            format = dialog.Grid().ReportFormatText();
            driver.Click("FormInspectionRpt.cmdOK");
        });
        EXPECT_TRUE(format.ends_with(row.rows)) << row.plane << ": " << format;
        Restart();
    }
}

// Five rows: the scroll bar reaches 2, where the last three rows and one unused row show; Page Up
// and Page Down stop at the ends, and Up in the top row scrolls by one.
TEST_F(ReportValueGridTest, FiveRowsScrollWithTheBarAndTheKeys) {
    int32_t max = -1;
    std::vector<std::vector<std::string>> seen;
    std::vector<int16_t> scrolls;
    std::string unusedCell = "?";
    bool unusedLocked = false;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        ReportValueGrid& grid = dialog.Grid();
        max = grid.vsResults.Max();
        seen.push_back(RowTitles(dialog));
        driver.DragSlider("FormInspectionRpt.vsResults", 2);
        seen.push_back(RowTitles(dialog));
        unusedCell = grid.txtData(18 + 1).Text();
        unusedLocked = grid.txtData(18 + 1).Locked();
        scrolls.push_back(grid.ScrollValue());
        driver.Focus(Cell(0, 1));
        driver.PressKey("FormInspectionRpt", ui::KeyCodes::kUp);
        scrolls.push_back(grid.ScrollValue());
        driver.PressKey("FormInspectionRpt", ui::KeyCodes::kPageUp);
        scrolls.push_back(grid.ScrollValue());
        driver.PressKey("FormInspectionRpt", ui::KeyCodes::kPageDown);
        scrolls.push_back(grid.ScrollValue());
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(max, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"X:", "Y:", "DI:", "PS:"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"DI:", "PS:", "FM:", Unused()}));
    EXPECT_EQ(unusedCell, "");
    EXPECT_TRUE(unusedLocked);
    EXPECT_EQ(scrolls, (std::vector<int16_t>{2, 1, 0, 2}));
    // Scrolling changes no layout.
    EXPECT_EQ(ReportLines().back(), "RP %?ANPMDO:X,Y,DI,TP,FM");
}

// With limit tolerancing the columns come from "Limit", the title list never offers the nominal or
// the deviation, and an upper limit entered leaves the lower one as it was.
TEST_F(ReportValueGridTest, LimitTolerancingHasItsOwnColumnsAndLimits) {
    Host().State().settings.limitTolerancing = true;
    std::vector<std::string> titles, offered;
    double lowerBefore = 0, lowerAfter = 1;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        titles = ColumnTitles(dialog);
        driver.Focus("FormInspectionRpt.txtColTitle(5)");
        for (int16_t i = 0; i < dialog.Grid().cboColTitle.ListCount(); ++i)
            offered.push_back(dialog.Grid().cboColTitle.List(i));
        lowerBefore = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kMinus);
        driver.SetText(Cell(2, 1), "20.1");
        driver.Focus("FormInspectionRpt.txtFeatureName");
        lowerAfter = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kMinus);
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(titles, (std::vector<std::string>{Column(121050), Column(121063), Column(121064), Column(121054),
                                                Column(121055), Column(121056)}));
    EXPECT_EQ(offered, (std::vector<std::string>{Column(121056), modStringRes::GetText(121012)}));
    EXPECT_EQ(lowerAfter, lowerBefore);
    const auto lines = ReportLines();
    ASSERT_GE(lines.size(), 2u) << Joined(lines);
    EXPECT_EQ(lines[0], "DV 5,2,20.1");
    EXPECT_TRUE(lines[1].starts_with("SF ")) << "no lower limit record: " << Joined(lines);
}

// With the position row selected, the Nominals/Tolerances page brings the plane's axes and, with
// MMC tolerancing, the diameter to the top; the Format page gets its rows and order back, also by
// way of the Form plot page, and the report is written with them.
TEST_F(ReportValueGridTest, TheNominalLayoutAndTheWayBackToTheFormatLayout) {
    Plant(std::string(kReportBase) + "\\Circle", "Rows", "PS,FM");
    Host().State().settings.mmcTolerancing = true;
    struct Seen {
        std::string format;
        std::vector<std::string> rows, columns;
    };
    std::vector<Seen> seen;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        const auto look = [&] {
            seen.push_back({dialog.Grid().ReportFormatText(), RowTitles(dialog), ColumnTitles(dialog)});
        };
        driver.ClickTab("FormInspectionRpt.tabReport", "NomTol");
        look();
        driver.ClickTab("FormInspectionRpt.tabReport", "Format");
        look();
        driver.ClickTab("FormInspectionRpt.tabReport", "NomTol");
        driver.ClickTab("FormInspectionRpt.tabReport", "FormPlot");
        driver.ClickTab("FormInspectionRpt.tabReport", "Format");
        look();
        // OK from the nominal page reports the Format layout.
        driver.ClickTab("FormInspectionRpt.tabReport", "NomTol");
        driver.Click("FormInspectionRpt.cmdOK");
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].rows, (std::vector<std::string>{"DI:", "X:", "Y:", "PS:"}));
    EXPECT_EQ(seen[0].columns, (std::vector<std::string>{Column(121051), Column(121052), Column(121053), Column(121056),
                                                         Column(121056), Column(121056)}));
    const std::vector<std::string> formatRows{"PS:", "FM:", Unused(), Unused()};
    const std::vector<std::string> formatColumns{Column(121050), Column(121051), Column(121052),
                                                 Column(121053), Column(121054), Column(121055)};
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(seen[i].format, "%?ANPMDO:TP,FM") << "look " << i;
        EXPECT_EQ(seen[i].rows, formatRows) << "look " << i;
        EXPECT_EQ(seen[i].columns, formatColumns) << "look " << i;
    }
    EXPECT_EQ(ReportLines().back(), "RP %?ANPMDO:TP,FM");
}

// A host that refuses "DT" keeps the value it had, on screen, in its table and in the records.
TEST_F(ReportValueGridTest, ARefusedDeviationLeavesTheOldValue) {
    std::string before, after;
    double hostBefore = 0, hostAfter = 1;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        before = dialog.Grid().txtData(13).Text();
        hostBefore = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kNominal);
        Host().SetRefusal("DT", sim::status::kNotNow);
        driver.SetText(Cell(2, 1), "25.4");
        driver.Focus("FormInspectionRpt.txtFeatureName");
        after = dialog.Grid().txtData(13).Text();
        hostAfter = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kNominal);
        Host().SetRefusal("DT", sim::status::kOk);
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(hostAfter, hostBefore);
    const auto lines = ReportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with("SF ")) << "no value record: " << Joined(lines);
}

// The operator leaves a nominal and types a tolerance into the next cell while the host still
// formats the report for the stored nominal: the grid's refresh leaves what is being typed, and
// leaving that cell stores it.
TEST_F(ReportValueGridTest, TypingIntoTheNextCellDuringTheRefreshIsKept) {
    Host().SetCommandDelay("FM", std::chrono::milliseconds(50));
    bool armed = false;
    std::string shownAfterRefresh;
    double nominal = 0, plus = 0;
    Report([&](ui::UiDriver& driver, FormInspectionRpt& dialog) {
        Host().Subscribe([&] {
            const sim::TraceEntry& last = Host().Trace().back();
            if (!armed || last.kind != sim::TraceEntry::Kind::Posted || !last.text.starts_with("FM ")) return;
            armed = false;
            loop.Post([&driver] { driver.TypeText(Cell(2, 2), "0.125"); });
        });
        driver.SetText(Cell(2, 1), "25.4");
        armed = true;
        driver.Focus(Cell(2, 2));
        EXPECT_FALSE(armed) << "the refresh was not seen";
        shownAfterRefresh = dialog.Grid().txtData(14).Text();
        driver.Focus("FormInspectionRpt.txtFeatureName");
        nominal = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kNominal);
        plus = agent->MlbOrRaise().s(reportData::kDiameter, reportColumn::kPlus);
        driver.Click("FormInspectionRpt.cmdOK");
    });
    EXPECT_EQ(shownAfterRefresh, "0.125");
    EXPECT_DOUBLE_EQ(nominal, 25.4);
    EXPECT_DOUBLE_EQ(plus, 0.125);
}

}  // namespace
}  // namespace quillmet
