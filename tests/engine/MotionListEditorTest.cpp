// The motion list's toolbar actions against list states: what is posted and in what order (with the
// report flag), which line becomes current, the points taken and what the operator is told; the
// back-out after a machine error, stopping, cancelling and terminating a running list, recording
// from the hand control, and the DCC dialog of Insert.
#include <gtest/gtest.h>

#include "agent/AgentDialog.h"
#include "engine/MotionList.h"
#include "engine/MotionListEditor.h"
#include "support/modStringRes.h"
#include "tests/engine/EngineFixture.h"

namespace quillmet::testing {
namespace {

using namespace recordFlag;

// A motion line the window lists; lines without kListed, like the retract under key 4, run without
// a line of their own.
constexpr int32_t kMove = kExecutable | kListed;
// Adds kTakesPoint, so each such line counts one taken point: the CIRCLE Play row ends with 2,
// from keys 3 and 6.
constexpr int32_t kPointLine = kExecutable | kListed | kTakesPoint;

// The list every table row starts from: set-up, two approaches with their touches, a retract
// between them and the build from the solve marker on. Keys are 1 to 8 in this order.
struct ListLine {
    // Record flags handed to AppendRecord as they stand.
    int32_t flags;
    // The command text the host receives when the line runs, sometimes wrapped by the editor as
    // the table rows show.
    const char* text;
};
// clang-format off
constexpr ListLine kCircleList[] = {
    {kExecutable, "CB INTERNAL"},                  // 1
    {kMove, "AM X20,Y0,Z5"},                       // 2
    {kPointLine, "VT 10,0,0,1,0,0,NV"},            // 3
    {kExecutable, "AM X20,Y20,Z5"},                // 4 hidden retract
    {kMove, "AM X0,Y20,Z5"},                       // 5
    {kPointLine, "VT 0,10,0,0,1,0,NV"},            // 6
    {kExecutable | kSolveMarker, "BC INTERNAL"},   // 7
    {kExecutable, "CM OFF"},                       // 8
};
// clang-format on

class MotionListEditorTest : public EngineFixture {
public:
    // The table rows arrange their list states through these.
    using EngineFixture::agent;
    using EngineFixture::FmcOrRaise;

    // The agent on the list, started as the motion page starts it; the machine stands at home.
    void StartList(const std::string& command = "CIRCLE", std::span<const ListLine> lines = kCircleList) {
        // An ASSERT here leaves only this helper, so a failed start stops the list from being
        // filled but not the calling test.
        ASSERT_TRUE(Start(command));
        // Online, starting the list asks the machine for its position ("QP"); the offline start in
        // MotionListTest posts no "QP".
        mlb->onLine = true;
        FmcOrRaise().SetClearance(4);
        // Every position query answers (0,0,50), the point the back-out rows return to with "AM
        // X0,Y0,Z50".
        host->Answer("QP", Registers().Position(0, 0, 50));
        Registers probe;
        probe.s7 = 2;  // the probe's diameter
        // Answers the "PR" that opens each back-out, with s7 set as above.
        host->Answer("PR", probe);
        // A zero key means the append failed; the rows rely on keys 1 to 8 in kCircleList's order.
        for (const ListLine& line : lines) ASSERT_NE(FmcOrRaise().AppendRecord(line.flags, line.text), 0) << line.text;
        agent->MELoadCommandList();
        // Posts the hidden set-up and stands on the first listed line, key 2, which is where every
        // table row begins.
        Engine().List().StartList();
        // Clears what loading and starting left behind, so a test sees only its own action's
        // posts, messages and window calls.
        host->posts.clear();
        messages.shown.clear();
        Window().calls.clear();
    }
    // The machine reports an error for the first touch.
    void FailTouch(int32_t status) { host->Queue("VT 10", Registers().Status(status)); }
    void Edit(int32_t code) {
        // Every action in these tests goes through Guarded rather than calling HandleEdit bare.
        Guarded([&] { m_editor.HandleEdit(code); });
    }
    // The current line as the window shows it and as the record cursor stands.
    std::string Current() { return Window().MECurrentKey(); }
    std::string CursorKey() {
        // Reads the record cursor, which can differ from the window's current line; "none" when
        // there is no current record.
        CommandRecord record;
        return FmcOrRaise().GetCurrentRecord(record) ? std::to_string(record.key) : "none";
    }
    std::vector<std::string> MessageTexts() const {
        // Keeps only the texts, in the order shown; the style is checked separately.
        std::vector<std::string> texts;
        for (const ShownMessage& shown : messages.shown) texts.push_back(shown.text);
        return texts;
    }
    bool Called(const std::string& call) const {
        // Searches the first window's log for the call anywhere, not only at the end.
        return std::find(windows.front()->calls.begin(), windows.front()->calls.end(), call) !=
               windows.front()->calls.end();
    }

