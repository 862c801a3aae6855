// The operator script: every action and check read from its line, clear errors for lines that
// cannot be read, and the runner playing a script against the real wizard: waiting for pages,
// for the machine and for modal windows, and failing with the line and the reason.
#include <gtest/gtest.h>

#include <deque>

#include "agent/ProgramState.h"
#include "platform/ui/Forms.h"
#include "support/RegEntry.h"
#include "support/modMessageBox.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/ScriptRunner.h"

namespace quillmet::testing {
namespace {

using Verb = ScriptLine::Verb;

// Comment lines and blank lines produce no ScriptLine, so 29 source lines give 27 entries. Each
// entry keeps its 1-based source line number. Trailing comments are stripped, and quotes are
// unescaped with "#" kept inside them. "answer d" is upper-cased, and "cancel" reads as
// HostCancel. A numeric choose value is also stored in numbers.
TEST(OperatorScriptParse, ReadsEveryActionAndCheck) {
    const OperatorScript script = OperatorScript::Parse(
        "# a whole-line comment\n"
        "\n"
        "click cmdNext            # a comment after the action\n"
        "select FormMeasure.optMode(1)\n"
        "type txtProcessNeeded 12\n"
        "set txtExtra(2) \"-2.5\"\n"
        "choose cboPrompt 2\n"
        "choose cboPrompt \"Touch the \\\"bore\\\" # not a comment\"\n"
        "drag sldNeeded 7\n"
        "close\n"
        "close frmMessageBox\n"
        "touch BORE1\n"
        "touch TOP at 10, -20.5\n"
        "touch SLOT1 at 1,0,4\n"
        "finish\n"
        "delete\n"
        "record\n"
        "answer d\n"
        "move 10, 20, 30\n"
        "cancel\n"
        "expect page 3\n"
        "expect caption \"Measure Feature Wizard - Circle\"\n"
        "expect caption lblTaken \"3 Points\"\n"
        "expect text txtProcessNeeded 12\n"
        "expect enabled cmdNext\n"
        "expect disabled cmdBack\n"
        "expect visible fraPoints(0)\n"
        "expect hidden cmdDrive\n"
        "expect posted \"QQ $CRI\"\n",
        "all.qop");
    struct Row {
        Verb verb;
        int32_t line;
        const char* path;
        const char* value;
        std::vector<double> numbers;
    };
    // clang-format off
    const Row rows[] = {
        {Verb::Click, 3, "cmdNext", "", {}},
        {Verb::Click, 4, "FormMeasure.optMode(1)", "", {}},
        {Verb::Type, 5, "txtProcessNeeded", "12", {}},
        {Verb::Set, 6, "txtExtra(2)", "-2.5", {}},
        {Verb::Choose, 7, "cboPrompt", "2", {2}},
        {Verb::Choose, 8, "cboPrompt", "Touch the \"bore\" # not a comment", {}},
        {Verb::Drag, 9, "sldNeeded", "", {7}},
        {Verb::Close, 10, "", "", {}},
        {Verb::Close, 11, "frmMessageBox", "", {}},
        {Verb::Touch, 12, "BORE1", "", {}},
        {Verb::Touch, 13, "TOP", "", {10, -20.5}},
        {Verb::Touch, 14, "SLOT1", "", {1, 0, 4}},
        {Verb::Finish, 15, "", "", {}},
        {Verb::Delete, 16, "", "", {}},
        {Verb::Record, 17, "", "", {}},
        {Verb::Answer, 18, "", "D", {}},
        {Verb::Move, 19, "", "", {10, 20, 30}},
        {Verb::HostCancel, 20, "", "", {}},
        {Verb::ExpectPage, 21, "", "", {3}},
        {Verb::ExpectCaption, 22, "", "Measure Feature Wizard - Circle", {}},
        {Verb::ExpectCaption, 23, "lblTaken", "3 Points", {}},
        {Verb::ExpectText, 24, "txtProcessNeeded", "12", {}},
        {Verb::ExpectEnabled, 25, "cmdNext", "", {}},
        {Verb::ExpectDisabled, 26, "cmdBack", "", {}},
        {Verb::ExpectVisible, 27, "fraPoints(0)", "", {}},
        {Verb::ExpectHidden, 28, "cmdDrive", "", {}},
        {Verb::ExpectPosted, 29, "", "QQ $CRI", {}},
    };
    // clang-format on
    ASSERT_EQ(script.Lines().size(), std::size(rows));
    // The rows follow Lines() index for index, so row i describes the i-th parsed entry.
    for (size_t i = 0; i < std::size(rows); ++i) {
        const ScriptLine& line = script.Lines()[i];
        EXPECT_EQ(line.verb, rows[i].verb) << "line " << rows[i].line;
        EXPECT_EQ(line.line, rows[i].line);
        EXPECT_EQ(line.path, rows[i].path) << "line " << rows[i].line;
        EXPECT_EQ(line.value, rows[i].value) << "line " << rows[i].line;
        EXPECT_EQ(line.numbers, rows[i].numbers) << "line " << rows[i].line;
    }
    // The stored text is the action only, without the trailing comment or its padding.
    EXPECT_EQ(script.Lines()[0].text, "click cmdNext");
    EXPECT_EQ(script.Where(script.Lines()[2]), "all.qop:5");
    // Index 9 is "touch BORE1" and index 17 is "cancel": both are machine actions. Index 18,
    // "expect page 3", is a check. Index 5, the quoted choose, is not numeric, while index 4,
    // "choose cboPrompt 2", is.
    EXPECT_TRUE(script.Lines()[0].AtWindow());
    EXPECT_TRUE(script.Lines()[9].AtMachine());
    EXPECT_TRUE(script.Lines()[17].AtMachine());
    EXPECT_TRUE(script.Lines()[18].IsCheck());
    EXPECT_FALSE(script.Lines()[5].valueIsNumber);
    EXPECT_TRUE(script.Lines()[4].valueIsNumber);
}

TEST(OperatorScriptParse, LinesThatCannotBeReadSayWhereAndWhy) {
    struct Row {
        const char* line;
        const char* message;
    };
    // clang-format off
    const Row rows[] = {
        {"jump cmdNext", "t.qop:2: unknown action 'jump'"},
        {"click", "t.qop:2: expected: click PATH [KEY]"},
        {"click tlbMotionEdit Start now", "t.qop:2: expected: click PATH [KEY]"},
        {"expect visible tlbMotionEdit Start", "t.qop:2: expected: expect visible PATH"},
        {"click \"cmdNext\"", "t.qop:2: \"cmdNext\" is a text, not a control's path"},
        {"type txtX", "t.qop:2: expected: type PATH TEXT"},
        {"set txtX \"open", "t.qop:2: a quoted text is not closed"},
        {"drag sldNeeded many", "t.qop:2: the slider's value is not a number: 'many'"},
        {"touch", "t.qop:2: expected: touch FEATURE [at U[, V[, W]]]"},
        {"touch TOP near 1", "t.qop:2: expected 'at' after the feature"},
        {"touch TOP at", "t.qop:2: the touch parameters takes 1 to 3 numbers, not 0"},
        {"touch TOP at 1 2", "t.qop:2: the touch parameters needs commas between its numbers"},
        {"touch TOP at 1,", "t.qop:2: the touch parameters ends with a comma"},
        {"touch TOP at 1,,2", "t.qop:2: a number is missing in the touch parameters"},
        {"touch TOP at 1, 2, 3, 4", "t.qop:2: the touch parameters takes 1 to 3 numbers, not 4"},
        {"answer Q", "t.qop:2: the machine's prompt takes D, P or R"},
        {"move 1, 2", "t.qop:2: the position takes 3 numbers, not 2"},
        {"finish now", "t.qop:2: expected: finish"},
        {"expect", "t.qop:2: expected: expect page|caption|text|enabled|disabled|visible|hidden|posted …"},
        {"expect page", "t.qop:2: expected: expect page N"},
        {"expect page three", "t.qop:2: the page is not a number: 'three'"},
        {"expect colour cmdNext", "t.qop:2: unknown check 'colour'"},
        {"expect posted", "t.qop:2: expected: expect posted \"LINE\""},
        {"choose cboPrompt", "t.qop:2: expected: choose PATH INDEX or choose PATH \"TEXT\""},
        {"close a b", "t.qop:2: expected: close [FORM]"},
        {"cancel now", "t.qop:2: expected: cancel"},
    };
    // clang-format on
    for (const Row& row : rows) {
        try {
            // The valid lines around the bad one show that the error comes from the bad line and
            // not from its neighbours.
            OperatorScript::Parse(std::string("click cmdNext\n") + row.line + "\nclick cmdNext\n", "t.qop");
            ADD_FAILURE() << row.line << ": read without an error";
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), row.message) << row.line;
        }
    }
    // A file that cannot be opened raises the same ScriptError as a line that cannot be read.
    EXPECT_THROW(OperatorScript::Load("/nonexistent/circle.qop"), ScriptError);
}

