// PostingLink: the agent's line to the host. It posts one machine command at a time and waits in
// the loop for the host's completion or for the operator's answer, and it carries the agent's other
// calls to the host (priority posts, aborts, the part program, error reports, completion). Once the
// host has released the agent, nothing more goes out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "agent/OperatorFlags.h"
#include "agent/host/HostContext.h"
#include "platform/automation/Variant.h"
#include "platform/automation/VariantArray.h"

namespace quillmet {

class PostingLink {
public:
    // How long an earlier command the operator walked away from may keep the host busy.
    static constexpr int32_t kBusyTimeoutMs = 5000;

    explicit PostingLink(OperatorFlags& operatorFlags) : m_operator(operatorFlags) {}

    const std::shared_ptr<HostContext>& Context() const { return m_context; }
    void SetContext(std::shared_ptr<HostContext> context) { m_context = std::move(context); }
    // The host has released the agent: every wait ends and nothing is posted any more.
    bool Terminated() const { return m_terminated; }
    void Terminate() { m_terminated = true; }
    bool Busy() const { return m_busy; }
    int32_t LastCommandId() const { return m_lastCommandId; }

    // Posts a command and waits until the host completes it, the operator answers otherwise (the
    // command then stays outstanding) or the agent is terminated. False when an earlier command
    // kept the host busy past kBusyTimeoutMs: nothing was posted and the feature is to be given up.
    [[nodiscard]] bool Send(const Variant& command, bool reportErrors);
    // The host's answer to the outstanding command.
    void CommandComplete() { m_busy = false; }
    void PostPriority(const Variant& command);
    // Posts ahead of the queue (a stop) and waits until the outstanding command has completed.
    void PostPriorityAndWait(const Variant& command);
    void Abort(int32_t id);
    void RecordInstructions(const VariantArray& instructions);
    // Hands the error to the host's monitor (event 9); reporting never raises.
    void ReportError(int32_t number, const std::string& source, const std::string& description);
    void CompleteAgent(bool cancelled);

private:
    // The host is still busy when a post begins: wait out its time; false when it stayed busy.
    bool WaitForIdleHost();

    OperatorFlags& m_operator;
    std::shared_ptr<HostContext> m_context;
    bool m_busy = false;
    bool m_terminated = false;
    int32_t m_lastCommandId = 0;
};

}  // namespace quillmet