    // Built on the fixture's engine; members initialise after the base class, so Engine() is ready
    // here.
    MotionListEditor m_editor{Engine()};
};

// ---------------------------------------------------------------- a table of actions

struct ActionCase {
    // Printed as the row's name by PrintTo when a row fails.
    const char* description;
    // The feature started, which decides how many points it needs: CIRCLE takes both touches,
    // POINT only one.
    const char* command;
    int32_t code;
    // Runs after StartList and before the logs are cleared, so whatever it posts is not compared.
    std::function<void(MotionListEditorTest&)> arrange;  // before the action
    // The exact sequence posted by the action alone.
    std::vector<std::string> posts;
    // The window's current key after the action, a record key or "END".
    std::string current;
    int32_t pointsTaken;
    // Text numbers, turned into texts by modStringRes::GetText before comparing.
    std::vector<int32_t> texts;  // messages shown, by text number
};

// Without this, gtest would print the row as raw bytes in parameter names and failures.
void PrintTo(const ActionCase& row, std::ostream* out) { *out << row.description; }

class ActionTable : public MotionListEditorTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTable, PostsMovesTheCurrentLineAndCountsPoints) {
    const ActionCase& row = GetParam();
    // Each row starts from a freshly loaded and started kCircleList.
    StartList(row.command);
    // An empty arrange is skipped; rows without one act on the list standing at key 2.
    if (row.arrange) row.arrange(*this);
    // Cleared again because arrange can itself post, for example a first Step.
    host->posts.clear();
    messages.shown.clear();
    Window().calls.clear();
    Edit(row.code);
    EXPECT_EQ(host->posts, row.posts);
    EXPECT_EQ(Current(), row.current);
    EXPECT_EQ(agent->PointsTaken(), row.pointsTaken);
    std::vector<std::string> expected;
    for (int32_t text : row.texts) expected.push_back(modStringRes::GetText(text));
    EXPECT_EQ(MessageTexts(), expected);
    // Only the last message's style is checked, and only when a message is expected.
    if (!expected.empty()) {
        EXPECT_EQ(messages.shown.back().style, msgbox::kInformation);
    }
    // Every action gives the window back and clears what was pending.
    EXPECT_EQ(Window().calls.back(), "MousePointer(0)");
    EXPECT_EQ(agent->PendingEdit(), 0);
}

// A machine error for the first touch.
std::function<void(MotionListEditorTest&)> FirstTouchFails(int32_t status) {
    // The failure is queued for "VT 10", which matches key 3's touch but not key 6's "VT
    // 0,10,...", so only the first touch fails.
    return [status](MotionListEditorTest& t) { t.FailTouch(status); };
}

// Reading the rows: each listed line is preceded by "QP"; moves and the build are wrapped as
// "~[... | WM XI0]", touches as "~[...]". Hidden lines and those after the solve marker get no
// "QP". After a failed touch the list backs out: "PR", a retreat such as "AM X15,Y0,Z0", then
// home, leaving it on the approach (key 2) with no points. The message depends on the status: -91
// shows 113102, -40 shows 113106, -70 shows 101070, and -130 shows none.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionTable,
    ::testing::Values(
        ActionCase{"Play runs every line to the end, a move waiting for the machine to stand",
                   "CIRCLE",
                   editCode::kPlay,
                   {},
                   {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "QP", "~[VT 10,0,0,1,0,0,NV]", "~[AM X20,Y20,Z5 | WM XI0]", "QP",
                    "~[AM X0,Y20,Z5 | WM XI0]", "QP", "~[VT 0,10,0,0,1,0,NV]", "~[BC INTERNAL | WM XI0]",
                    "~[CM OFF | WM XI0]"},
                   "END",
                   2,
                   {}},
        ActionCase{"Play stops before a point the feature does not need and pauses",
                   "POINT",
                   editCode::kPlay,
                   {},
                   {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "QP", "~[VT 10,0,0,1,0,0,NV]", "~[AM X20,Y20,Z5 | WM XI0]", "QP",
                    "~[AM X0,Y20,Z5 | WM XI0]", "QP"},
                   "6",
                   1,
                   {113095}},
        ActionCase{"a deleted point stays out of Play",
                   "CIRCLE",
                   editCode::kPlay,
                   [](MotionListEditorTest& t) { t.FmcOrRaise().DeleteRecordByKey(3); },
                   {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "~[AM X20,Y20,Z5 | WM XI0]", "QP", "~[AM X0,Y20,Z5 | WM XI0]",
                    "QP", "~[VT 0,10,0,0,1,0,NV]", "~[BC INTERNAL | WM XI0]", "~[CM OFF | WM XI0]"},
                   "END",
                   1,
                   {}},
        ActionCase{
            "a point deleted at the machine backs out to the approach: retreat, start, pause",
            "CIRCLE",
            editCode::kPlay,
            FirstTouchFails(-91),
            {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "QP", "~[VT 10,0,0,1,0,0,NV]", "PR", "AM X15,Y0,Z0", "AM X0,Y0,Z50"},
            "2",
            0,
            {113102}},
        ActionCase{
            "a stop at the machine backs out without a word",
            "CIRCLE",
            editCode::kPlay,
            FirstTouchFails(-130),
            {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "QP", "~[VT 10,0,0,1,0,0,NV]", "PR", "AM X15,Y0,Z0", "AM X0,Y0,Z50"},
            "2",
            0,
            {}},
        ActionCase{
            "too few points for the host",
            "CIRCLE",
            editCode::kPlay,
            FirstTouchFails(-40),
            {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "QP", "~[VT 10,0,0,1,0,0,NV]", "PR", "AM X15,Y0,Z0", "AM X0,Y0,Z50"},
            "2",
            0,
            {113106}},
        ActionCase{
            "any other machine error is shown by its number",
            "CIRCLE",
            editCode::kPlay,
            FirstTouchFails(-70),
            {"QP", "~[AM X20,Y0,Z5 | WM XI0]", "QP", "~[VT 10,0,0,1,0,0,NV]", "PR", "AM X15,Y0,Z0", "AM X0,Y0,Z50"},
            "2",
            0,
            {101070}},
        ActionCase{"Step runs the approach and stops at the touch",
                   "CIRCLE",
                   editCode::kStep,
                   {},
                   {"QP", "~[AM X20,Y0,Z5 | WM XI0]"},
                   "3",
                   0,
                   {}},
        ActionCase{"Step runs the touch and the hidden retract up to the next approach",
                   "CIRCLE",
                   editCode::kStep,
                   [](MotionListEditorTest& t) { t.Edit(editCode::kStep); },
                   {"QP", "~[VT 10,0,0,1,0,0,NV]", "AM X20,Y20,Z5"},
                   "5",
                   1,
                   {}},
        ActionCase{"Step over a point when all are taken says so and stays",
                   "POINT",
                   editCode::kStep,
                   [](MotionListEditorTest& t) {
                       // The first Step leaves the list on the touch; setting one taken point
                       // fills what POINT needs, so the measured Step refuses with 113095 and
                       // posts nothing.
                       t.Edit(editCode::kStep);
                       t.agent->SetPointsTaken(1);
                   },
                   {},
                   "3",
                   1,
                   {113095}},
        ActionCase{"Step on a failing touch shows the error and stays on it",
                   "CIRCLE",
                   editCode::kStep,
                   [](MotionListEditorTest& t) {
                       // The failure is queued after the first Step, so only the measured Step's
                       // touch fails; stepping, unlike Play, posts no back-out and stays on key 3.
                       t.Edit(editCode::kStep);
                       t.FailTouch(-70);
                   },
                   {"QP", "~[VT 10,0,0,1,0,0,NV]"},
                   "3",
                   0,
                   {101070}},
        ActionCase{"Step back from the second approach undoes the first touch",
                   "CIRCLE",
                   editCode::kStepBack,
                   [](MotionListEditorTest& t) {
                       // Two Steps leave the list on key 5 with one point; going back posts "PR",
                       // the retreat, "UM INTERNAL" and home, returning to key 3 with no points.
                       t.Edit(editCode::kStep);
                       t.Edit(editCode::kStep);
                   },
                   {"PR", "AM X15,Y0,Z0", "UM INTERNAL", "AM X0,Y0,Z50"},
                   "3",
                   0,
                   {}},
        ActionCase{"Step back from the end walks past the build to the last touch",
                   "CIRCLE",
                   editCode::kStepBack,
                   [](MotionListEditorTest& t) { t.Edit(editCode::kPlay); },
                   {"PR", "AM X0,Y15,Z0", "UM INTERNAL", "AM X0,Y0,Z50"},
                   "6",
                   1,
                   {}},
        ActionCase{
            "Step back on the first line has nothing to go back to", "CIRCLE", editCode::kStepBack, {}, {}, "2", 0, {}},
        ActionCase{"Restart posts the set-up again",
                   "CIRCLE",
                   editCode::kRestart,
                   [](MotionListEditorTest& t) { t.Edit(editCode::kStep); },
                   {"CB INTERNAL", "QP"},
                   "2",
                   0,
                   {}},
        ActionCase{"Pause alone does nothing", "CIRCLE", editCode::kPause, {}, {}, "2", 0, {}}));