// A machine whose queue, busy state and posted lines the test sets.
class FakeMachine : public MachineOperator {
public:
    // Logs every action in order, including cancel, which is never queued.
    std::vector<std::string> actions;
    // Holds the actions not yet taken. PendingActions reports its size, and Take removes from the
    // front.
    std::deque<std::string> queue;
    bool busy = false;
    std::vector<std::string> posted;
    // Filled by Subscribe. Changed calls each listener to tell the runner that the queue or the
    // busy state has moved.
    std::vector<std::function<void()>> listeners;

    // The feature "NOWHERE" throws, which lets the runner's failure path be tested. Parameters are
    // truncated to whole numbers, so {120, 5} logs as "touch BORE1 120 5".
    void Touch(const std::string& feature, const std::vector<double>& parameters) override {
        if (feature == "NOWHERE") throw std::invalid_argument("the part has no feature NOWHERE");
        std::string action = "touch " + feature;
        for (double p : parameters) action += " " + std::to_string(static_cast<int>(p));
        Queue(action);
    }
    void Finish() override { Queue("finish"); }
    void DeletePoint() override { Queue("delete"); }
    void RecordMove() override { Queue("record"); }
    void Answer(const std::string& text) override { Queue("answer " + text); }
    void MoveProbe(double, double, double) override { Queue("move"); }
    // Cancel is logged but not queued, so it never counts as a pending action.
    void CancelAtHost() override { actions.push_back("cancel"); }
    size_t PendingActions() const override { return queue.size(); }
    bool Busy() const override { return busy; }
    std::vector<std::string> PostedLines() const override { return posted; }
    void Subscribe(std::function<void()> listener) override { listeners.push_back(std::move(listener)); }

