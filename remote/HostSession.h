// HostSession: the host's side of the agent's socket for a host written in C++ (the reference
// client). It answers the agent's calls on the host's context and core data objects through their
// typed interfaces, and reaches the agent's objects as AgentObject proxies: the completion and
// event sinks the host calls back, and Measure itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/host/CommandCompletionSink.h"
#include "agent/host/CoreData.h"
#include "agent/host/HostContext.h"
#include "agent/host/HostEventSink.h"
#include "platform/automation/DispatchTable.h"
#include "remote/RpcPeer.h"
#include "remote/WireVariant.h"

namespace quillmet::remote {

class HostSession;

// One of the agent's objects as the host holds it. As a completion or event sink it sends the
// call without waiting for the agent's answer.
class AgentObject : public Dispatchable, public CommandCompletionSink, public HostEventSink {
public:
    AgentObject(std::weak_ptr<HostSession> session, int64_t handle) : m_session(std::move(session)), m_handle(handle) {}
    ~AgentObject() override;
    int64_t Handle() const { return m_handle; }

    // Calls the member and waits for the agent's answer; by-reference arguments come back in args.
    // Raises AgentError with the agent's error.
    Variant Call(const std::string& member, MemberKind kind, std::vector<Variant>& args);
    Variant Call(const std::string& member, MemberKind kind, std::vector<Variant>&& args) {
        return Call(member, kind, args);
    }

    void CommandComplete(int32_t id) override;
    void ProcessEvent(int16_t event, Variant& data) override;
    void ProcessMessage(int16_t event, Variant& data) override;

private:
    std::weak_ptr<HostSession> m_session;
    int64_t m_handle;
};

class HostSession : public ObjectMapper, public std::enable_shared_from_this<HostSession> {
public:
    using json = nlohmann::json;
    using CoreDataFactory = std::function<std::shared_ptr<CoreData>()>;
    using Extension = std::function<std::optional<json>(const std::string& method, const json& params)>;

    // The context is the host's object 1; the factory makes the core data object the agent creates.
    static std::shared_ptr<HostSession> Create(std::shared_ptr<RpcPeer> peer, std::shared_ptr<HostContext> context,
                                               CoreDataFactory coreData);
    ~HostSession() override;

    void Start();
    bool Open() const { return m_peer->Open(); }
    RpcPeer& Peer() { return *m_peer; }
    void OnEnded(std::function<void()> handler) { m_onEnded = std::move(handler); }
    // Methods beyond the protocol's own; nullopt when the method is not one it knows.
    void SetExtension(Extension extension) { m_extension = std::move(extension); }
    // The agent's greeting, once it has arrived (null before).
    const json& Hello() const { return m_hello; }

    // Creates one of the agent's public classes ("Quillmet.Measure"); raises AgentError when the
    // agent cannot.
    std::shared_ptr<AgentObject> CreateAgentObject(const std::string& classId);
    Variant CallAgent(int64_t handle, const std::string& member, MemberKind kind, std::vector<Variant>& args);
    void PostToAgent(int64_t handle, const std::string& member, MemberKind kind, std::vector<Variant> args);
    void ReleaseAgentObject(int64_t handle);

    // ObjectMapper
    json EncodeObject(const ObjectRef& object) override;
    ObjectRef DecodeObject(const json& reference) override;

private:
    HostSession(std::shared_ptr<RpcPeer> peer, std::shared_ptr<HostContext> context, CoreDataFactory coreData);
    json Handle(const std::string& method, const json& params);
    json Invoke(const json& params);
    int64_t Publish(ObjectRef object, const DispatchTable& table);
    json InvokeParams(int64_t handle, const std::string& member, MemberKind kind, const std::vector<Variant>& args);

    std::shared_ptr<RpcPeer> m_peer;
    std::shared_ptr<HostContext> m_context;
    CoreDataFactory m_coreData;
    std::map<int64_t, std::shared_ptr<Dispatchable>> m_objects;  // the host's objects the agent holds
    int64_t m_nextHandle = 1;
    std::map<int64_t, std::weak_ptr<AgentObject>> m_agentObjects;
    Extension m_extension;
    std::function<void()> m_onEnded;
    json m_hello;
};

}  // namespace quillmet::remote
