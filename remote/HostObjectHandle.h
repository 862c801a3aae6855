// HostObjectHandle: what every proxy of a host's object holds: the session it came through and the
// number the host gave the object. Calls go through the session; the last proxy gone releases it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/DispatchTable.h"
#include "platform/automation/Variant.h"

namespace quillmet::remote {

class AgentSession;

class HostObjectHandle {
public:
    HostObjectHandle(std::weak_ptr<AgentSession> session, int64_t handle);
    virtual ~HostObjectHandle();
    HostObjectHandle(const HostObjectHandle&) = delete;
    HostObjectHandle& operator=(const HostObjectHandle&) = delete;

    int64_t Handle() const { return m_handle; }
    const std::weak_ptr<AgentSession>& Session() const { return m_session; }

protected:
    // Calls the member on the host and waits for its answer; by-reference arguments come back in args.
    Variant Call(const std::string& member, MemberKind kind, std::vector<Variant>& args) const;
    Variant Call(const std::string& member, MemberKind kind) const;

private:
    std::weak_ptr<AgentSession> m_session;
    int64_t m_handle;
};

}  // namespace quillmet::remote