// ---------------------------------------------------------------- edge cases of running

TEST_F(MotionListEditorTest, PlayOnAListOfOnlyItsEndSetsTheEndAndGivesTheWindowBack) {
    // No records are added and the list is not put online, so it holds only END.
    ASSERT_TRUE(Start("CIRCLE"));
    agent->MELoadCommandList();
    Engine().List().StartList();
    Window().calls.clear();
    host->posts.clear();
    Edit(editCode::kPlay);
    EXPECT_TRUE(host->posts.empty());
    // Pointer 13 and the disabled window bracket setting END, then pointer 0 is restored last.
    EXPECT_EQ(Window().calls, (std::vector<std::string>{"MousePointer(13)", "DisableAll(True)", "MESetCurrent(END)",
                                                        "DisableAll(False)", "MousePointer(0)"}));
}

TEST_F(MotionListEditorTest, PlayingAfterABackOutRunsTheApproachAgain) {
    StartList();
    // The queued failure is used up by this first Play; the second Play below takes both points,
    // so it does not fail again.
    FailTouch(-91);
    Edit(editCode::kPlay);
    ASSERT_EQ(Current(), "2");
    // The back-out moves the record cursor as well as the window, so the next Play starts from the
    // approach.
    EXPECT_EQ(CursorKey(), "2");
    host->posts.clear();
    Edit(editCode::kPlay);
    EXPECT_EQ(host->posts.front(), "QP");
    EXPECT_EQ(host->posts[1], "~[AM X20,Y0,Z5 | WM XI0]");
    EXPECT_EQ(Current(), "END");
    EXPECT_EQ(agent->PointsTaken(), 2);
}

