// The motion list as every run needs it: generating it (and its failures), loading it into the
// window, the pending toolbar action, inserting records, target moves, the leading commands, and
// the position-teach prompt.
#include <gtest/gtest.h>

#include "components/calc/Calvex.h"
#include "engine/MotionList.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/Locale.h"
#include "support/modStringRes.h"
#include "tests/engine/EngineFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet::testing {
namespace {

using namespace recordFlag;

class MotionListTest : public EngineFixture {
protected:
    // The engine's list, used by the tests that drive MotionList directly.
    MotionList& List() { return Engine().List(); }
    // Appends a record and returns its key as the window knows it.
    std::string Add(int32_t flags, const std::string& text) {
        // AppendRecord returns 0 on failure, which fails the test but still returns "0".
        int32_t key = FmcOrRaise().AppendRecord(flags, text);
        EXPECT_NE(key, 0) << text;
        return std::to_string(key);
    }
    std::vector<std::string> ItemKeys() const {
        std::vector<std::string> keys;
        // Keys in window order, END included.
        for (const auto& item : windows.front()->items) keys.push_back(item.key);
        return keys;
    }
};

TEST_F(MotionListTest, LoadingFillsTheWindowFromTheRecords) {
    ASSERT_TRUE(Start("CIRCLE"));
    Add(kExecutable, "CB INTERNAL");
    // Hidden lines (no kListed) such as "CB INTERNAL" get no item; listed, deleted and touch lines
    // do.
    const std::string move = Add(kExecutable | kListed, "AM X1,Y2,Z3");
    const std::string dropped = Add(kExecutable | kDeleted, "G$ @DPR@,@gone@");
    const std::string touch = Add(kExecutable | kListed | kTakesPoint, "VT 10,20,0,0,0,1,NV");
    const std::string solve = Add(kExecutable | kSolveMarker, "BC INTERNAL");
    Window().calls.clear();
    agent->MELoadCommandList();
    // A deleted record still appears, marked DELETED; the closing item uses text 113029; the
    // column is fitted last, to the longest text.
    EXPECT_EQ(Window().calls, (std::vector<std::string>{"MEClearList", "MEAddItem(" + move + ",AM X1,Y2,Z3)",
                                                        "MEAddItem(" + dropped + ",G$ @DPR@,@gone@,DELETED)",
                                                        "MEAddItem(" + touch + ",VT 10,20,0,0,0,1,NV)",
                                                        "MEAddItem(END," + modStringRes::GetText(113029) + ",END)",
                                                        "FitCommandColumn(VT 10,20,0,0,0,1,NV)"}));
    // The solve marker is remembered by key although it gets no item.
    EXPECT_EQ(Window().MESolveKey(), solve);
    // Counts the three items added from records, not the END item.
    EXPECT_EQ(agent->ListCount(), 3);
    // "VT 10,20,0,0,0,1,NV" has 19 characters, against 15 for the deleted prompt and 11 for the
    // move.
    EXPECT_EQ(agent->LongestCommand(), "VT 10,20,0,0,0,1,NV");
    // The records are rewound for the list to start from the top.
    CommandRecord first;
    ASSERT_TRUE(FmcOrRaise().GetNextRecord(first));
    EXPECT_EQ(first.text, "CB INTERNAL");
}

TEST_F(MotionListTest, AnEmptyListShowsOnlyItsEnd) {
    ASSERT_TRUE(Start("CIRCLE"));
    agent->MELoadCommandList();
    EXPECT_EQ(ItemKeys(), std::vector<std::string>{"END"});
    EXPECT_EQ(agent->ListCount(), 0);
    // With no records, "END" is reported as the longest.
    EXPECT_EQ(agent->LongestCommand(), "END");
}

struct KeyCase {
    // Text passed to MESetCommand.
    const char* key;
    // The expected pending edit; 0 means the key is not recognised.
    int32_t code;
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << "key '" << row.key << "'"; }

class EditKeyTest : public MotionListTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeyTest, AToolbarKeyBecomesThePendingEdit) {
    ASSERT_TRUE(Start("CIRCLE"));
    // Seeded with 7 so that a key that changes nothing is visible as 7 still pending.
    agent->SetPendingEdit(7);  // unknown keys leave what is pending
    agent->MESetCommand(GetParam().key);
    EXPECT_EQ(agent->PendingEdit(), GetParam().code == 0 ? 7 : GetParam().code);
}

