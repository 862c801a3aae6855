// ScriptedRun: an operator script played through the agent's windows and a machine, and how the run
// ends: a line that fails, or an agent that has not completed within the time-out after the last
// line, stops the agent and leaves the reason. The agent may be in this process or across a socket;
// the caller says how to tell that it completed and how to stop it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/loop/Timer.h"
#include "wizard/MachineOperator.h"
#include "wizard/OperatorScript.h"
#include "wizard/ScriptRunner.h"

namespace quillmet::app {

class ScriptedRun {
public:
    ScriptedRun(OperatorScript script, MachineOperator& machine, std::chrono::milliseconds timeout,
                std::function<bool()> agentCompleted, std::function<void()> stopAgent);
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Plays the script on the current loop.
    void Start();
    // Ends the run for the reason given (once): the agent is stopped and a message nobody will answer goes.
    void End(const std::string& why);
    // Ends the run for a reason found with the line now playing, which the message names as the
    // runner's own failures do ("circle.qop:12: touch BORE9: the part has no feature BORE9").
    void FailCurrentLine(const std::string& why);
    bool Ended() const { return m_ended; }
    // Why the run failed, empty when it did not: the reason it ended for, else the line not yet
    // played when the agent completed.
    std::string Error() const;
    // Called once when the run ends for a reason.
    void OnEnded(std::function<void(const std::string& why)> handler) { m_onEnded = std::move(handler); }

private:
    void GraceOver();

    OperatorScript m_script;
    std::chrono::milliseconds m_timeout;
    std::function<bool()> m_agentCompleted;
    std::function<void()> m_stopAgent;
    std::function<void(const std::string&)> m_onEnded;
    ScriptRunner m_runner;
    Timer m_grace;
    bool m_ended = false;
    std::string m_why;
};

}  // namespace quillmet::app
