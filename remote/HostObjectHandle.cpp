// HostObjectHandle: calls through the session, and the release when the proxy goes.
#include "remote/HostObjectHandle.h"

#include "platform/automation/AgentError.h"
#include "remote/AgentSession.h"
#include "remote/Protocol.h"

namespace quillmet::remote {

HostObjectHandle::HostObjectHandle(std::weak_ptr<AgentSession> session, int64_t handle)
    : m_session(std::move(session)), m_handle(handle) {}

// The release is sent only while the session still exists; once it is gone the destructor does
// nothing.
HostObjectHandle::~HostObjectHandle() {
    if (auto session = m_session.lock()) session->ReleaseHostObject(m_handle);
}

Variant HostObjectHandle::Call(const std::string& member, MemberKind kind, std::vector<Variant>& args) const {
    auto session = m_session.lock();
    // A proxy that outlived its session fails with a remote error instead of calling.
    if (!session) throw AgentError(kRemoteError, kRemoteSource, "the host has disconnected");
    return session->CallHost(m_handle, member, kind, args);
}

// For members without arguments; the empty list absorbs any by-reference values.
Variant HostObjectHandle::Call(const std::string& member, MemberKind kind) const {
    std::vector<Variant> none;
    return Call(member, kind, none);
}

}  // namespace quillmet::remote
