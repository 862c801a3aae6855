// RemoteCoreData: the host's core data object ("Dorrant.Dorrant") when the host is another process:
// each register read or write is a request to the host.
#pragma once

#include "agent/host/CoreData.h"
#include "remote/HostObjectHandle.h"

namespace quillmet::remote {

class RemoteCoreData : public CoreData, public HostObjectHandle {
public:
    using HostObjectHandle::HostObjectHandle;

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

private:
    Variant Get(const char* member) const { return Call(member, MemberKind::PropertyGet); }
};

}  // namespace quillmet::remote
