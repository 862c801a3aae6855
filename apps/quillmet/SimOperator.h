// SimOperator: the simulated machine as the operator script reaches it: the person's actions go to
// the simulated host, which takes them in order; the posted lines are the host's own trace. Whether
// the machine is busy depends on the agent too, which may live in this process or in another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/SimHost.h"
#include "wizard/MachineOperator.h"

namespace quillmet::app {

class SimOperator : public MachineOperator {
public:
    // agentBusy: whether the agent waits for a command it posted.
    SimOperator(sim::SimHost& host, std::function<bool()> agentBusy)
        : m_host(host), m_agentBusy(std::move(agentBusy)) {}

    void Touch(const std::string& feature, const std::vector<double>& parameters) override;
    void Finish() override;
    void DeletePoint() override;
    void RecordMove() override;
    void Answer(const std::string& text) override;
    void MoveProbe(double x, double y, double z) override;
    void CancelAtHost() override;
    size_t PendingActions() const override { return m_host.PendingActions(); }
    bool Busy() const override;
    std::vector<std::string> PostedLines() const override;
    void Subscribe(std::function<void()> listener) override { m_host.Subscribe(std::move(listener)); }

private:
    sim::SimHost& m_host;
    std::function<bool()> m_agentBusy;
};

}  // namespace quillmet::app
