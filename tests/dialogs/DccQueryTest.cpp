// "Query MP" against the simulated machine: the position of a recorded move or a touch in the
// length format, the touch a touch type insists on, a touch while driving taken as its point, the
// operator's cancel; and the agent terminated while the DCC dialog, the tip dialog, the keypad or
// the query is up, which must leave no window behind.
#include <gtest/gtest.h>

#include <array>

#include "dialogs/FormSelectTip.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Forms.h"
#include "sim/OperatorAction.h"
#include "support/modStringRes.h"
#include "tests/dialogs/DialogFixture.h"

namespace quillmet::testing {
namespace {

// Drives "Query MP" through the DCC dialog against the simulated host, reading back what the
// dialog shows once the query has finished.
class DccQueryTest : public DialogFixture {
protected:
    // Chooses the type, queries, and reads X, Y, Z and the Incremental boxes afterwards.
    struct Queried {
        // The texts of the X, Y and Z boxes after the query, formatted the way the dialog formats
        // them.
        std::array<std::string, 3> xyz;
        // The Incremental check box values after the query; the drive test ticks Y beforehand and
        // still expects all three to be 0.
        std::array<int16_t, 3> incremental{};
        // The prompt caption captured while the prompt page was visible, or empty if that page was
        // not showing at that moment.
        std::string prompt;
        // True only when the entry page is back, Close is visible and is the default button, and
        // Cancel is hidden.
        bool entryPageBack = false;
    };
    // The prompt reader is posted before the click. The tests expect a non-empty prompt, so that
    // task must run on the loop while the query is still waiting on the machine. Everything read
    // after the click reflects the finished query.
    Queried Query(int16_t type, bool tickIncremental = false) {
        Queried result;
        OpenDcc([&](FormDCC& dialog) {
            driver.Click(Dcc("optType(" + std::to_string(type) + ")"));
            if (tickIncremental) driver.Click(Dcc("chkIncrY"));
            // The prompt shows while the machine is asked.
            MessageLoop::Current().Post(
                [&] { result.prompt = dialog.picFrame(dccPage::kPrompt).Visible() ? dialog.lblMsg.Caption() : ""; });
            driver.Click(Dcc("cmdQueryMP"));
            result.xyz = {dialog.txtX.Text(), dialog.txtY.Text(), dialog.txtZ.Text()};
            result.incremental = {dialog.chkIncrX.Value(), dialog.chkIncrY.Value(), dialog.chkIncrZ.Value()};
            result.entryPageBack = dialog.picFrame(dccPage::kEntry).Visible() && dialog.cmdClose.Visible() &&
                                   !dialog.cmdCancel.Visible() && dialog.cmdClose.Default();
        });
        return result;
    }
    // Queues an operator touch on the named part feature at surface parameters u and v. It is
    // picked up by the next position query.
    void TouchAtMachine(const std::string& feature, double u, std::optional<double> v = std::nullopt) {
        sim::TouchParameters at;
        at.u = u;
        at.v = v;
        host->Operate(sim::operatorAction::TouchFeature{feature, at});
    }
    // Each coordinate in the length format of four decimals, near the expected one (the machine's
    // touches carry a little noise).
    static void ExpectPosition(const Queried& q, double x, double y, double z) {
        const double expected[] = {x, y, z};
        for (size_t i = 0; i < 3; ++i) {
            // The length format gives four decimals. For "42.0012", size 7 minus the dot at index
            // 2 is 5, the dot plus four digits.
            ASSERT_EQ(q.xyz[i].size() - q.xyz[i].find('.'), 5u) << q.xyz[i];
            EXPECT_NEAR(std::stod(q.xyz[i]), expected[i], 0.01) << "axis " << i;
        }
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Drops the status suffix that Commands appends, so "QP Q  => 0" becomes "QP Q".
        for (const std::string& command : Commands()) lines.push_back(command.substr(0, command.find("  =>")));
        return lines;
    }
};

TEST_F(DccQueryTest, ADriveTakesTheRecordedPositionInTheLengthFormat) {
    // With three length decimals the home position reads "100.000" rather than four decimals.
    machine.lengthDecimals = 3;
    Start();
    // The recorded move makes the machine answer the query with its current position rather than a
    // touch.
    host->Operate(sim::operatorAction::RecordMove{});
    const Queried q = Query(dccType::kDrive, true);
    // The demo machine stands at its home position.
    EXPECT_EQ(q.xyz, (std::array<std::string, 3>{"100.000", "60.000", "150.000"}));
    EXPECT_EQ(q.incremental, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(q.prompt, modStringRes::GetText(113088));
    EXPECT_TRUE(q.entryPageBack);
    EXPECT_EQ(Lines(), std::vector<std::string>{"QP Q"});
}

TEST_F(DccQueryTest, ATouchTypeBeepsAtAMoveAndTakesTheTouch) {
    Start();
    host->Operate(sim::operatorAction::RecordMove{});
    TouchAtMachine("TOP", -60, -40);
    const Queried q = Query(dccType::kTouch);
    // The first query answers with the recorded move. A touch type rejects it, beeps, and asks
    // again, and the second query takes the queued touch.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"QP Q", "BZ 3,5", "QP Q"}));
    EXPECT_EQ(q.prompt, modStringRes::GetText(113089));
    // The probe's centre over (40, 20) on the top face: the tip's radius above it.
    ExpectPosition(q, 40, 20, 42);
    EXPECT_TRUE(q.entryPageBack);
}

TEST_F(DccQueryTest, ATouchWhileDrivingIsTakenAsItsPoint) {
    Start();
    TouchAtMachine("TOP", -60, -40);
    const Queried q = Query(dccType::kDrive);
    // The touch becomes a point feature for its position, which is dropped again.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"QP Q", "IM", "PO D"}));
    ExpectPosition(q, 40, 20, 42);
}

TEST_F(DccQueryTest, ARadialFormFollowsTheQueriedPosition) {
    Start();
    agent->SetActivePlaneText("XY");
    TouchAtMachine("TOP", -60, -40);
    std::array<std::string, 3> ijk;
    // DccOptions{false, "rnpr"} opens without touch mode and sets the probe compensation, which
    // fills I, J and K from the queried position.
    OpenDcc(
        [&](FormDCC& dialog) {
            driver.Click(Dcc("optType(0)"));
            driver.Click(Dcc("cmdQueryMP"));
            ijk = {dialog.txtI.Text(), dialog.txtJ.Text(), dialog.txtK.Text()};
        },
        DccOptions{false, "rnpr"});
    // (40, 20) seen from the origin, in the XY plane.
    const double expected[] = {0.894427, 0.447214, 0};
    for (size_t i = 0; i < 3; ++i) {
        // The vector components carry six decimals, so size minus the dot index is 7. For example,
        // 40/sqrt(40²+20²) gives "0.894427".
        ASSERT_EQ(ijk[i].size() - ijk[i].find('.'), 7u) << ijk[i];
        EXPECT_NEAR(std::stod(ijk[i]), expected[i], 1e-4);
    }
}

TEST_F(DccQueryTest, CancelStopsTheQueryAndKeepsTheCoordinates) {
    Start();
    std::array<std::string, 3> xyz;
    bool cancelShown = false;
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        driver.SetText(Dcc("txtX"), "5");
        // Runs while the query waits: it checks that Cancel is shown as the cancel button, then
        // presses it.
        MessageLoop::Current().Post([&] {
            cancelShown = dialog.cmdCancel.Visible() && dialog.cmdCancel.Cancel();
            driver.Click(Dcc("cmdCancel"));
        });
        driver.Click(Dcc("cmdQueryMP"));
        xyz = {dialog.txtX.Text(), dialog.txtY.Text(), dialog.txtZ.Text()};
        EXPECT_TRUE(dialog.cmdClose.Visible());
    });
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(xyz, (std::array<std::string, 3>{"5.0000", "", ""}));
    // Cancelling reaches the host only as this single priority line, with no completed command.
    EXPECT_EQ(PriorityLines(), std::vector<std::string>{"%&17=1"});
    EXPECT_FALSE(agent->Cancel()) << "cancelling the question must not cancel the feature";
}

// With the machine off line, the Query MP button is disabled as soon as the dialog opens.
TEST_F(DccQueryTest, QueryMPIsOnlyOfferedWhileTheMachineIsOnLine) {
    machine.onLine = false;
    Start();
    bool enabled = true;
    OpenDcc([&](FormDCC& dialog) { enabled = dialog.cmdQueryMP.Enabled(); });
    EXPECT_FALSE(enabled);
}

// ---------------------------------------------------------------- termination

class DccTerminateTest : public DialogFixture {
protected:
    void ExpectNothingLeft() {
        // Gtest evaluates the streamed message only on failure, so front() is only reached when
        // some form is still loaded.
        EXPECT_TRUE(ui::Forms::Loaded().empty()) << "still loaded: " << ui::Forms::Loaded().front()->Name();
        EXPECT_TRUE(Inserted().empty());
        EXPECT_FALSE(watchdogFired);
    }
};

TEST_F(DccTerminateTest, WhileTheDialogIsUp) {
    Start();
    OpenDcc([&](FormDCC&) {
        driver.Click(Dcc("optType(1)"));
        agent->Terminate();
    });
    ExpectNothingLeft();
}

TEST_F(DccTerminateTest, WhileTheTipDialogIsUp) {
    PlantTip("DemoSet", "T1A0B0", "vertical", "");
    Start();
    bool tipShown = false;
    OpenDcc([&](FormDCC&) {
        driver.WhenShown("FormSelectTip", [&](ui::UiDriver& d, ui::Form&) {
            tipShown = true;
            d.ClickListItem("FormSelectTip.lvProbes", "DemoSetT1A0B0");
            // Bringing the agent forward must leave the modal tip dialog active, and termination
            // is tested from that state.
            agent->ShowSelf();
            EXPECT_EQ(ui::Forms::Active(), ui::Forms::Find("FormSelectTip").get());
            agent->Terminate();
        });
        driver.Click(Dcc("cmdSelectTip"));
    });
    EXPECT_TRUE(tipShown);
    ExpectNothingLeft();
}

TEST_F(DccTerminateTest, WhileTheKeypadIsUp) {
    Start();
    bool keypadShown = false;
    OpenDcc(
        [&](FormDCC&) {
            driver.Click(Dcc("optType(1)"));
            driver.WhenShown("FormKeypad", [&](ui::UiDriver& d, ui::Form&) {
                keypadShown = true;
                d.Click("FormKeypad.cmdDigit(7)");
                agent->Terminate();
            });
            driver.MouseDown(Dcc("txtX"));
        },
        DccOptions{true, ""});
    EXPECT_TRUE(keypadShown);
    ExpectNothingLeft();
}

TEST_F(DccTerminateTest, WhileTheMachineIsAsked) {
    Start();
    OpenDcc([&](FormDCC&) {
        driver.Click(Dcc("optType(1)"));
        // The posted termination runs while the query is waiting on the machine.
        MessageLoop::Current().Post([&] { agent->Terminate(); });
        driver.Click(Dcc("cmdQueryMP"));
    });
    ExpectNothingLeft();
}

TEST_F(DccTerminateTest, TheDialogTerminatedDuringAQueryStopsIt) {
    Start();
    // The dialog is built here instead of through OpenDcc, so it is never registered with the
    // agent and only the dialog itself is terminated.
    auto dialog = std::make_shared<FormDCC>();
    ASSERT_TRUE(dialog->Initialize(*agent, false, false));
    dialog->SetInsertKey(insertKey);
    driver.WhenShown("FormDCC", [&](ui::UiDriver& d, ui::Form&) {
        d.Click(Dcc("optType(1)"));
        MessageLoop::Current().Post([&] { dialog->Terminate(); });
        d.Click(Dcc("cmdQueryMP"));
    });
    dialog->ShowModal();
    EXPECT_EQ(PriorityLines(), std::vector<std::string>{"%&17=1"});
    // Terminating the dialog stops the query with the priority line but leaves the agent neither
    // terminated nor cancelled.
    EXPECT_FALSE(agent->Terminated());
    EXPECT_FALSE(agent->Cancel());
    ExpectNothingLeft();
}

}  // namespace
}  // namespace quillmet::testing