    // The machine takes the next action, as a waiting command does.
    void Take() {
        // Listeners are notified even when the queue is already empty.
        if (!queue.empty()) queue.pop_front();
        Changed();
    }
    void Changed() {
        for (const auto& listener : listeners) listener();
    }

private:
    void Queue(std::string action) {
        actions.push_back(action);
        queue.push_back(std::move(action));
    }
};

class ScriptRunnerTest : public WizardTest {
protected:
    // An engine that shows the mode and the process pages and waits for Next on each, as the real
    // one does, then the measuring page until Next. It also stops when the script has ended, since
    // the test's own wait lies below the engine's.
    void RunThreeSteps() {
        // Advance and Cancel are reset before each page loads, so a Next from the previous page
        // cannot pass the next one at once. m_steps records only the pages left by Next.
        m_engine.mainThread = [this] {
            for (int16_t step : {wizardStep::kMode, wizardStep::kProcess, wizardStep::kMeasure}) {
                Agent().SetAdvance(false);
                Agent().SetCancel(false);
                LoadStep(step);
                m_loop.WaitUntil(
                    [this] { return Agent().Advance() || Agent().Cancel() || Agent().Terminated() || ScriptEnded(); });
                // When the script ends on a page without pressing Next, the engine stops and
                // leaves that page unrecorded.
                if (ScriptEnded() && !Agent().Advance()) break;
                if (Agent().Cancel() || Agent().Terminated()) break;
                m_steps.push_back(step);
            }
            // Lets a test wait until the engine has left its loop.
            m_engineDone = true;
        };
    }
    // Is false before Play has created a runner.
    bool ScriptEnded() const { return m_runner && (m_runner->Finished() || m_runner->Failed()); }
    // Plays the script until it has finished or failed.
    void Play(const std::string& text, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
        // The name "test.qop" is what the failure messages cite.
        m_script = OperatorScript::Parse(text, "test.qop");
        m_runner = std::make_unique<ScriptRunner>(m_script, m_machine, timeout);
        m_runner->OnFinished([this] { ++m_finishes; });
        m_runner->OnFailure([this](const std::string&) {
            ++m_failures;
            // A message nobody answers would hold the engine: it goes, as the headless run ends it.
            if (ui::Form* modal = ui::Forms::TopModal()) modal->Unload();
        });
        m_runner->Start();
        // The wait is capped at 10 s, whatever timeout the runner itself was given.
        m_loop.WaitUntil([this] { return m_runner->Finished() || m_runner->Failed(); },
                         std::chrono::milliseconds(10000));
    }