// Keys match regardless of case and "START" is taken as Play; "Step Back" with a space is not
// recognised. Known keys map to single bits from 1 to 512.
INSTANTIATE_TEST_SUITE_P(Table, EditKeyTest,
                         ::testing::Values(KeyCase{"Play", 1}, KeyCase{"START", 1}, KeyCase{"pause", 2},
                                           KeyCase{"Step", 4}, KeyCase{"Restart", 8}, KeyCase{"Delete", 16},
                                           KeyCase{"UnDelete", 32}, KeyCase{"StepBack", 64}, KeyCase{"Record", 128},
                                           KeyCase{"Insert", 256}, KeyCase{"Stop", 512}, KeyCase{"Step Back", 0},
                                           KeyCase{"", 0}, KeyCase{"END", 0}));

TEST_F(MotionListTest, AnInsertedCommandGoesBeforeItsKeyInTheRecordsAndTheList) {
    ASSERT_TRUE(Start("CIRCLE"));
    const std::string first = Add(kExecutable | kListed, "AM X1,Y1,Z1");
    const std::string second = Add(kExecutable | kListed, "AM X2,Y2,Z2");
    agent->MELoadCommandList();
    Window().SetMEInsertKey(second);
    // Inserted before the second record, in both the records and the window, while taking the next
    // free key: second plus one.
    agent->InternalInsertCommand(second, "AM X10,Y20,Z30.125", 11);
    CommandRecord record;
    std::vector<std::string> texts;
    FmcOrRaise().ResetCommandList();
    while (FmcOrRaise().GetNextRecord(record)) texts.push_back(record.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"AM X1,Y1,Z1", "AM X10,Y20,Z30.125", "AM X2,Y2,Z2"}));
    const std::string inserted = std::to_string(std::stoi(second) + 1);
    EXPECT_EQ(ItemKeys(), (std::vector<std::string>{first, inserted, second, "END"}));
    // At 18 characters the new text is longer than the others, so the column is fitted again.
    EXPECT_EQ(agent->LongestCommand(), "AM X10,Y20,Z30.125");
    EXPECT_EQ(Window().calls.back(), "FitCommandColumn(AM X10,Y20,Z30.125)");
}

TEST_F(MotionListTest, ACommandInsertedBeforeTheCurrentOneBecomesCurrent) {
    ASSERT_TRUE(Start("CIRCLE"));
    Add(kExecutable | kListed, "AM X1,Y1,Z1");
    const std::string second = Add(kExecutable | kListed, "AM X2,Y2,Z2");
    CommandRecord record;
    FmcOrRaise().ResetCommandList();
    FmcOrRaise().GetNextRecord(record);
    // The record cursor is moved by hand to the second record, the one the insert goes before.
    FmcOrRaise().GetNextRecord(record);  // the list stands on the second record
    Window().MESetCurrent(second);
    Window().SetMEInsertKey(second);
    agent->InternalInsertCommand(second, "AM X5,Y5,Z5", 11);
    // Inserting before the current line makes the new line current, in the window and at the
    // record cursor.
    EXPECT_EQ(Window().calls.back(), "MESetCurrent(" + std::to_string(std::stoi(second) + 1) + ")");
    ASSERT_TRUE(FmcOrRaise().GetCurrentRecord(record));
    EXPECT_EQ(record.text, "AM X5,Y5,Z5");
}