TEST_F(MotionListEditorTest, PausingStopsAtTheNextMotionLineAfterTheHiddenOnes) {
    StartList();
    Edit(editCode::kStep);  // on the first touch
    host->posts.clear();
    // Pause arrives through MESetCommand while the touch is answered, so the running touch still
    // completes.
    host->Queue("VT 10", Reply{{}, [this] { agent->MESetCommand("Pause"); }, true});
    Edit(editCode::kPlay);
    // The touch finishes, the hidden retract runs, the list stands at the next approach.
    EXPECT_EQ(host->posts, (std::vector<std::string>{"QP", "~[VT 10,0,0,1,0,0,NV]", "AM X20,Y20,Z5"}));
    EXPECT_EQ(Current(), "5");
    EXPECT_EQ(agent->PointsTaken(), 1);
}

TEST_F(MotionListEditorTest, StopDuringPlayAbortsTheRunningCommandAndPostsNothingMore) {
    StartList();
    // Only the touch post is intercepted; any other post returns false and goes through as usual.
    host->interceptPost = [this](const std::string& post) {
        if (post != "~[VT 10,0,0,1,0,0,NV]") return false;
        // Queued on the message loop, not clicked inside the callback, so Stop arrives while the
        // touch is still running.
        MessageLoop::Current().Post([this] { Window().MEButtonClick("Stop"); });
        return true;
    };
    Edit(editCode::kPlay);
    // Read after Play, this is the touch's id, and the abort must name exactly that command.
    const int32_t touch = agent->LastCommandId();
    EXPECT_EQ(host->posts.back(), "~[VT 10,0,0,1,0,0,NV]");
    EXPECT_EQ(host->aborts, std::vector<int32_t>{touch});
    EXPECT_EQ(Current(), "3");
    EXPECT_EQ(agent->PointsTaken(), 0);  // the stopped touch took nothing
    // Stopping hands the window back enabled.
    EXPECT_TRUE(Called("DisableAll(False)"));
}

// The host or the operator leaves while a hidden move runs.
void LeaveDuringTheRetract(FakeHost& host, const std::function<void()>& leave) {
    // The same interception as the Stop test, but on the hidden retract under key 4.
    host.interceptPost = [leave](const std::string& post) {
        if (post != "~[AM X20,Y20,Z5 | WM XI0]") return false;
        MessageLoop::Current().Post(leave);
        return true;
    };
}

