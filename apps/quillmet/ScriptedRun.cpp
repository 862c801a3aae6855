// ScriptedRun: the runner, the grace after the last line, and the run's end.
#include "apps/quillmet/ScriptedRun.h"

#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"

namespace quillmet::app {

// m_script is declared before m_runner, so it is already filled when the runner is built from it.
ScriptedRun::ScriptedRun(OperatorScript script, MachineOperator& machine, std::chrono::milliseconds timeout,
                         std::function<bool()> agentCompleted, std::function<void()> stopAgent)
    : m_script(std::move(script)),
      m_timeout(timeout),
      m_agentCompleted(std::move(agentCompleted)),
      m_stopAgent(std::move(stopAgent)),
      m_runner(m_script, machine, timeout) {
    // A failure the runner finds ends the run with the runner's own message.
    m_runner.OnFailure([this](const std::string& why) { End(why); });
    // Once the script is done, the agent has the time-out to complete.
    m_grace.SetInterval(static_cast<int32_t>(m_timeout.count()));
    m_grace.OnTimer([this] {
        // The grace fires once: disabled before GraceOver, so an agent that completed in time is
        // not checked again.
        m_grace.SetEnabled(false);
        GraceOver();
    });
    // The grace only starts once the runner has played every line.
    m_runner.OnFinished([this] { m_grace.SetEnabled(true); });
}

void ScriptedRun::Start() { m_runner.Start(); }

void ScriptedRun::GraceOver() {
    if (m_agentCompleted()) return;
    std::string why =
        "the script has ended but the agent did not complete within " + std::to_string(m_timeout.count()) + " ms";
    // The open modal window and its lblMsg caption tell what the agent was waiting on.
    if (const ui::Form* modal = ui::Forms::TopModal()) {
        why += "; " + modal->Name() + " is open";
        if (const auto* message = dynamic_cast<const ui::Label*>(modal->Find("lblMsg")))
            why += " saying '" + message->Caption() + "'";
    }
    End(why);
}

void ScriptedRun::End(const std::string& why) {
    // Only the first reason counts; later failures or a late grace do nothing.
    if (m_ended) return;
    m_ended = true;
    m_why = why;
    m_grace.SetEnabled(false);
    // The agent's waits end on its terminated flag; a message nobody answers goes too.
    m_stopAgent();
    while (ui::Form* modal = ui::Forms::TopModal()) modal->Unload();
    if (m_onEnded) m_onEnded(m_why);
}

void ScriptedRun::FailCurrentLine(const std::string& why) {
    // Once every line has played there is no current line to name, and indexing Lines() would run
    // past its end.
    if (m_runner.Finished()) return End(why);
    const ScriptLine& line = m_script.Lines()[m_runner.LinesDone()];
    End(m_script.Where(line) + ": " + line.text + ": " + why);
}

std::string ScriptedRun::Error() const {
    if (m_ended) return m_why;
    // Not ended but unfinished means the agent completed first; the first line not yet played is
    // named.
    if (!m_runner.Finished())
        return m_script.Where(m_script.Lines()[m_runner.LinesDone()]) + ": the agent completed before this line";
    return {};
}

}  // namespace quillmet::app
