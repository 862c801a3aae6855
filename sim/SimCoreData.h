// SimCoreData: the simulated host's core data object ("Dorrant.Dorrant"): the agent's view of the
// host's registers and machine state, bound to its host by Initialize.
#pragma once

#include <memory>

#include "agent/host/CoreData.h"

namespace quillmet::sim {

class SimHost;

class SimCoreData : public CoreData {
public:
    static constexpr const char* kClassId = "Dorrant.Dorrant";

    bool Initialize(const Variant& process, const Variant& handle) override;

    int32_t S0() const override;
    std::string S0D() const override;
    void SetS0D(std::string value) override;
    double S7() const override;
    double s8() const override;
    double s10() const override;
    double s11() const override;
    double s(int32_t i, int32_t j) const override;
    void SetS(int32_t i, int32_t j, double value) override;
    int32_t s1() const override;
    int32_t S4() const override;
    int32_t S6A(int32_t index) const override;
    bool MpOnLine() const override;
    bool Inches() const override;
    bool Snapshot() const override;
    double Altitude() const override;
    double Clearance() const override;
    void Reset() override;
    bool LimitTolerancing() const override;
    bool MMCTolerancing() const override;
    int32_t DataAddress() const override;
    std::vector<std::array<double, 3>> ScanData() const override;

private:
    // The bound host; raises AgentError 91 before Initialize has bound one.
    SimHost& Host() const;
    std::shared_ptr<SimHost> m_host;
};

}  // namespace quillmet::sim
