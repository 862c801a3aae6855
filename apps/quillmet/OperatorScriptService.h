// OperatorScriptService: the agent's side of the reference client's operator (quillmet sim-host). A
// host that sends an operator script (sim.play) has it played here, at the agent's windows, while
// the script's machine actions go back to the host's simulated machine; the host asks for the run's
// outcome when the agent has completed (sim.stop). It serves one host session after the other.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quillmet::remote {
class AgentSession;
}

namespace quillmet::app {

class OperatorScriptService {
public:
    OperatorScriptService();
    ~OperatorScriptService();
    OperatorScriptService(const OperatorScriptService&) = delete;
    OperatorScriptService& operator=(const OperatorScriptService&) = delete;

    // Serves the session's sim.* methods from now on (before it starts).
    void Attach(remote::AgentSession& session);
    // The session has ended: a script still playing ends with it.
    void Detach();

private:
    struct Run;
    std::optional<nlohmann::json> Handle(const std::string& method, const nlohmann::json& params);
    nlohmann::json Play(const nlohmann::json& params);
    nlohmann::json Stop(const nlohmann::json& params);
    // Lets the run go once the handler on the loop now has returned: its runner may be below on the stack.
    void DropRun();

    std::weak_ptr<remote::AgentSession> m_session;
    std::shared_ptr<Run> m_run;
};

}  // namespace quillmet::app