    FakeMachine m_machine;
    OperatorScript m_script;
    std::unique_ptr<ScriptRunner> m_runner;
    // Lists the steps the engine left through Next, in order.
    std::vector<int16_t> m_steps;
    bool m_engineDone = false;
    int m_failures = 0;
    int m_finishes = 0;
};

TEST_F(ScriptRunnerTest, WindowActionsWaitForTheirPage) {
    m_host->machine["DCCAvailable"] = true;
    RunThreeSteps();
    Start("CIRCLE");
    Play(
        "expect page 0\n"
        "click optMode(1)\n"
        "click cmdNext\n"
        "click optProcess(2)\n"  // on the next page, once it shows
        "expect page 1\n"
        "type txtProcessNeeded 7\n"
        "click cmdNext\n"
        "expect page 3\n"
        "expect caption lblNeeded \"7 Points\"\n"
        "expect caption \"Measure Feature Wizard - Circle\"\n");
    // Only the mode and process steps are recorded. The script ends on the measuring page without
    // Next, so the engine breaks there.
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    EXPECT_TRUE(m_runner->Finished());
    EXPECT_EQ(m_finishes, 1);
    EXPECT_EQ(Agent().Mode(), 1);
    EXPECT_EQ(Agent().Process(), 2);
    EXPECT_EQ(Agent().PointsNeeded(), 7);
    EXPECT_EQ(m_steps, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess}));
}

TEST_F(ScriptRunnerTest, MachineActionsAreDoneWhenTheMachineTakesThem) {
    RunThreeSteps();
    Start("CIRCLE");
    // The machine takes the queued actions a moment later, one per tick, as probing commands do.
    quillmet::Timer taker(m_loop);
    taker.SetInterval(20);
    taker.OnTimer([this] { m_machine.Take(); });
    taker.SetEnabled(true);
    Play(
        "touch BORE1 at 0\n"
        "touch BORE1 at 120, 5\n"
        "expect page 0\n"
        "finish\n");
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    // Every action arrives once and in script order, and the timer has emptied the queue by the
    // end.
    EXPECT_EQ(m_machine.actions, (std::vector<std::string>{"touch BORE1 0", "touch BORE1 120 5", "finish"}));
    EXPECT_TRUE(m_machine.queue.empty());
}

