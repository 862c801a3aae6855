// RemoteHostContext: the host's context object when the host is another process: every member the
// agent calls is a request to the host, answered before the agent goes on.
#pragma once

#include "agent/host/HostContext.h"
#include "remote/HostObjectHandle.h"

namespace quillmet::remote {

// Implements HostContext by turning each member into a Call on the host's object through
// HostObjectHandle; the class declares no fields of its own, so every value comes fresh from the
// host.
class RemoteHostContext : public HostContext, public HostObjectHandle {
public:
    using HostObjectHandle::HostObjectHandle;

    Variant SessionProperty(std::string_view name) const override;
    int32_t Language() const override;
    std::string UserKey() const override;
    std::string ProgramInformationFile() const override;
    Variant MachineProperty(std::string_view name) const override;
    Variant HostMlbVersion() const override;
    std::string MachineKey() const override;
    Variant CommonDataProcess() const override;
    Variant CommonDataHandle() const override;
    int32_t CommandPost(const Variant& command, bool wait, bool reportErrors) override;
    void CommandPostPriority(const Variant& command) override;
    void CommandAbort(int32_t id) override;
    void SetInstructionAccumulator(const VariantArray& instructions) override;
    void MonitorAttach(std::shared_ptr<HostEventSink> monitor, const std::vector<int32_t>& events) override;
    void MonitorDetach(const std::shared_ptr<HostEventSink>& monitor) override;
    void MonitorEventPost(int32_t event, const Variant& data) override;
    void AgentComplete(bool cancelled) override;

private:
    // A property get with no arguments; the .cpp converts its answer with LongOf or StringOf, or
    // returns it raw.
    Variant Get(const char* member) const { return Call(member, MemberKind::PropertyGet); }
    // A property get with one argument, used for the named session and machine properties.
    Variant Get(const char* member, Variant argument) const;
    // Calls a method and discards its answer.
    void Method(const char* member, std::vector<Variant> args);
};

}  // namespace quillmet::remote