TEST_F(MotionListEditorTest, CancelDuringPlayAbortsTheRunningCommandAndPostsNothingMore) {
    StartList();
    LeaveDuringTheRetract(*host, [this] { agent->SetCancel(true); });
    Edit(editCode::kPlay);
    EXPECT_EQ(host->posts.back(), "~[AM X20,Y20,Z5 | WM XI0]");
    // The retract running when Cancel arrives is the command aborted.
    EXPECT_EQ(host->aborts, std::vector<int32_t>{agent->LastCommandId()});
    EXPECT_TRUE(agent->Cancel());
}

TEST_F(MotionListEditorTest, TerminateDuringPlayEndsItWithoutAnotherCall) {
    StartList();
    // Held before Play so its log can still be read after Terminate.
    const auto window = windows.front();
    LeaveDuringTheRetract(*host, [this] { agent->Terminate(); });
    Edit(editCode::kPlay);
    EXPECT_EQ(host->posts.back(), "~[AM X20,Y20,Z5 | WM XI0]");
    EXPECT_TRUE(host->aborts.empty());  // the host has let the agent go
    EXPECT_EQ(window->calls.back(), "Terminate");
}

TEST_F(MotionListEditorTest, StopReselectsTheCurrentLineAndEndsHandControl) {
    StartList();
    // With hand control active, Stop must switch it off as well as abort.
    Window().SetRCUActive(true);
    Edit(editCode::kStop);
    // Stop aborts the last command even though no list action is running.
    EXPECT_EQ(host->aborts, std::vector<int32_t>{agent->LastCommandId()});
    EXPECT_FALSE(Window().RCUActive());
    // Stop re-enables the window and re-selects key 2, the line the list stands on.
    EXPECT_EQ(Window().calls, (std::vector<std::string>{"DisableAll(False)", "MESetCurrent(2)", "MousePointer(0)"}));
}

// ---------------------------------------------------------------- deleting

TEST_F(MotionListEditorTest, DeleteAndUndeleteFollowTheSelection) {
    StartList();
    // Delete and Undelete act on the selected key, not on the current line (key 2).
    Window().selectedKey = "5";
    Edit(editCode::kDelete);
    CommandRecord record;
    FmcOrRaise().ResetCommandList();
    // Stops on key 5, or at the end if it is missing, leaving that record in record.
    while (FmcOrRaise().GetNextRecord(record) && record.key != 5) {
    }
    EXPECT_TRUE(record.flags & kDeleted);
    Window().selectedKey = "5";
    Edit(editCode::kUndelete);
    FmcOrRaise().ResetCommandList();
    while (FmcOrRaise().GetNextRecord(record) && record.key != 5) {
    }
    EXPECT_FALSE(record.flags & kDeleted);
    // Each action marks the item deleted or restored in the window, then restores the pointer.
    EXPECT_EQ(Window().calls, (std::vector<std::string>{"MEDeleteItem(5,True)", "MousePointer(0)",
                                                        "MEDeleteItem(5,False)", "MousePointer(0)"}));
    // The closing line is no command.
    Window().calls.clear();
    Window().selectedKey = "END";
    Edit(editCode::kDelete);
    // Deleting END changes no record and no item; only the pointer call remains.
    EXPECT_EQ(Window().calls, std::vector<std::string>{"MousePointer(0)"});
}

// ---------------------------------------------------------------- recording from the hand control

TEST_F(MotionListEditorTest, ThreeMovesRecordedThenReadyGoBeforeTheSelectedLine) {
    StartList();
    Window().selectedKey = "5";
    // Each "d" answer is followed by a position read, the position becoming one recorded move;
    // 3.25 checks that decimals survive.
    for (double x : {1.0, 2.0, 3.25}) {
        host->Queue("G$", Registers().Answer("d"));
        host->Queue("QP", Registers().Position(x, 10, 20));
    }
    // "R" ends the recording.
    host->Queue("G$", Registers().Answer("R"));
    Edit(editCode::kRecord);
    // The hand-control prompt, using text 113028, is posted before each answer, so there are four
    // prompts for four answers.
    const std::string prompt = "~G$ @DPR@,@" + modStringRes::GetText(113028) + "@";
    EXPECT_EQ(host->posts, (std::vector<std::string>{prompt, "QP", prompt, "QP", prompt, "QP", prompt}));
    std::vector<std::string> texts;
    CommandRecord record;
    FmcOrRaise().ResetCommandList();
    while (FmcOrRaise().GetNextRecord(record)) texts.push_back(record.text);
    // Records 5 to 8 in list order: the three recorded moves, then the line that had key 5, so the
    // moves went in before the selection.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 4, texts.begin() + 8),
              (std::vector<std::string>{"AM X1,Y10,Z20", "AM X2,Y10,Z20", "AM X3.25,Y10,Z20", "AM X0,Y20,Z5"}));
    EXPECT_EQ(Window().MEInsertKey(), "5");
    EXPECT_FALSE(Window().RCUActive());
    // Ending with Ready aborts the prompt still open: one abort.
    EXPECT_EQ(host->aborts.size(), 1u);  // Ready stops: the finished prompt is aborted harmlessly
    // Recording does not move the current line off key 2.
    EXPECT_EQ(Current(), "2");
}

