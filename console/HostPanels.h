// HostPanels: the simulated host as the console shows it: the machine's state and prompt, the part
// and its features for the part view, the probe and the points in the host's buffer, the command
// trace, the part program, the agent's completions and the events it posted, and the results of
// each feature measured in the session. Like the mirror, the
// first message is whole and the later ones carry only what changed. It also carries out what the
// person does at the machine pendant and at the machine's switches.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillmet::sim {
class SimHost;
}

namespace quillmet::console {

class HostPanels {
public:
    explicit HostPanels(std::shared_ptr<sim::SimHost> host) : m_host(std::move(host)) {}

    nlohmann::json Full();
    nlohmann::json Changes();

    // An action at the pendant as scripts write it ("touch BORE1 120", "finish", "answer D");
    // raises std::invalid_argument naming what is wrong.
    void Operate(const std::string& action);
    // A machine switch: "onLine", "dcc" or "inches"; raises std::invalid_argument for another name.
    void SetSwitch(const std::string& name, bool value);

    sim::SimHost& Host() { return *m_host; }

private:
    nlohmann::json Machine() const;
    nlohmann::json Points() const;
    std::vector<std::string> ProgramLines() const;
    nlohmann::json Events() const;
    nlohmann::json Results() const;

    std::shared_ptr<sim::SimHost> m_host;
    nlohmann::json m_machine;
    nlohmann::json m_points;
    size_t m_traceSent = 0;
    std::vector<std::string> m_program;
    size_t m_completions = 0;
    size_t m_events = 0;
    nlohmann::json m_results;
    // The results change only when a feature is saved or printed.
    std::pair<size_t, size_t> m_resultsSeen{0, 0};
};

}  // namespace quillmet::console
