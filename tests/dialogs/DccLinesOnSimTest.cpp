// Commands composed in the DCC dialog and then played from the motion list on the simulated host:
// every kind of line the dialog builds is one the host carries out, with the effect the operator
// meant (the probe where it was sent, points taken by touches and scans, the tracking state, the
// tip, the rotary table).
#include <gtest/gtest.h>

#include "sim/HostState.h"
#include "tests/dialogs/DialogFixture.h"

namespace quillmet::testing {
namespace {

class DccLinesOnSimTest : public DialogFixture {
protected:
    // Plays the inserted records in list order as the motion list's Play posts them; the status of each.
    std::vector<std::pair<std::string, int32_t>> Play() {
        std::vector<std::pair<std::string, int32_t>> played;
        for (const CommandRecord& record : Inserted()) {
            agent->InternalSendCommand(record.text);
            played.emplace_back(record.text, agent->MlbOrRaise().S0());
        }
        return played;
    }
    void Choose(int16_t type) { driver.Click(Dcc("optType(" + std::to_string(type) + ")")); }
    void Axes(const char* x, const char* y, const char* z) {
        driver.SetText(Dcc("txtX"), x);
        driver.SetText(Dcc("txtY"), y);
        driver.SetText(Dcc("txtZ"), z);
    }
    void Insert() { driver.Click(Dcc("cmdInsert")); }
    const sim::HostState& Machine() const { return host->State(); }
};

TEST_F(DccLinesOnSimTest, MovesTouchesATipChangeAndTrackingRun) {
    PlantTip("DemoSet", "T2A0B0", "Ruby 1 mm", "");
    Start();
    agent->SetScanMode(3);
    OpenDcc([&](FormDCC&) {
        driver.WhenShown("FormSelectTip", [](ui::UiDriver& d, ui::Form&) {
            d.ClickListItem("FormSelectTip.lvProbes", "DemoSetT2A0B0");
            d.Click("FormSelectTip.cmdOk");
        });
        driver.Click(Dcc("cmdSelectTip"));
        // Over the top face, then down onto it; a vector touch beside it; up and away again.
        Choose(dccType::kDrive);
        Axes("40", "20", "60");
        Insert();
        Choose(dccType::kTouch);
        Axes("", "", "-30");
        driver.Click(Dcc("chkIncrZ"));
        driver.SetText(Dcc("txtZ"), "-30");
        Insert();
        Choose(dccType::kDrive);
        driver.Click(Dcc("chkIncrZ"));  // back to absolute
        Axes("", "", "60");
        Insert();
        Choose(dccType::kDriveWithTouch);
        Axes("60", "20", "40");
        driver.SetText(Dcc("txtK"), "1");
        Insert();
        Choose(dccType::kTracking);
        driver.Click(Dcc("optTracking(4)"));
        Insert();
        driver.Click(Dcc("optTracking(7)"));
        Insert();
    });
    const auto played = Play();
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"GT T2A0B0", 0}, {"AM X40,Y20,Z60", 0},       {"SU INTERNAL,ZI-30", 0},
        {"AM Z60", 0},    {"VT 60,20,40,0,0,1,NV", 0}, {"AK +Z", 0},
        {"AD", 0}};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(Machine().settings.activeTip, "T2A0B0");
    ASSERT_EQ(Machine().buffer.size(), 2u) << "each touch takes a point";
    // The small tip's centre (2 mm across) on the top face (z 40) under each target.
    EXPECT_NEAR(Machine().buffer[0].centre.z(), 41, 0.01);
    EXPECT_NEAR(Machine().buffer[0].centre.x(), 40, 1e-9);
    EXPECT_NEAR(Machine().buffer[1].centre.x(), 60, 0.01);
    EXPECT_NEAR(Machine().buffer[1].centre.z(), 41, 0.01);
    EXPECT_EQ(Machine().tracking, "AD");
}

TEST_F(DccLinesOnSimTest, AScanSegmentTakesItsPointsAlongTheFace) {
    Start();
    agent->SetScanMode(2);
    OpenDcc([&](FormDCC&) {
        Choose(dccType::kDrive);
        Axes("40", "10", "43");
        Insert();
        Choose(dccType::kDriveWithScan);
        driver.SetText(Dcc("txtScanIncrement"), "5");
        Axes("90", "10", "43");
        Insert();
        Choose(dccType::kTracking);
        driver.Click(Dcc("optTracking(6)"));
        driver.SetText(Dcc("txtTracking(0)"), "0");
        driver.SetText(Dcc("txtTracking(1)"), "-0.7071068");
        driver.SetText(Dcc("txtTracking(2)"), "0.7071068");
        Insert();
        driver.Click(Dcc("optTracking(8)"));
        Insert();
    });
    const auto played = Play();
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"AM X40,Y10,Z43", 0}, {"AG Mirevan.ScanSegment 5,AM X90,Y10,Z43", 0}, {"AK 0,-0.7071,0.7071", 0}, {"AD 0", 0}};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(Machine().buffer.size(), 11u) << "one point every 5 mm over 50 mm";
    EXPECT_NEAR(Machine().probe.x(), 90, 1e-9);
    EXPECT_EQ(Machine().tracking, "AD 0");
}

TEST_F(DccLinesOnSimTest, TheRotaryTableTurnsWithAWaitMove) {
    machine.rotaryTable = true;
    Start();
    OpenDcc([&](FormDCC&) {
        Choose(dccType::kDrive);
        driver.SetText(Dcc("txtW"), "90");
        Insert();
        driver.Click(Dcc("chkIncrW"));
        driver.SetText(Dcc("txtW"), "-45");
        Insert();
    });
    const auto played = Play();
    const std::vector<std::pair<std::string, int32_t>> expected{{"WM W90", 0}, {"WM WI-45", 0}};
    EXPECT_EQ(played, expected);
    EXPECT_NEAR(Machine().tableAngle, 45, 1e-9);
}

}  // namespace
}  // namespace quillmet::testing