TEST_F(MotionListEditorTest, RecordingAtTheEndGoesBeforeTheSolveLinesAndRunsNext) {
    const ListLine teachList[] = {{kExecutable, "CB INTERNAL"}, {kExecutable | kSolveMarker, "BC INTERNAL"}};
    StartList("CIRCLE", teachList);
    // With no listed lines the start stops at the solve marker, so the list stands on END.
    ASSERT_EQ(Current(), "END");
    // An upper-case "D" records as well.
    host->Queue("G$", Registers().Answer("D"));
    host->Queue("QP", Registers().Position(5, 6, 7));
    host->Queue("G$", Registers().Answer("D"));
    host->Queue("QP", Registers().Position(8, 9, 10));
    host->Queue("G$", Registers().Answer("R"));
    Edit(editCode::kRecord);
    // The first recorded line runs next; the second follows it.
    EXPECT_EQ(Current(), "3");
    EXPECT_EQ(CursorKey(), "3");
    host->posts.clear();
    Edit(editCode::kPlay);
    // Play then runs both recorded moves, each with its "QP", and the build.
    EXPECT_EQ(host->posts, (std::vector<std::string>{"QP", "~[AM X5,Y6,Z7 | WM XI0]", "QP", "~[AM X8,Y9,Z10 | WM XI0]",
                                                     "~[BC INTERNAL | WM XI0]"}));
}

struct ProbedCase {
    const char* description;
    const char* command;
    // Passed to SetProbeComp before recording.
    bool probeComp;
    // Passed to SetProbeCompTypeText; together with probeComp and the feature, it decides which
    // line is recorded.
    const char* compType;
    // Compared without the first two posts and the final Ready prompt.
    std::vector<std::string> posts;  // after the prompt and "PB"
    // The inserted record as "text flags".
    const char* recorded;            // empty: nothing recorded
};

void PrintTo(const ProbedCase& row, std::ostream* out) { *out << row.description; }

class ProbedPointTable : public MotionListEditorTest, public ::testing::WithParamInterface<ProbedCase> {};

TEST_P(ProbedPointTable, APointProbedAtTheMachineIsRecordedAsItsTouch) {
    const ProbedCase& row = GetParam();
    StartList(row.command);
    agent->SetProbeComp(row.probeComp);
    agent->SetProbeCompTypeText(row.compType);
    agent->SetActivePlaneText("XY");
    Window().selectedKey = "5";
    // "P" asks the machine for a probed point: "PB" follows, then "RE".
    host->Queue("G$", Registers().Answer("P"));
    Registers touched;
    // s7 of 2 on "PB" counts as a touch; 1, in the test further down, does not.
    touched.s7 = 2;
    host->Queue("PB", touched);
    host->Queue("RE", Registers().Triple(2, 3, -4, 7.5));
    host->Queue("G$", Registers().Answer("R"));
    Edit(editCode::kRecord);
    // Drops the opening prompt and "PB" at the front and the closing prompt at the back.
    std::vector<std::string> posts(host->posts.begin() + 2, host->posts.end() - 1);
    EXPECT_EQ(posts, row.posts);
    std::string inserted;
    CommandRecord record;
    FmcOrRaise().ResetCommandList();
    // Keeps the last record flagged kInserted; stays empty when nothing was inserted.
    while (FmcOrRaise().GetNextRecord(record))
        if (record.flags & kInserted) inserted = record.text + " " + std::to_string(record.flags);
    EXPECT_EQ(inserted, row.recorded);
}