TEST_F(MotionListTest, ACommandInsertedElsewhereLeavesTheCurrentOne) {
    ASSERT_TRUE(Start("CIRCLE"));
    const std::string first = Add(kExecutable | kListed, "AM X1,Y1,Z1");
    const std::string second = Add(kExecutable | kListed, "AM X2,Y2,Z2");
    agent->MELoadCommandList();
    Window().MESetCurrent(second);
    Window().SetMEInsertKey(first);
    Window().calls.clear();
    // Inserted before the first line, so the current line (second) stays.
    agent->InternalInsertCommand(first, "SHORT", 11);
    // Shorter than the longest command: the column stays as it is.
    EXPECT_EQ(Window().calls,
              std::vector<std::string>{"MEAddItem(" + std::to_string(std::stoi(second) + 1) + ",SHORT)"});
}

// Without a key the line goes at the end of the records and, with "END" the insert key, of the
// list before its closing item; a key that is no number is the caller's error and inserts nothing.
TEST_F(MotionListTest, ACommandWithoutAKeyGoesAtTheEnd) {
    ASSERT_TRUE(Start("CIRCLE"));
    const std::string first = Add(kExecutable | kListed, "AM X1,Y1,Z1");
    agent->MELoadCommandList();
    Window().SetMEInsertKey("END");
    // An empty key appends to the records, and with "END" as the insert key the item goes before
    // the closing END.
    agent->InternalInsertCommand("", "AM X2,Y2,Z2", 11);
    CommandRecord record;
    std::vector<std::string> texts;
    FmcOrRaise().ResetCommandList();
    while (FmcOrRaise().GetNextRecord(record)) texts.push_back(record.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"AM X1,Y1,Z1", "AM X2,Y2,Z2"}));
    EXPECT_EQ(ItemKeys(), (std::vector<std::string>{first, std::to_string(std::stoi(first) + 1), "END"}));

    // Error number 13 comes out of the insert, leaving the records and the items as they were.
    EXPECT_EQ(ErrorNumberOf([this] { agent->InternalInsertCommand("first", "AM X3,Y3,Z3", 11); }), 13)
        << "a key that is no number was taken";
    EXPECT_EQ(FmcOrRaise().RecordCount(), 2);
    EXPECT_EQ(ItemKeys().size(), 3u);
}