TEST_F(ScriptRunnerTest, ABusyMachineHoldsTheWindowActions) {
    RunThreeSteps();
    Start("CIRCLE");
    // Busy holds the click until the timer clears it. The check in the timer proves Next was not
    // pressed during the 60 ms.
    m_machine.busy = true;
    quillmet::Timer done(m_loop);
    done.SetInterval(60);
    done.OnTimer([this, &done] {
        done.SetEnabled(false);
        EXPECT_FALSE(Agent().Advance()) << "nothing was pressed while the machine worked";
        m_machine.busy = false;
        // Notifying the listeners wakes the runner; clearing the flag alone would not.
        m_machine.Changed();
    });
    done.SetEnabled(true);
    Play("click cmdNext\n");
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    // The runner finishes on the click, and the engine records kMode only afterwards, hence the
    // wait.
    m_loop.WaitUntil([this] { return !m_steps.empty(); }, std::chrono::milliseconds(2000));
    EXPECT_EQ(m_steps, (std::vector<int16_t>{wizardStep::kMode}));
}

TEST_F(ScriptRunnerTest, ChecksAndPostedLines) {
    RunThreeSteps();
    Start("CIRCLE");
    // "expect posted MN" passes because "MN" is one of the lines the machine reports.
    m_machine.posted = {"CB INTERNAL", "MN"};
    Play(
        "expect posted MN\n"
        "expect enabled cmdNext\n"
        "expect disabled cmdBack\n"
        "expect hidden cmdDrive\n"
        "expect visible cboPrompt\n"
        "set cboPrompt \"Probe A\"\n"
        "expect text cboPrompt \"Probe A\"\n");
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    EXPECT_EQ(Agent().Prompt(), "Probe A");
}

// Each row fails within 150 ms. A timeout gives "file:line: text: nothing could be done for 150
// ms: reason". A machine exception, as for NOWHERE, is reported with its own message and without
// the timeout part.
TEST_F(ScriptRunnerTest, FailuresNameTheLineAndTheReason) {
    struct Row {
        const char* script;
        const char* error;
    };
    // clang-format off
    const Row rows[] = {
        {"expect page 0\nclick cmdBack\n",
         "test.qop:2: click cmdBack: nothing could be done for 150 ms: FormMeasure.cmdBack is disabled"},
        {"expect page 1\n", "test.qop:1: expect page 1: nothing could be done for 150 ms: the wizard shows page 0"},
        {"expect posted \"QQ $CRI\"\n",
         "test.qop:1: expect posted \"QQ $CRI\": nothing could be done for 150 ms: 'QQ $CRI' has not been posted"},
        {"click cmdNothing\n", "test.qop:1: click cmdNothing: nothing could be done for 150 ms: FormMeasure.cmdNothing is not loaded"},
        {"expect caption cmdNext Next\n",
         "test.qop:1: expect caption cmdNext Next: nothing could be done for 150 ms: FormMeasure.cmdNext reads '&Next >'"},
        {"touch NOWHERE\n", "test.qop:1: touch NOWHERE: the part has no feature NOWHERE"},
        {"finish\n",
         "test.qop:1: finish: nothing could be done for 150 ms: the machine has not taken the action (no command waits for "
         "the operator)"},
    };
    // clang-format on
    for (const Row& row : rows) {
        RunThreeSteps();
        Start("CIRCLE");
        // Actions queued by earlier rows are dropped, so "finish" finds no command waiting to take
        // it.
        m_machine.queue.clear();
        Play(row.script, std::chrono::milliseconds(150));
        EXPECT_TRUE(m_runner->Failed()) << row.script;
        EXPECT_EQ(m_runner->Error(), row.error);
        EXPECT_EQ(m_failures, 1) << row.script;
        EXPECT_EQ(m_finishes, 0) << row.script;
        m_failures = 0;
        // Each row gets a fresh runner and engine flag, and a new Measure attached to the host in
        // place of the terminated one.
        m_runner.reset();
        m_measure->Terminate();
        m_engineDone = false;
        m_engine.calls.clear();
        m_measure = std::make_shared<Measure>();
        m_host->Attach(m_measure);
    }
}

