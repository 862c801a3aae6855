// Point acquisition: qualifying and not, finishing, deleting at the machine and in the window,
// recorded moves, machine errors, switching the qualify mode, leaving the page, the auto-feature
// limit with probe vectors, and the change to the full wizard.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/EngineFixture.h"

namespace quillmet::testing {
namespace {

class PointAcquisitionTest : public EngineFixture {
protected:
    // Runs one pass of the acquisition loop inside the fixture's Guarded wrapper. Every touch,
    // finish, error and callback the test wants must be queued on the host before this call,
    // because the assertions only read what the loop left behind.
    void Acquire() {
        Guarded([this] { Engine().Acquisition().AcquirePoints(); });
    }
    // Counts exact string matches only. So MeasureComplete(True) and MeasureComplete(False) are
    // counted apart, and a call with other arguments is not counted.
    size_t Count(const std::vector<std::string>& list, const std::string& value) const {
        return static_cast<size_t>(std::count(list.begin(), list.end(), value));
    }
    // Queues touch i at (i, 2i, 0) for i from 1 to n, so n = 3 gives (1,2,0), (2,4,0) and (3,6,0).
    // An n of zero or less queues nothing.
    void TouchTimes(int n) {
        for (int i = 1; i <= n; ++i) host->Touch(i, 2 * i, 0);
    }
};

// A row of the touch-mode table: the value planted under the tester's user key (nullptr plants
// nothing) and the probing command expected as the first post.
struct TouchModeCase {
    const char* description;
    const char* touchMode;  // nullptr: no value
    const char* command;
};

// Lets googletest name each row by its description in test output instead of printing the struct's
// bytes.
void PrintTo(const TouchModeCase& row, std::ostream* out) { *out << row.description; }

class TouchModeTest : public PointAcquisitionTest, public ::testing::WithParamInterface<TouchModeCase> {};

// One touch is queued and the points needed are lowered to one, so the loop posts the probing
// command at least once. The first post shows which command the planted touch mode chose.
TEST_P(TouchModeTest, TheUsersTouchModeChoosesTheProbingCommand) {
    const TouchModeCase& row = GetParam();
    // Plants only when the row has a value, so the nullptr row covers a missing value and the ""
    // row an empty one.
    if (row.touchMode) Plant("Users\\Tester", "TouchMode", row.touchMode);
    ASSERT_TRUE(Start("CIRCLE"));
    host->Touch(1, 0, 0);
    host->Finish();
    // Lowered after Start; left alone, a circle stops at three points, as the next test shows.
    agent->SetPointsNeeded(1);
    Acquire();
    ASSERT_FALSE(host->posts.empty());
    EXPECT_EQ(host->posts.front(), row.command);
}

// No value, empty text and QUALIFY in either case all give the qualifying command. Only other
// text, here Single, gives the one with Q added.
INSTANTIATE_TEST_SUITE_P(Table, TouchModeTest,
                         ::testing::Values(TouchModeCase{"no touch mode qualifies", nullptr, "~QQ $CRI"},
                                           TouchModeCase{"empty touch mode qualifies", "", "~QQ $CRI"},
                                           TouchModeCase{"QUALIFY qualifies", "QUALIFY", "~QQ $CRI"},
                                           TouchModeCase{"lower-case qualify still qualifies", "qualify", "~QQ $CRI"},
                                           TouchModeCase{"any other text does not qualify", "Single", "~QQ $CRQI"}));

// Five touches are queued, but a qualifying circle stops at three. So there are three posts, three
// points in the calculation object, and the last two touches are never taken.
TEST_F(PointAcquisitionTest, QualifyingEndsAtThePointsNeeded) {
    ASSERT_TRUE(Start("CIRCLE"));
    TouchTimes(5);
    Acquire();
    EXPECT_EQ(host->posts, std::vector<std::string>(3, "~QQ $CRI"));
    EXPECT_EQ(agent->PointsTaken(), 3);
    EXPECT_EQ(FmcOrRaise().PointCount(), 3);
    double x = 0, y = 0, z = 0;
    // GetPoint counts from 1 here: point 2 is the second touch, (2, 4, 0).
    ASSERT_TRUE(FmcOrRaise().GetPoint(2, x, y, z));
    EXPECT_EQ((std::array<double, 3>{x, y, z}), (std::array<double, 3>{2, 4, 0}));  // S7, s8, s10
    // Each qualified point reports a completed measurement to the window, three in all.
    EXPECT_EQ(Count(Window().calls, "MeasureComplete(True)"), 3u);
    // Reaching the points needed ends the loop without setting Advance and without any post ahead
    // of the queue.
    EXPECT_FALSE(agent->Advance());
    EXPECT_TRUE(host->priority.empty());
}

// Not qualifying, the loop keeps probing until Finish. Four touches plus the finish answer five
// posts, four points are kept, and the finish ends the loop as Advance with qualify mode off.
TEST_F(PointAcquisitionTest, WithoutQualifyingMorePointsUntilTheOperatorFinishes) {
    Plant("Users\\Tester", "TouchMode", "Single");
    ASSERT_TRUE(Start("CIRCLE"));
    TouchTimes(4);
    host->Finish();
    Acquire();
    EXPECT_EQ(host->posts, std::vector<std::string>(5, "~QQ $CRQI"));
    EXPECT_EQ(agent->PointsTaken(), 4);
    EXPECT_TRUE(agent->Advance());
    EXPECT_FALSE(agent->QualifyActive());
}

// A POINT ends at its single point even when not qualifying: two touches are queued, but only one
// command is posted.
TEST_F(PointAcquisitionTest, WithoutQualifyingAFeatureThatTakesNoMorePointsEndsAtItsCount) {
    Plant("Users\\Tester", "TouchMode", "Single");
    ASSERT_TRUE(Start("POINT"));
    TouchTimes(2);
    Acquire();
    EXPECT_EQ(host->posts, std::vector<std::string>(1, "~QQ $CRQI"));
    // A point shows the qualify option the loop starts with and tells the calculation object.
    EXPECT_EQ(Count(Window().calls, "SetQualifyOption(0,True)"), 1u);
    // The calculation object is told not to qualify, matching the planted Single.
    EXPECT_FALSE(FmcOrRaise().QualifyPoint());
}

// The finish arrives with no point taken and the machine error follows. Neither ends the loop;
// each is answered by posting again. So two posts go before the three touches, five in all, and
// the circle ends at three points without Advance.
TEST_F(PointAcquisitionTest, FinishingWithoutPointsKeepsProbing) {
    ASSERT_TRUE(Start("CIRCLE"));
    host->Finish();
    host->MachineError(-5);
    TouchTimes(3);
    Acquire();
    EXPECT_EQ(host->posts.size(), 5u);
    EXPECT_EQ(agent->PointsTaken(), 3);
    EXPECT_FALSE(agent->Advance());
}

// Two touches, a deletion at the machine, then two more touches: one post answers each of the five
// events. The deletion takes one point back, so 2 - 1 + 2 = 3 points, and the loop stops at the
// circle's three.
TEST_F(PointAcquisitionTest, ADeletionAtTheMachineDeletesTheLastPoint) {
    ASSERT_TRUE(Start("CIRCLE"));
    TouchTimes(2);
    host->DeleteAtMachine();
    TouchTimes(2);
    Acquire();
    EXPECT_EQ(host->posts.size(), 5u);
    // The deletion goes out as a priority post, kept apart from the ordinary post list.
    EXPECT_EQ(host->priority, std::vector<std::string>{"8&DV"});
    EXPECT_EQ(Count(Window().calls, "DeletePoint"), 1u);
    EXPECT_EQ(Count(Window().calls, "MeasureComplete(False)"), 1u);
    EXPECT_EQ(agent->PointsTaken(), 3);
    EXPECT_EQ(FmcOrRaise().PointCount(), 3);
}

// The window's Delete button is pressed while a probing command waits. The deletion goes out ahead
// of the queue, and the same command then takes the next touch, so only the four touches make
// posts and 4 - 1 = 3 points remain.
TEST_F(PointAcquisitionTest, TheDeleteButtonDuringTheWaitDeletesAheadOfTheQueue) {
    ASSERT_TRUE(Start("CIRCLE"));
    TouchTimes(2);
    host->DuringProbingThenAnswer([this] { Window().DeletePoint(); });
    TouchTimes(2);
    Acquire();
    EXPECT_EQ(host->priority, std::vector<std::string>{"8&DV"});
    EXPECT_EQ(host->posts.size(), 4u);  // the deletion does not end the waiting command
    EXPECT_EQ(agent->PointsTaken(), 3);
}

// The recorded move is followed by a QP post for the position before probing is posted again. The
// move reaches the part program as an AM instruction with X printed as 1.2346 from 1.23456.
TEST_F(PointAcquisitionTest, ARecordedMoveGoesToThePartProgram) {
    ASSERT_TRUE(Start("CIRCLE"));
    host->RecordMove(1.23456, 2, -3.1);
    TouchTimes(3);
    Acquire();
    EXPECT_EQ(host->posts, (std::vector<std::string>{"~QQ $CRI", "QP", "~QQ $CRI", "~QQ $CRI", "~QQ $CRI"}));
    EXPECT_EQ(host->instructions, std::vector<std::string>{"2|AM X1.2346,Y2,Z-3.1"});
    EXPECT_EQ(agent->PointsTaken(), 3);
}

// With the linear decimals at 2, 10.005 prints as 10.01 and -0.004 as 0, with no sign and no
// trailing zeros, while 7 stays 7.
TEST_F(PointAcquisitionTest, RecordedMovesFollowTheLinearDecimals) {
    ASSERT_TRUE(Start("CIRCLE"));
    mlb->decimals[1] = 2;
    host->RecordMove(10.005, -0.004, 7);
    TouchTimes(3);
    Acquire();
    EXPECT_EQ(host->instructions, std::vector<std::string>{"2|AM X10.01,Y0,Z7"});
}

// The first touch is taken qualifying. During the second post the mode switches: that command is
// stopped with one priority post, and the non-qualifying command is posted again. It then answers
// three touches and the finish, so 1 + 3 = 4 points.
TEST_F(PointAcquisitionTest, SwitchingTheQualifyModeStopsAndRepostsTheProbingCommand) {
    ASSERT_TRUE(Start("CIRCLE"));
    host->Touch(1, 0, 0);
    host->DuringProbing([this] { agent->SetQualifyPoint(false); });
    TouchTimes(3);
    host->Finish();
    Acquire();
    EXPECT_EQ(host->posts,
              (std::vector<std::string>{"~QQ $CRI", "~QQ $CRI", "~QQ $CRQI", "~QQ $CRQI", "~QQ $CRQI", "~QQ $CRQI"}));
    EXPECT_EQ(host->priority, std::vector<std::string>{"%&17=1"});
    EXPECT_FALSE(FmcOrRaise().QualifyPoint());
    EXPECT_EQ(agent->PointsTaken(), 4);  // not qualifying: on past the three points needed
}

// A row naming a leaving button and the Measure setter that button calls.
struct LeaveCase {
    const char* description;
    // Pointer to a Measure member taking a bool; the test calls it on the agent through ->* with
    // true.
    void (Measure::*press)(bool);
};

void PrintTo(const LeaveCase& row, std::ostream* out) { *out << row.description; }

class LeavingTest : public PointAcquisitionTest, public ::testing::WithParamInterface<LeaveCase> {};

// Whichever leaving button is pressed during the second post, the engine stops that command with
// one priority post. The loop then ends with only the first touch taken.
TEST_P(LeavingTest, AButtonStopsTheProbingCommand) {
    ASSERT_TRUE(Start("CIRCLE"));
    host->Touch(1, 0, 0);
    host->DuringProbing([this] { (agent.get()->*GetParam().press)(true); });
    Acquire();
    EXPECT_EQ(host->posts.size(), 2u);
    EXPECT_EQ(host->priority, std::vector<std::string>{"%&17=1"});
    EXPECT_FALSE(agent->Busy());  // the stop completed the command before the page ended
    EXPECT_EQ(agent->PointsTaken(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeavingTest,
    ::testing::Values(LeaveCase{"Next", &Measure::SetAdvance}, LeaveCase{"Back", &Measure::SetbAck},
                      LeaveCase{"Cancel", &Measure::SetCancel}, LeaveCase{"Advanced", &Measure::SetAdvanced},
                      LeaveCase{"Drive", &Measure::SetDrive}, LeaveCase{"Report", &Measure::SetSkipToReport}));

// Unlike the leaving buttons, Terminate ends the loop with no priority stop and no completion
// reported to the host.
TEST_F(PointAcquisitionTest, TerminateEndsTheLoopWithoutPostingAgain) {
    ASSERT_TRUE(Start("CIRCLE"));
    host->Touch(1, 0, 0);
    host->DuringProbing([this] { agent->Terminate(); });
    Acquire();
    EXPECT_EQ(host->posts.size(), 2u);
    EXPECT_TRUE(host->priority.empty());
    EXPECT_TRUE(host->completions.empty());
}

// With the Drive button allowed, each point taken disables it. The deletion brings the count back
// to zero, which is what enables it again.
TEST_F(PointAcquisitionTest, TheDriveButtonIsOfferedOnlyWhileNoPointIsTaken) {
    ASSERT_TRUE(Start("CIRCLE"));
    agent->SetDriveButtonEnabled(true);
    host->Touch(1, 0, 0);
    host->DeleteAtMachine();
    TouchTimes(3);
    Acquire();
    // Keeps only the Enable and Disable Drive button calls, in the order the window recorded them.
    std::vector<std::string> drive;
    for (const std::string& call : Window().calls)
        if (call.find("DriveButton") != std::string::npos) drive.push_back(call);
    // After the point, after the deletion (in the delete and after the answer), then per point.
    EXPECT_EQ(drive, (std::vector<std::string>{"DisableDriveButton", "EnableDriveButton", "EnableDriveButton",
                                               "DisableDriveButton", "DisableDriveButton", "DisableDriveButton"}));
}

// With a snapshot active, the machine layer's reset count rises once per point: three touches give
// three resets.
TEST_F(PointAcquisitionTest, ASnapshotIsResetAfterEachPoint) {
    ASSERT_TRUE(Start("CIRCLE"));
    mlb->snapshot = true;
    TouchTimes(3);
    Acquire();
    EXPECT_EQ(mlb->resets, 3);
}

// Calls DeletePoint directly, outside the loop. Each call lowers the taken count by one, posts the
// deletion ahead of the queue and reports an incomplete measurement. The button is enabled only
// when the count reaches zero while it is allowed. Traced: 2 to 1 disables, 1 to 0 enables, and
// the third call, made with the button no longer allowed, disables it and still posts.
TEST_F(PointAcquisitionTest, DeletePointUpdatesTheCountAndTheDriveButton) {
    ASSERT_TRUE(Start("CIRCLE"));
    FmcOrRaise().AddPoint(1, 0, 0);
    FmcOrRaise().AddPoint(0, 1, 0);
    agent->SetPointsTaken(2);
    agent->SetDriveButtonEnabled(true);
    agent->DeletePoint();
    EXPECT_EQ(agent->PointsTaken(), 1);
    agent->DeletePoint();
    EXPECT_EQ(agent->PointsTaken(), 0);
    agent->SetDriveButtonEnabled(false);
    agent->DeletePoint();
    EXPECT_EQ(host->priority, (std::vector<std::string>{"8&DV", "8&DV", "8&DV"}));
    EXPECT_EQ(Window().calls,
              (std::vector<std::string>{"Initialize(CIRCLE)", "DisableDriveButton", "MeasureComplete(False)",
                                        "EnableDriveButton", "MeasureComplete(False)", "DisableDriveButton",
                                        "MeasureComplete(False)"}));
}

// ---------------------------------------------------------------- auto-feature mode

TEST_F(PointAcquisitionTest, AutoFeatureModeStopsAtTwentyFivePointsWithTheirVectors) {
    // The controller answers version 2, and 26 touches are queued, each with a QV reply of
    // (0,0,i). Posts are RV -1 once, then for each point the probing command, QV and PO D. The
    // loop stops at 25 points, so 1 + 25 × 3 = 76 posts, and the 26th touch is never taken.
    ASSERT_TRUE(Start("AUTOFEATURE"));
    host->Answer("RV", Registers().Values(2, 0, 0));
    // Pairs each touch with its own QV reply, so point i's probe vector is (0, 0, i).
    for (int i = 1; i <= 26; ++i) {
        host->Touch(i, 0, 0);
        host->Queue("QV", Registers().Values(0, 0, i));
    }
    Acquire();
    EXPECT_EQ(agent->PointsTaken(), 25);
    ASSERT_GE(host->posts.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(host->posts.begin(), host->posts.begin() + 4)),
              (std::vector<std::string>{"RV -1", "~QQ $CRSD", "QV", "PO D"}));
    EXPECT_EQ(host->posts.size(), 1u + 25u * 3u);
    // The first point's vector is held on its own; the 25th, at index 24, is (0, 0, 25).
    EXPECT_EQ(agent->FirstPointVector(), (std::array<double, 3>{0, 0, 1}));
    EXPECT_EQ(agent->PointVectors()[24], (std::array<double, 3>{0, 0, 25}));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(FmcOrRaise().GetPoint(25, x, y, z));
    EXPECT_EQ(x, 25);  // s(2, 0) in auto-feature mode
    // The window shows itself with the first point, and the host hears of it once.
    EXPECT_EQ(host->events, (std::vector<std::pair<int32_t, std::string>>{{19, ""}}));
    EXPECT_TRUE(agent->AutoWindowShown());
    EXPECT_TRUE(Window().Visible());
}

// Cancel is pressed as the QV reply arrives. The loop ends after that one point, the posts stop at
// QV, the command is stopped with one priority post, and Cancel stays set afterwards.
TEST_F(PointAcquisitionTest, ACancelWhileTheProbeVectorIsAskedForEndsTheLoop) {
    ASSERT_TRUE(Start("AUTOFEATURE"));
    host->Answer("RV", Registers().Values(2, 0, 0));
    host->Touch(1, 0, 0);
    host->Finish();
    host->Queue("QV", Reply{Registers().Values(0, 0, 1), CancelButton(), true});
    Acquire();
    EXPECT_TRUE(agent->Cancel()) << "the cancel is not cleared by a later post";
    EXPECT_EQ(host->posts, (std::vector<std::string>{"RV -1", "~QQ $CRSD", "QV"}));
    EXPECT_EQ(host->priority, std::vector<std::string>{"%&17=1"});
    EXPECT_EQ(agent->PointsTaken(), 1);
}

// A row holding the version the controller answers to RV, the planted touch mode or nullptr, and
// the expected second post.
struct AutoCommandCase {
    const char* description;
    double version;
    const char* touchMode;
    const char* command;
};

void PrintTo(const AutoCommandCase& row, std::ostream* out) { *out << row.description; }

class AutoCommandTest : public PointAcquisitionTest, public ::testing::WithParamInterface<AutoCommandCase> {};

// The first post asks for the version, so the second is the probing command. Next during probing
// ends the run right after it.
TEST_P(AutoCommandTest, TheControllersVersionAddsSD) {
    const AutoCommandCase& row = GetParam();
    if (row.touchMode) Plant("Users\\Tester", "TouchMode", row.touchMode);
    ASSERT_TRUE(Start("AUTOFEATURE"));
    host->Answer("RV", Registers().Values(row.version, 0, 0));
    host->Touch(1, 0, 0);
    host->DuringProbing(Next());
    Acquire();
    ASSERT_GE(host->posts.size(), 2u);
    EXPECT_EQ(host->posts[1], row.command);
}

// In the table, versions 2 and 2.5 add SD and versions 1 and 1.9 do not. A touch mode other than
// QUALIFY, in either case, adds Q on both sides of that split.
INSTANTIATE_TEST_SUITE_P(Table, AutoCommandTest,
                         ::testing::Values(AutoCommandCase{"version 2 qualifying", 2, nullptr, "~QQ $CRSD"},
                                           AutoCommandCase{"version 2 not qualifying", 2.5, "Single", "~QQ $CRQSD"},
                                           AutoCommandCase{"version 1 qualifying", 1, nullptr, "~QQ $CR"},
                                           AutoCommandCase{"version 1 not qualifying", 1.9, "single", "~QQ $CRQ"}));

// ChangeToFullWizard ends the auto-feature window with Terminate and opens a second window typed
// with the resolved name. That window becomes the program's wizard window, the step moves to
// kProgram, and no host event is sent.
TEST_F(PointAcquisitionTest, ChangeToFullWizardReplacesTheAutoFeatureWindow) {
    ASSERT_TRUE(Start("AUTOFEATURE"));
    agent->SetResolvedTypeName("CIRCLE");
    Engine().Acquisition().ChangeToFullWizard();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->calls.back(), "Terminate");
    EXPECT_EQ(windows[1]->calls, (std::vector<std::string>{"Initialize(AUTOFEATURE)", "SetGraphicType(CIRCLE)"}));
    EXPECT_EQ(Program().wizardWindow, windows[1]);
    EXPECT_EQ(agent->WizardStep(), wizardStep::kProgram);
    EXPECT_TRUE(host->events.empty());
}

// When the new window fails to start, the wizard window is left null. One event carries text
// 113020 from the string resources, and the wizard step stays at kRecognition.
TEST_F(PointAcquisitionTest, AWizardThatFailsToStartIsReportedAndDropped) {
    ASSERT_TRUE(Start("AUTOFEATURE"));
    windowsFail = true;
    agent->SetWizardStep(wizardStep::kRecognition);
    Engine().Acquisition().ChangeToFullWizard();
    EXPECT_EQ(Program().wizardWindow, nullptr);
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].first, 9);
    EXPECT_EQ(host->events[0].second, "5000|Dravikon.Measure|" + modStringRes::GetText(113020) + "|");
    EXPECT_EQ(agent->WizardStep(), wizardStep::kRecognition);
}

}  // namespace
}  // namespace quillmet::testing
