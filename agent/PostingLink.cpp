// PostingLink: one outstanding command, its wait in the loop, and the agent's other calls to the host.
#include "agent/PostingLink.h"

#include <exception>

#include "platform/loop/MessageLoop.h"

namespace quillmet {
namespace {

// The host's monitor event that carries an error array.
constexpr int32_t kErrorEvent = 9;

}  // namespace

bool PostingLink::Send(const Variant& command, bool reportErrors) {
    if (m_terminated) return true;
    m_operator.ClearForPost();
    if (m_busy && !WaitForIdleHost()) return false;
    if (m_terminated || !m_context) return true;

    m_busy = true;
    m_lastCommandId = m_context->CommandPost(command, true, reportErrors);
    MessageLoop::Current().WaitUntil([this] { return !m_busy || m_terminated || m_operator.InterruptsPost(); });
    if (m_terminated) return true;
    if (m_busy && m_operator.InterruptsPost()) return true;  // still outstanding: the caller aborts or stops it
    m_busy = false;
    return true;
}

bool PostingLink::WaitForIdleHost() {
    // An earlier command the operator walked away from is still outstanding: give the host its time
    // to finish it, then give up on the feature rather than post over it.
    bool idle = MessageLoop::Current().WaitUntil([this] { return !m_busy || m_terminated; },
                                                 MessageLoop::Milliseconds(kBusyTimeoutMs));
    return idle || m_terminated;
}

void PostingLink::PostPriority(const Variant& command) {
    if (m_terminated || !m_context) return;
    m_context->CommandPostPriority(command);
}

void PostingLink::PostPriorityAndWait(const Variant& command) {
    if (m_context && !m_terminated) m_context->CommandPostPriority(command);
    MessageLoop::Current().WaitUntil([this] { return !m_busy || m_terminated; });
    if (m_terminated) m_busy = false;
}

void PostingLink::Abort(int32_t id) {
    if (m_terminated || !m_context) return;
    m_context->CommandAbort(id);
}

void PostingLink::RecordInstructions(const VariantArray& instructions) {
    if (m_terminated || !m_context) return;
    m_context->SetInstructionAccumulator(instructions);
}

void PostingLink::ReportError(int32_t number, const std::string& source, const std::string& description) {
    try {
        if (!m_context || m_terminated) return;
        VariantArray report(0, 3);
        report.At(0) = number;
        report.At(1) = source;
        report.At(2) = description;
        m_context->MonitorEventPost(kErrorEvent, Variant(std::move(report)));
    } catch (const std::exception&) {
        // Reporting an error must never raise one of its own.
    }
}

void PostingLink::CompleteAgent(bool cancelled) {
    if (m_terminated || !m_context) return;
    m_context->AgentComplete(cancelled);
}

}  // namespace quillmet
