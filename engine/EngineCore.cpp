// EngineCore: the agent, the window, posting, waiting and messages as the steps use them.
#include "engine/EngineCore.h"

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/VariantArray.h"
#include "platform/loop/MessageLoop.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {

// When no message box function is supplied, the constructor falls back to the program's own
// message box, so m_messageBox is never empty when Message or MessageWithTitle call it.
EngineCore::EngineCore(Measure& agent, MessageBoxFunction messageBox)
    : m_agent(agent), m_messageBox(std::move(messageBox)) {
    if (!m_messageBox) {
        m_messageBox = [](const std::string& text, int16_t style, const std::string& title) {
            return modMessageBox::ShowMessage(text, style, title);
        };
    }
}

std::shared_ptr<WizardWindow> EngineCore::Window() {
    // The window is read from the program state on every call, not cached, so a window replaced or
    // closed since the last call is seen at once.
    auto window = Program().wizardWindow;
    if (!window)
        throw AgentError(vbError::kObjectVariableNotSet, "Quillmet.Measure",
                         "object variable not set: the wizard window");
    return window;
}

FeatureCalculation& EngineCore::FmcOrRaise() {
    // The termination check comes before the agent is asked, so a terminated agent never creates
    // its calculation object again.
    ThrowIfTerminated();
    return m_agent.FmcOrRaise();
}

CoreData& EngineCore::MlbOrRaise() {
    ThrowIfTerminated();
    return m_agent.MlbOrRaise();
}

void EngineCore::ThrowIfTerminated() const {
    // The host has released the agent's objects: nothing may create them again. The run ends
    // quietly through its error path, which says nothing once the agent is terminated.
    if (m_agent.Terminated())
        throw AgentError(vbError::kObjectVariableNotSet, "Quillmet.Measure", "the agent is terminated");
}

void EngineCore::Send(const std::string& line, std::optional<bool> reportErrors) {
    m_agent.InternalSendCommand(Variant(line), reportErrors);
}

void EngineCore::SendUnit(const std::vector<std::string>& lines, std::optional<bool> reportErrors) {
    // Each line becomes one Variant element of a single array, which the agent posts as one unit
    // rather than as separate posts.
    std::vector<Variant> elements(lines.begin(), lines.end());
    m_agent.InternalSendCommand(Variant(VariantArray::FromVector(std::move(elements))), reportErrors);
}

int32_t EngineCore::Status() { return MlbOrRaise().S0(); }

// bAck is used as it stands; either it or OperatorLeft ends what the step was doing.
bool EngineCore::Stopped() const { return m_agent.OperatorLeft() || m_agent.bAck(); }
bool EngineCore::Terminated() const { return m_agent.Terminated(); }

void EngineCore::WaitForOperator() {
    // The page flags are cleared first so that an answer left from an earlier page cannot end this
    // wait at once.
    m_agent.Operator().ClearForPage();
    // The message loop keeps running while it waits, so the window stays responsive; termination
    // also ends the wait.
    MessageLoop::Current().WaitUntil([this] { return m_agent.Terminated() || m_agent.Operator().AnsweredPage(); });
}

void EngineCore::ShowPage(int16_t step) {
    int16_t page = step;  // the window takes the step by reference
    Window()->PageLoad(page);
}

void EngineCore::SetPointer(int16_t value) { Window()->SetMousePointer(value); }

int16_t EngineCore::Message(const std::string& text, int16_t style) {
    // Unlike Window, this does not throw when the window is gone; the title then falls back to the
    // program name.
    auto window = Program().wizardWindow;
    return m_messageBox(text, style, window ? window->Caption() : modMessageBox::ProgramName());
}

int16_t EngineCore::Message(int32_t textNumber, int16_t style) {
    return Message(modStringRes::GetText(textNumber), style);
}

int16_t EngineCore::MessageWithTitle(const std::string& text, int16_t style, const std::string& title) {
    return m_messageBox(text, style, title);
}

std::string EngineCore::RecordedMoveLine() {
    // Each of the three registers is formatted with the agent's current linear format before the
    // pieces are joined.
    CoreData& mlb = MlbOrRaise();
    const std::string format = m_agent.LinearFormat();
    return "AM X" + modUtilities::CommandNumber(mlb.s8(), format) + ",Y" +
           modUtilities::CommandNumber(mlb.s10(), format) + ",Z" + modUtilities::CommandNumber(mlb.s11(), format);
}

}  // namespace quillmet
