// SimOperator: the script's machine actions as the simulated host's operator actions.
#include "apps/quillmet/SimOperator.h"

#include <stdexcept>

namespace quillmet::app {
namespace {

constexpr int32_t kCancelEvent = 20;

}  // namespace

void SimOperator::Touch(const std::string& feature, const std::vector<double>& parameters) {
    const sim::PartFeature* found = m_host.State().part.Find(feature);
    if (!found) throw std::invalid_argument("the part has no feature " + feature);
    sim::TouchParameters at;
    if (!parameters.empty()) at.u = parameters[0];
    if (parameters.size() > 1) at.v = parameters[1];
    if (parameters.size() > 2) at.w = parameters[2];
    try {
        found->At(at);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(found->Name() + " cannot be touched there: " + error.what());
    }
    m_host.Operate(sim::operatorAction::TouchFeature{found->Name(), at});
}

void SimOperator::Finish() { m_host.Operate(sim::operatorAction::Finish{}); }
void SimOperator::DeletePoint() { m_host.Operate(sim::operatorAction::DeletePoint{}); }
void SimOperator::RecordMove() { m_host.Operate(sim::operatorAction::RecordMove{}); }
void SimOperator::Answer(const std::string& text) { m_host.Operate(sim::operatorAction::Answer{text}); }
void SimOperator::MoveProbe(double x, double y, double z) {
    m_host.Operate(sim::operatorAction::MoveProbe{sim::Vec3(x, y, z)});
}
void SimOperator::CancelAtHost() { m_host.RaiseEvent(kCancelEvent); }

// The agent waits for a command it posted, and the host is not waiting for the operator: its
// answer may still be on its way through the loop even when the host has finished.
bool SimOperator::Busy() const { return m_agentBusy() && !m_host.WaitingForOperator(); }

std::vector<std::string> SimOperator::PostedLines() const {
    std::vector<std::string> lines;
    for (const sim::TraceEntry& entry : m_host.Trace()) {
        if (entry.kind != sim::TraceEntry::Kind::Posted) continue;
        size_t start = 0;
        while (true) {
            const size_t end = entry.text.find(" | ", start);
            lines.push_back(entry.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 3;
        }
    }
    return lines;
}

}  // namespace quillmet::app
