// RemoteMachineOperator: the simulated machine of a host in another process, as the operator script
// in the agent's process reaches it. Each action is a request to the host, sent without waiting
// (the script's runner must not be re-entered); the host tells how many actions it has received,
// how many wait in its queue and whether a command waits for the operator after every change, so
// that an action counts as pending from the moment it is sent until the host has taken it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "wizard/MachineOperator.h"

namespace quillmet {
class Measure;
}

namespace quillmet::remote {
class AgentSession;
}

namespace quillmet::app {

class RemoteMachineOperator : public MachineOperator {
public:
    RemoteMachineOperator(std::weak_ptr<remote::AgentSession> session, std::shared_ptr<const Measure> agent);
    ~RemoteMachineOperator() override;
    RemoteMachineOperator(const RemoteMachineOperator&) = delete;
    RemoteMachineOperator& operator=(const RemoteMachineOperator&) = delete;

    // The host's word on its machine (the sim.state notification's params).
    void TakeState(const nlohmann::json& state);
    // Called when the host refuses an action, with its reason.
    void OnRefused(std::function<void(const std::string&)> handler) { m_onRefused = std::move(handler); }

    void Touch(const std::string& feature, const std::vector<double>& parameters) override;
    void Finish() override;
    void DeletePoint() override;
    void RecordMove() override;
    void Answer(const std::string& text) override;
    void MoveProbe(double x, double y, double z) override;
    void CancelAtHost() override;
    size_t PendingActions() const override;
    bool Busy() const override;
    std::vector<std::string> PostedLines() const override;
    void Subscribe(std::function<void()> listener) override { m_listeners.push_back(std::move(listener)); }

private:
    void Act(const char* method, nlohmann::json params = nlohmann::json::object());
    void Changed();

    std::weak_ptr<remote::AgentSession> m_session;
    std::shared_ptr<const Measure> m_agent;
    uint64_t m_sent = 0;      // actions sent to the host
    uint64_t m_received = 0;  // actions the host has received
    uint64_t m_queued = 0;    // of those, waiting in its queue
    bool m_waiting = false;   // a command waits for the operator
    std::function<void(const std::string&)> m_onRefused;
    std::vector<std::function<void()>> m_listeners;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace quillmet::app