TEST_F(ScriptRunnerTest, AModalMessageIsAnsweredByTheNextLine) {
    int16_t answer = 0;
    // The engine shows the question after Next. The script then reads the message's label and
    // clicks its button 2, which the engine receives as 7, the value the check below names "No".
    m_engine.mainThread = [this, &answer] {
        LoadStep(wizardStep::kMode);
        m_loop.WaitUntil([this] { return Agent().Advance() || Agent().Terminated() || ScriptEnded(); });
        answer = modMessageBox::ShowMessage("Both offsets are 0. Do you want to continue without offsets?",
                                            msgbox::kQuestion | msgbox::kYesNo, Wizard().Caption());
        m_engineDone = true;
    };
    Start("CIRCLE");
    Play(
        "click cmdNext\n"
        "expect caption frmMessageBox.lblMsg \"Both offsets are 0. Do you want to continue without offsets?\"\n"
        "click frmMessageBox.cmdButton(2)\n");
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    // The engine writes the answer only after the runner has finished, so the test waits for it.
    m_loop.WaitUntil([this] { return m_engineDone; }, std::chrono::milliseconds(2000));
    EXPECT_EQ(answer, 7) << "No";

    // A window action behind an unanswered message fails with what the message says.
    m_engine.mainThread = [this] {
        LoadStep(wizardStep::kMode);
        modMessageBox::ShowMessage("Stop here.", msgbox::kOkOnly, Wizard().Caption());
        m_engineDone = true;
    };
    m_engineDone = false;
    // The previous runner is dropped before Restart so that nothing from it is still attached.
    m_runner.reset();
    Restart();
    Start("CIRCLE");
    Play("click cmdNext\n", std::chrono::milliseconds(150));
    EXPECT_EQ(
        m_runner->Error(),
        "test.qop:1: click cmdNext: nothing could be done for 150 ms: FormMeasure is behind frmMessageBox saying 'Stop "
        "here.'");
    // The OK-only message is still loaded and is unloaded here so the engine can return.
    ui::Forms::UnloadAll();
}

TEST_F(ScriptRunnerTest, ChoosingFromAListReadWhenItDropsDown) {
    {
        // The recent-prompt entries are written in their own block, so the RegEntry object is gone
        // before the wizard starts.
        RegEntry entry;
        entry.CreateKey("Common\\MeasurePrompts");
        entry.SetString("MRU00", "Touch the bore");
        entry.SetString("MRU01", "Clamp the part");
    }
    RunThreeSteps();
    Start("CIRCLE");
    // Index 1 picks the second entry, "Clamp the part", once the list has dropped down. The quoted
    // choose then selects by text.
    Play(
        "choose cboPrompt 1\n"
        "expect text cboPrompt \"Clamp the part\"\n"
        "choose cboPrompt \"Touch the bore\"\n");
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    EXPECT_EQ(Agent().Prompt(), "Touch the bore");
}

TEST_F(ScriptRunnerTest, TheCloseBoxOfTheWizardCancels) {
    RunThreeSteps();
    Start("CIRCLE");
    // A bare "close" targets the wizard itself. Its close box sets Cancel, so the engine stops
    // without recording any step.
    Play("expect page 0\nclose\n");
    ASSERT_FALSE(m_runner->Failed()) << m_runner->Error();
    m_loop.WaitUntil([this] { return m_engineDone; }, std::chrono::milliseconds(2000));
    EXPECT_TRUE(Agent().Cancel());
    EXPECT_TRUE(m_steps.empty());
}

}  // namespace
}  // namespace quillmet::testing