// The recorded position is X3,Y-4,Z7.5 in each row. For radial points the direction comes from X
// and Y in the XY plane: (3,-4) has length 5, so RNPR gives 0.6,-0.8,0 and RPR reverses it to
// -0.6,0.8,0. A compensation type with no axis ("INT" on POINT) beeps with "BZ 3,5" and inserts
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ProbedPointTable,
    ::testing::Values(
        ProbedCase{
            "a circle's point is searched for", "CIRCLE", true, "INT", {"RE", "PO D"}, "SU INTERNAL,X3,Y-4,Z7.5 75"},
        ProbedCase{"a point without compensation is searched for",
                   "POINT",
                   false,
                   "0,0,NPR",
                   {"RE", "PO D"},
                   "SU INTERNAL,X3,Y-4,Z7.5 75"},
        ProbedCase{"a compensated point touches along its axis",
                   "POINT",
                   true,
                   "0,0,npr",
                   {"RE", "PO D"},
                   "VT 3,-4,7.5,0,0,1,CV 75"},
        ProbedCase{"a compensation without an axis records nothing and beeps",
                   "POINT",
                   true,
                   "INT",
                   {"RE", "BZ 3,5", "PO D"},
                   ""},
        ProbedCase{"a radial point touches along its radius in the plane",
                   "RADIALPOINT",
                   true,
                   "RNPR",
                   {"RE", "PO D"},
                   "VT 3,-4,7.5,0.6,-0.8,0,CV 75"},
        ProbedCase{"inwards for RPR", "RADIALPOINT", true, "RPR", {"RE", "PO D"}, "VT 3,-4,7.5,-0.6,0.8,0,CV 75"}));

TEST_F(MotionListEditorTest, AProbeButtonWithoutATouchBeepsAndRecordsNothing) {
    StartList();
    host->Queue("G$", Registers().Answer("P"));
    Registers moved;
    // s7 of 1: the button was pressed without a touch.
    moved.s7 = 1;
    host->Queue("PB", moved);
    host->Queue("G$", Registers().Answer("x"));
    // Taken before recording, so any inserted record would show as a larger count.
    const int32_t before = FmcOrRaise().RecordCount();
    Edit(editCode::kRecord);
    // posts[0] is the prompt; the beep follows "PB" directly, with no "RE".
    EXPECT_EQ(host->posts[1], "PB");
    EXPECT_EQ(host->posts[2], "BZ 3,5");
    EXPECT_EQ(FmcOrRaise().RecordCount(), before);
}

TEST_F(MotionListEditorTest, StopOrCancelDuringTheRecordingPromptAbortsIt) {
    StartList();
    // Stop is clicked from inside the prompt's reply, while the prompt is still the running
    // command.
    host->Queue("G$", Reply{{}, [this] { Window().MEButtonClick("Stop"); }});
    Edit(editCode::kRecord);
    EXPECT_EQ(host->aborts, std::vector<int32_t>{agent->LastCommandId()});
    EXPECT_FALSE(Window().RCUActive());
    EXPECT_TRUE(Called("DisableAll(False)"));

    // Only the abort log is cleared; the second recording's Cancel must also abort its own prompt.
    host->aborts.clear();
    host->Queue("G$", Reply{{}, [this] { agent->SetCancel(true); }});
    Edit(editCode::kRecord);
    EXPECT_EQ(host->aborts, std::vector<int32_t>{agent->LastCommandId()});
    EXPECT_TRUE(agent->Cancel());
}

// ---------------------------------------------------------------- inserting through the DCC dialog

class FakeDccDialog : public DccDialog {
public:
    bool Initialize(Measure&, bool touch, bool large) override {
        // Logs whether the editor asked for touch or large form; "Initialize " with nothing after
        // means neither.
        calls.push_back(std::string("Initialize ") + (touch ? "touch " : "") + (large ? "large" : ""));
        // false makes the editor report that the dialog could not start.
        return starts;
    }
    std::string InsertKey() const override { return insertKey; }
    void SetInsertKey(const std::string& key) override { insertKey = key; }
    void SetProbeComp(const std::string& form) override { calls.push_back("ProbeComp " + form); }
    void ShowModal() override {
        calls.push_back("ShowModal");
        // Runs while the dialog counts as open, so tests can act from inside ShowModal.
        if (onShow) onShow();
    }
    void ShowSelf() override {}
    void Terminate() override { calls.push_back("Terminate"); }

    bool starts = true;
    std::string insertKey;
    std::vector<std::string> calls;
    std::function<void()> onShow;
};

class InsertTest : public MotionListEditorTest {
protected:
    // Resets the factory, so this fixture's fake is not handed out once the test is over.
    ~InsertTest() override { SetDccDialogFactory(nullptr); }
    // The factory returns this one object each time, so calls accumulate across Inserts unless
    // cleared.
    std::shared_ptr<FakeDccDialog> dialog = std::make_shared<FakeDccDialog>();
    void Install() {
        SetDccDialogFactory([this] { return dialog; });
    }
};