TEST_F(MotionListTest, AnEmptyCommandOrATerminatedAgentInsertsNothing) {
    ASSERT_TRUE(Start("CIRCLE"));
    const std::string first = Add(kExecutable | kListed, "AM X1,Y1,Z1");
    // An empty command text adds no record.
    agent->InternalInsertCommand(first, "", 11);
    EXPECT_EQ(FmcOrRaise().RecordCount(), 1);
    auto window = windows.front();
    agent->Terminate();
    window->calls.clear();
    // After Terminate the insert reaches no window.
    agent->InternalInsertCommand(first, "AM X0,Y0,Z0", 11);
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(MotionListTest, TheTargetMoveLineUsesTheInvariantNumberForm) {
    ASSERT_TRUE(Start("CIRCLE"));
    const std::string key = Add(kExecutable | kListed, "AM X0,Y0,Z0");
    ASSERT_TRUE(FmcOrRaise().SetRecordTarget(std::stoi(key), 1.5, -0.25, 100));
    // Under German settings, which use a decimal comma, the line still uses a point.
    ScopedLocale german("de-DE");
    // The target (1.5,-0.25,100) is printed without a leading zero and without trailing decimals.
    EXPECT_EQ(List().TargetMoveLine(std::stoi(key)), "AM X1.5,Y-.25,Z100");
}

// ---------------------------------------------------------------- generating the list

// The calculation object with a scripted result for MakeCommandList.
class ScriptedCalvex : public Calvex {
public:
    explicit ScriptedCalvex(int16_t result) : m_result(result) {}
    // Records the requested point count for the test and returns the scripted result.
    int16_t MakeCommandList(int32_t points) override {
        requested = points;
        return m_result;
    }
    int32_t requested = -1;

private:
    int16_t m_result;
};

struct BuildCase {
    const char* description;
    // What MakeCommandList returns.
    int16_t result;
    // Text number shown for the result.
    int32_t text;  // 0: no message
    // Argument formatted into the text, or nullptr for none.
    const char* argument;
};

void PrintTo(const BuildCase& row, std::ostream* out) { *out << row.description; }

class BuildListTest : public MotionListTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildListTest, AFailureIsShownAndCancelsTheFeature) {
    const BuildCase& row = GetParam();
    auto calculation = std::make_shared<ScriptedCalvex>(row.result);
    // While in scope, "Calvex.Calvex" resolves to this scripted object.
    ScopedClassRegistration scripted("Calvex.Calvex", [calculation] { return calculation; });
    ASSERT_TRUE(Start("CIRCLE"));
    agent->SetPointsNeeded(7);
    List().BuildCommandList();
    // The points needed by the feature are what MakeCommandList receives.
    EXPECT_EQ(calculation->requested, 7);
    // Zero and negative results show nothing and leave the feature running.
    if (row.text == 0) {
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(agent->Cancel());
        return;
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string expected =
        row.argument ? modStringRes::GetTextFormatted(row.text, row.argument) : modStringRes::GetText(row.text);
    EXPECT_EQ(messages.shown[0].text, expected);
    // A failure shows a critical OK/Cancel box titled with the window's caption, then cancels the
    // feature.
    EXPECT_EQ(messages.shown[0].style, msgbox::kCritical | msgbox::kOkCancel);
    EXPECT_EQ(messages.shown[0].title, Window().caption);
    EXPECT_TRUE(agent->Cancel());
}

// Results 1 to 4 have their own texts; 5 and 7 share 113113, which carries the result itself.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildListTest,
    ::testing::Values(BuildCase{"success", 0, 0, nullptr}, BuildCase{"negative results are ignored", -2, 0, nullptr},
                      BuildCase{"incomplete nominal", 1, 113025, nullptr},
                      BuildCase{"too few points", 2, 113110, nullptr}, BuildCase{"code 3", 3, 113111, nullptr},
                      BuildCase{"code 4", 4, 113112, nullptr}, BuildCase{"code 5 with its number", 5, 113113, "5"},
                      BuildCase{"code 7 with its number", 7, 113113, "7"}));

// ---------------------------------------------------------------- starting the list

TEST_F(MotionListTest, StartingPostsTheHiddenCommandsUpToTheFirstMotionLine) {
    ASSERT_TRUE(Start("CIRCLE"));
    mlb->onLine = true;
    host->Answer("QP", Registers().Position(4, 5, 6));
    Add(kExecutable, "CB INTERNAL");
    // Deleted hidden lines are skipped.
    Add(kExecutable | kDeleted, "G$ @DPR@,@skipped@");
    Add(kExecutable, "WM XI0");
    const std::string first = Add(kExecutable | kListed, "AM X1,Y1,Z1");
    // Lies after the first listed line, so starting does not post it.
    Add(kExecutable, "NOT YET");
    agent->SetPointsTaken(2);
    List().StartList();
    // Hidden lines run up to the first listed line; online, its arrival is followed by "QP".
    EXPECT_EQ(host->posts, (std::vector<std::string>{"CB INTERNAL", "WM XI0", "QP"}));
    EXPECT_EQ(agent->PointsTaken(), 0);
    // The first listed line becomes current.
    EXPECT_EQ(Window().calls.back(), "MESetCurrent(" + first + ")");
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(FmcOrRaise().GetRecordTarget(std::stoi(first), x, y, z));
    // The answered position (4,5,6) becomes that line's target.
    EXPECT_EQ((std::array<double, 3>{x, y, z}), (std::array<double, 3>{4, 5, 6}));
}

