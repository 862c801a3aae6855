// AgentSession: the agent's side of one host connection. It serves the host's create, invoke and
// release of the agent's public classes, keeps the numbers of the agent's objects the host holds,
// and carries the agent's calls on the host's objects (context, core data object) as requests it
// waits for on the loop. A host that does not answer within the busy time is treated as a busy
// host: the operator is told (113101) and the feature is cancelled. When the host goes away, every
// agent it created is terminated.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/DispatchTable.h"
#include "remote/RpcPeer.h"
#include "remote/WireVariant.h"

namespace quillmet::remote {

class AgentSession : public ObjectMapper, public std::enable_shared_from_this<AgentSession> {
public:
    using json = nlohmann::json;
    // A method beyond the protocol's own (the reference client's operator): its result, or nullopt
    // when the method is not one it knows.
    using Extension = std::function<std::optional<json>(const std::string& method, const json& params)>;

    // The classes a host may create.
    static const std::vector<std::string>& PublicClasses();

    static std::shared_ptr<AgentSession> Create(std::shared_ptr<RpcPeer> peer);
    ~AgentSession() override;

    // Greets the host and starts serving it; the core data object is created in the host from now on.
    void Start();
    // Ends the session as if the host had gone.
    void Close();
    bool Open() const { return m_peer->Open(); }
    void OnEnded(std::function<void()> handler) { m_onEnded = std::move(handler); }
    void SetExtension(Extension extension) { m_extension = std::move(extension); }
    RpcPeer& Peer() { return *m_peer; }

    // The agent's call on a host object; by-reference arguments come back in args. Raises
    // AgentError with the host's error number, source and description when the host raised one.
    Variant CallHost(int64_t handle, const std::string& member, MemberKind kind, std::vector<Variant>& args);
    // A host object created by class id in the host (the core data object); empty when it cannot be had.
    ObjectRef CreateHostObject(const std::string& classId);
    void ReleaseHostObject(int64_t handle);

    // What the agent posted and how it ended, as the agent side saw it.
    void NotePosted(const Variant& command);
    void NoteAgentComplete(bool cancelled) { m_completions.push_back(cancelled); }
    const std::vector<std::string>& PostedLines() const { return m_posted; }
    const std::vector<bool>& AgentCompletions() const { return m_completions; }
    // The agent objects the host holds now.
    size_t ObjectCount() const { return m_objects.size(); }

    // ObjectMapper
    json EncodeObject(const ObjectRef& object) override;
    ObjectRef DecodeObject(const json& reference) override;

private:
    explicit AgentSession(std::shared_ptr<RpcPeer> peer);
    json Handle(const std::string& method, const json& params);
    json HandleCreate(const json& params);
    json HandleInvoke(const json& params);
    json HandleRelease(const json& params);
    ObjectRef AgentObject(const json& reference) const;
    void HostDidNotAnswer();
    void Ended();

    std::shared_ptr<RpcPeer> m_peer;
    std::map<int64_t, ObjectRef> m_objects;  // the agent's objects the host holds, by number
    int64_t m_nextHandle = 1;
    std::map<int64_t, std::weak_ptr<Dispatchable>> m_hostObjects;  // proxies of the host's objects
    std::optional<ScopedClassRegistration> m_coreData;
    Extension m_extension;
    std::function<void()> m_onEnded;
    bool m_ended = false;
    // After a call the host left unanswered, calls are sent without waiting until it speaks again.
    std::optional<uint64_t> m_stalledAt;
    std::vector<std::string> m_posted;
    std::vector<bool> m_completions;
};

}  // namespace quillmet::remote