TEST_F(InsertTest, ADialogThatCannotStartIsReported) {
    StartList();
    // With no factory, Insert must report the failure just as a dialog that does not start does.
    Edit(editCode::kInsert);  // no dialog installed
    dialog->starts = false;
    Install();
    Edit(editCode::kInsert);
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const ShownMessage& shown : messages.shown) {
        EXPECT_EQ(shown.text, modStringRes::GetText(113023));
        EXPECT_EQ(shown.style, msgbox::kCritical);
    }
    // Neither failed attempt leaves a dialog with the agent.
    EXPECT_EQ(agent->DCCDialog(), nullptr);
}

TEST_F(InsertTest, TheInsertKeyFollowsTheSelection) {
    struct Row {
        const char* selected;  // empty: nothing selected, the current line is
        const char* insertKey;
    };
    const ListLine teachList[] = {{kExecutable, "CB INTERNAL"},
                                  {kMove, "AM X1,Y1,Z1"},
                                  {kMove, "AM X2,Y2,Z2"},
                                  {kExecutable | kSolveMarker, "BC INTERNAL"}};
    StartList("CIRCLE", teachList);
    Install();
    // With nothing selected the current line (key 2) is used; a listed line gives its own key; END
    // gives 4, the solve marker's key, so inserts go before the solving lines.
    for (const Row& row : {Row{"", "2"}, Row{"3", "3"}, Row{"END", "4"}}) {
        SCOPED_TRACE(row.selected);
        Window().selectedKey = row.selected;
        // The agent holds the dialog only while it is shown; afterwards it is null again.
        dialog->onShow = [this] { EXPECT_EQ(agent->DCCDialog(), dialog); };
        Edit(editCode::kInsert);
        EXPECT_EQ(dialog->insertKey, row.insertKey);
        // The window's insert key is the selection, or "2" from the current line when nothing is
        // selected.
        EXPECT_EQ(Window().MEInsertKey(), row.selected[0] ? row.selected : "2");
        EXPECT_EQ(dialog->calls, (std::vector<std::string>{"Initialize ", "ShowModal", "Terminate"}));
        EXPECT_EQ(agent->DCCDialog(), nullptr);
        // Cleared because the same fake is reused by the next row.
        dialog->calls.clear();
    }
}

// "END" in a list without solving lines gives the dialog no key: what it inserts goes at the end.
TEST_F(InsertTest, AtTheEndOfAListWithoutSolvingLinesTheDialogInsertsAtTheEnd) {
    const ListLine moves[] = {{kExecutable, "CB INTERNAL"}, {kMove, "AM X1,Y1,Z1"}};
    StartList("CIRCLE", moves);
    Install();
    Window().selectedKey = "END";
    // The dialog inserts through the agent using whatever key the editor gave it.
    dialog->onShow = [this] { agent->InternalInsertCommand(dialog->insertKey, "AM X5,Y5,Z5", 11); };
    Edit(editCode::kInsert);
    EXPECT_EQ(dialog->insertKey, "");
    CommandRecord last;
    FmcOrRaise().ResetCommandList();
    for (CommandRecord record; FmcOrRaise().GetNextRecord(record);) last = record;
    EXPECT_EQ(last.text, "AM X5,Y5,Z5");
    // The flags are stored as passed, with nothing added.
    EXPECT_EQ(last.flags, 11);
    EXPECT_EQ(Window().items.back().key, "END");
    // In the window the new line sits just before the closing END item.
    EXPECT_EQ(Window().items[Window().items.size() - 2].text, "AM X5,Y5,Z5");
}

TEST_F(InsertTest, ATaughtCompensatedPointHandsItsCompensationToTheDialog) {
    StartList("POINT");
    Install();
    // With process 1 and compensation on, the compensation form is handed to the dialog between
    // Initialize and ShowModal.
    agent->SetProcess(1);
    agent->SetProbeComp(true);
    agent->SetProbeCompTypeText("0,0,NPR");
    Edit(editCode::kInsert);
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"Initialize ", "ProbeComp 0,0,NPR", "ShowModal", "Terminate"}));
}

TEST_F(InsertTest, TerminatingWhileTheDialogIsOpenLeavesItToTheAgent) {
    StartList();
    Install();
    // Terminate is called while ShowModal is still running.
    dialog->onShow = [this] { agent->Terminate(); };
    Edit(editCode::kInsert);
    // The agent's Terminate closed it once; the action does not again.
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"Initialize ", "ShowModal", "Terminate"}));
}

}  // namespace
}  // namespace quillmet::testing