TEST_F(MotionListTest, StartingStopsAtTheSolveMarkerAndOfflineAsksNoPosition) {
    ASSERT_TRUE(Start("CIRCLE"));
    Add(kExecutable, "CB INTERNAL");
    Add(kExecutable | kSolveMarker, "BC INTERNAL");
    Add(kExecutable | kListed, "AM X1,Y1,Z1");
    // Not online, so no "QP" is posted.
    List().StartList();
    EXPECT_EQ(host->posts, std::vector<std::string>{"CB INTERNAL"});
    // The solve marker ends the start, so the listed line after it is not reached and the list
    // stands on END.
    EXPECT_EQ(Window().calls.back(), "MESetCurrent(END)");
}

TEST_F(MotionListTest, RestartingRewindsAndStartsAgainWithTheWindowDisabled) {
    ASSERT_TRUE(Start("CIRCLE"));
    Add(kExecutable, "CB INTERNAL");
    const std::string first = Add(kExecutable | kListed, "AM X1,Y1,Z1");
    List().StartList();
    Window().calls.clear();
    List().RestartList();
    // The first "CB INTERNAL" is from StartList, the second from the restart.
    EXPECT_EQ(host->posts, (std::vector<std::string>{"CB INTERNAL", "CB INTERNAL"}));
    // The window stays disabled, with pointer 11, while the restart runs and the current line is
    // set.
    EXPECT_EQ(Window().calls, (std::vector<std::string>{"DisableAll(True)", "MousePointer(11)",
                                                        "MESetCurrent(" + first + ")", "DisableAll(False)"}));
}

// ---------------------------------------------------------------- the position-teach prompt

TEST_F(MotionListTest, TeachingRecordsEachPositionUntilReady) {
    ASSERT_TRUE(Start("CIRCLE"));
    // "d" and "P" each read a position and record it; "r" ends the prompt.
    host->Queue("G$", Registers().Answer("d"));
    host->Queue("QP", Registers().Position(1, 2, 3));
    host->Queue("G$", Registers().Answer("P"));
    host->Queue("QP", Registers().Position(-4.00004, 0, 0.5));
    host->Queue("G$", Registers().Answer("r"));
    Guarded([this] { List().TeachPositions(); });
    // The teach prompt uses text 113027 and is posted before every answer.
    const std::string prompt = "~G$ @DPR@,@" + modStringRes::GetText(113027) + "@";
    EXPECT_EQ(host->posts, (std::vector<std::string>{prompt, "QP", prompt, "QP", prompt}));
    // -4.00004 is recorded as X-4, while 0.5 keeps its leading zero, unlike TargetMoveLine.
    EXPECT_EQ(host->instructions, (std::vector<std::string>{"2|AM X1,Y2,Z3", "2|AM X-4,Y0,Z0.5"}));
    // Ending the prompt with ready sets Advance.
    EXPECT_TRUE(agent->Advance());
}

TEST_F(MotionListTest, LeavingTheTeachPromptAbortsIt) {
    ASSERT_TRUE(Start("CIRCLE"));
    // Going back while the prompt runs aborts it, sets bAck and records nothing.
    host->Queue("G$", Reply{{}, Back()});
    Guarded([this] { List().TeachPositions(); });
    EXPECT_EQ(host->aborts, std::vector<int32_t>{agent->LastCommandId()});
    EXPECT_TRUE(agent->bAck());
    EXPECT_TRUE(host->instructions.empty());
}

TEST_F(MotionListTest, TeachingRecordsNothingWithNoCode) {
    // With /NOCODE, positions are read but no instructions are written.
    ASSERT_TRUE(Start("CIRCLE /NOCODE"));
    host->Queue("G$", Registers().Answer("D"));
    host->Queue("G$", Registers().Answer("R"));
    Guarded([this] { List().TeachPositions(); });
    EXPECT_EQ(host->posts.size(), 3u);  // the position is still read
    EXPECT_TRUE(host->instructions.empty());
}

}  // namespace
}  // namespace quillmet::testing
