// RemoteMachineOperator: machine actions as requests, the machine's state from the host's word.
#include "apps/quillmet/RemoteMachineOperator.h"

#include "agent/Measure.h"
#include "apps/quillmet/SimOperatorMethods.h"
#include "remote/AgentSession.h"

namespace quillmet::app {

using json = nlohmann::json;

RemoteMachineOperator::RemoteMachineOperator(std::weak_ptr<remote::AgentSession> session,
                                             std::shared_ptr<const Measure> agent)
    : m_session(std::move(session)), m_agent(std::move(agent)) {
    // The script waits while the agent calls the host (Busy); it looks again once the calls are over.
    if (auto current = m_session.lock()) {
        std::weak_ptr<bool> alive = m_alive;
        current->Peer().OnCallsDone([this, alive] {
            if (alive.lock()) Changed();
        });
    }
}

// The peer's handler stays until the next operator's replaces it; it does nothing once this one is gone.
RemoteMachineOperator::~RemoteMachineOperator() = default;

void RemoteMachineOperator::TakeState(const json& state) {
    const auto count = [&](const char* name, uint64_t otherwise) {
        return state.contains(name) && state[name].is_number_unsigned() ? state[name].get<uint64_t>() : otherwise;
    };
    m_received = count("received", m_received);
    m_queued = count("pending", m_queued);
    if (state.contains("waiting") && state["waiting"].is_boolean()) m_waiting = state["waiting"].get<bool>();
    Changed();
}

void RemoteMachineOperator::Changed() {
    // A listener may subscribe another; the ones present now are told.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count; ++i) m_listeners[i]();
}

void RemoteMachineOperator::Act(const char* method, json params) {
    auto session = m_session.lock();
    if (!session) return;
    ++m_sent;
    std::weak_ptr<bool> alive = m_alive;
    session->Peer().CallAsync(method, std::move(params), [this, alive](const json&, const remote::RpcError* error) {
        // A host that went away ends the run through the session; only a refusal is the script's fault.
        if (!alive.lock() || !error || error->Code() != remote::rpcError::kInvalidParams) return;
        if (m_onRefused) m_onRefused(error->what());
    });
}

void RemoteMachineOperator::Touch(const std::string& feature, const std::vector<double>& parameters) {
    Act(simMethod::kTouch, json{{"feature", feature}, {"at", parameters}});
}

void RemoteMachineOperator::Finish() { Act(simMethod::kFinish); }
void RemoteMachineOperator::DeletePoint() { Act(simMethod::kDelete); }
void RemoteMachineOperator::RecordMove() { Act(simMethod::kRecord); }
void RemoteMachineOperator::Answer(const std::string& text) { Act(simMethod::kAnswer, json{{"text", text}}); }
void RemoteMachineOperator::MoveProbe(double x, double y, double z) {
    Act(simMethod::kMove, json{{"x", x}, {"y", y}, {"z", z}});
}
void RemoteMachineOperator::CancelAtHost() { Act(simMethod::kCancel); }

size_t RemoteMachineOperator::PendingActions() const {
    const uint64_t inFlight = m_sent > m_received ? m_sent - m_received : 0;
    return static_cast<size_t>(inFlight + m_queued);
}

// As at the host's side: the agent waits for its command and the machine is not waiting for the
// person. And while the agent waits for the answer to a call on the host: in one process such a
// call is over before a person could act, so the script does not act inside it either.
bool RemoteMachineOperator::Busy() const {
    auto session = m_session.lock();
    if (session && session->Peer().Calling()) return true;
    return m_agent->Busy() && !m_waiting;
}

std::vector<std::string> RemoteMachineOperator::PostedLines() const {
    auto session = m_session.lock();
    return session ? session->PostedLines() : std::vector<std::string>();
}

}  // namespace quillmet::app
