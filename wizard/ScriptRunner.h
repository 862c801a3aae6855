// ScriptRunner: plays an operator script against the real windows and a machine, on the message
// loop, one line after the other. A window action waits until its control can be used by a person
// and the machine is not busy with a command of its own; a machine action waits for the same and is
// done when the machine has taken it; a check waits until it holds. A line that cannot go on within
// the time-out fails the run, saying which line and why. Every wait is event driven: the runner
// looks again when a window changes, an event is raised or the machine moves on, and uses no CPU in
// between.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/loop/Timer.h"
#include "platform/ui/UiDriver.h"
#include "wizard/MachineOperator.h"
#include "wizard/OperatorScript.h"

namespace quillmet {

class ScriptRunner {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    ScriptRunner(const OperatorScript& script, MachineOperator& machine,
                 std::chrono::milliseconds timeout = kDefaultTimeout);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Begins on the current loop; the loop's waits then run the script.
    void Start();

    bool Finished() const { return m_index >= m_script.Lines().size(); }
    bool Failed() const { return !m_error.empty(); }
    // "circle.qop:12: click cmdNext: FormMeasure.cmdNext is disabled".
    const std::string& Error() const { return m_error; }
    // The number of lines done.
    size_t LinesDone() const { return m_index; }
    // Called once when the run fails, so that the caller can end the agent.
    void OnFailure(std::function<void(const std::string&)> handler) { m_onFailure = std::move(handler); }
    // Called once when the last line is done.
    void OnFinished(std::function<void()> handler) { m_onFinished = std::move(handler); }

private:
    void Poke();
    void Check();
    // Whether the line can be done now; when not, why.
    std::optional<std::string> NotReady(const ScriptLine& line);
    std::optional<std::string> CheckFails(const ScriptLine& line);
    void DoWindowAction(const ScriptLine& line);
    void DoMachineAction(const ScriptLine& line);
    std::string ResolvePath(const std::string& path) const;
    // The loaded control of a path, or nullptr.
    ui::Control* Find(const std::string& path) const;
    std::string CurrentWindowName() const;
    void Fail(const ScriptLine& line, const std::string& message);
    void ArmTimeout();
    // The next line; tells the caller once the script is done.
    void Advance();

    const OperatorScript& m_script;
    MachineOperator& m_machine;
    std::chrono::milliseconds m_timeout;
    ui::UiDriver m_driver;
    size_t m_index = 0;
    bool m_machineActionQueued = false;
    bool m_started = false;
    bool m_checkPosted = false;
    // Why the current line was not ready at the last look, for the time-out's message.
    std::string m_waitingFor;
    std::string m_error;
    std::function<void(const std::string&)> m_onFailure;
    std::function<void()> m_onFinished;
    bool m_finishReported = false;
    quillmet::Timer m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_dirtyListener = 0;
    int m_eventObserver = 0;
    int m_shownObserver = 0;
};

}  // namespace quillmet
