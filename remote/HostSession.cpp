// HostSession: the agent's invokes on the host's objects, and the host's on the agent's.
#include "remote/HostSession.h"

#include "platform/automation/AgentError.h"
#include "remote/HostMemberTables.h"
#include "remote/Protocol.h"

namespace quillmet::remote {
namespace {

using json = nlohmann::json;

// Never returns: every bad-request path ends in an invalid-params RpcError whose message begins
// with "invalid params: ".
[[noreturn]] void BadParams(const std::string& why) {
    throw RpcError(rpcError::kInvalidParams, "invalid params: " + why);
}

// Maps a kind to its wire string; the return after the switch covers values outside the
// enumeration.
const char* KindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::PropertyGet: return memberKind::kGet;
        case MemberKind::PropertyLet: return memberKind::kLet;
        case MemberKind::Method: return memberKind::kCall;
    }
    return memberKind::kCall;
}

// Anything other than the three wire strings, including a non-string, fails as invalid params;
// BadParams never returns, so no value is needed at the end.
MemberKind KindOf(const json& kind) {
    if (kind == memberKind::kGet) return MemberKind::PropertyGet;
    if (kind == memberKind::kLet) return MemberKind::PropertyLet;
    if (kind == memberKind::kCall) return MemberKind::Method;
    BadParams("\"kind\" is \"get\", \"let\" or \"call\"");
}

// Reads the number under the given key: with side "$host", {"$host": 3} gives 3, while a missing
// key, a non-object or a non-integer value fails as invalid params.
int64_t HandleOf(const json& reference, const char* side) {
    if (!reference.is_object() || !reference.contains(side) || !reference[side].is_number_integer())
        BadParams(std::string("an object reference {\"") + side + "\": n} is expected");
    return reference[side].get<int64_t>();
}

// Turns a host-side failure back into an AgentError. An automation error carrying an integer
// number keeps that number, with source and description falling back to kRemoteSource and the
// error's message; every other RpcError, or one without a number, becomes kRemoteError with the
// message prefixed "automation error: ".
AgentError AgentErrorOf(const RpcError& error) {
    const json& data = error.Data();
    if (error.Code() == rpcError::kAutomationError && data.is_object() && data.contains("number") &&
        data["number"].is_number_integer())
        return AgentError(data["number"].get<int32_t>(), data.value("source", std::string(kRemoteSource)),
                          data.value("description", std::string(error.what())));
    return AgentError(kRemoteError, kRemoteSource, std::string("automation error: ") + error.what());
}

}  // namespace

// ---------------------------------------------------------------- AgentObject

AgentObject::~AgentObject() {
    // The release notice goes only while the session lives; otherwise nothing is sent.
    if (auto session = m_session.lock()) session->ReleaseAgentObject(m_handle);
}

Variant AgentObject::Call(const std::string& member, MemberKind kind, std::vector<Variant>& args) {
    auto session = m_session.lock();
    if (!session) throw AgentError(kRemoteError, kRemoteSource, "the agent has disconnected");
    return session->CallAgent(m_handle, member, kind, args);
}

// CommandComplete, ProcessEvent and ProcessMessage are notifications: nothing is awaited, they are
// dropped when the session is gone, and any change the agent makes to data does not come back.
void AgentObject::CommandComplete(int32_t id) {
    if (auto session = m_session.lock())
        session->PostToAgent(m_handle, "CommandComplete", MemberKind::Method, {Variant(id)});
}

void AgentObject::ProcessEvent(int16_t event, Variant& data) {
    if (auto session = m_session.lock())
        session->PostToAgent(m_handle, "ProcessEvent", MemberKind::Method, {Variant(event), data});
}

void AgentObject::ProcessMessage(int16_t event, Variant& data) {
    if (auto session = m_session.lock())
        session->PostToAgent(m_handle, "ProcessMessage", MemberKind::Method, {Variant(event), data});
}

// ---------------------------------------------------------------- HostSession

std::shared_ptr<HostSession> HostSession::Create(std::shared_ptr<RpcPeer> peer, std::shared_ptr<HostContext> context,
                                                 CoreDataFactory coreData) {
    // Uses new directly because the constructor is private, which std::make_shared cannot reach.
    return std::shared_ptr<HostSession>(new HostSession(std::move(peer), std::move(context), std::move(coreData)));
}

HostSession::HostSession(std::shared_ptr<RpcPeer> peer, std::shared_ptr<HostContext> context, CoreDataFactory coreData)
    : m_peer(std::move(peer)), m_context(std::move(context)), m_coreData(std::move(coreData)) {
    // The context is the first object published, so it takes the first handle the counter gives
    // out.
    Publish(m_context, HostContextMembers());
}

HostSession::~HostSession() = default;

// Both handlers capture a weak pointer, so the peer's callbacks do not keep the session alive; a
// request arriving after the session is gone is answered with kNoAnswer. They are installed before
// m_peer->Start() is called.
void HostSession::Start() {
    std::weak_ptr<HostSession> weak = weak_from_this();
    m_peer->OnRequest([weak](const std::string& method, const json& params) -> json {
        auto self = weak.lock();
        if (!self) throw RpcError(rpcError::kNoAnswer, "the host's session has ended");
        return self->Handle(method, params);
    });
    m_peer->OnClosed([weak] {
        auto self = weak.lock();
        if (self && self->m_onEnded) self->m_onEnded();
    });
    m_peer->Start();
}

// Handles only increase and are never reused; publishing the same object twice gives it two
// handles.
int64_t HostSession::Publish(ObjectRef object, const DispatchTable& table) {
    const int64_t handle = m_nextHandle++;
    m_objects.emplace(handle, std::make_shared<HostObjectDispatch>(std::move(object), table));
    return handle;
}

// Answers the agent's requests: hello is stored and answered with null, invoke, create and release
// are served here, and any other method is left to the extension.
json HostSession::Handle(const std::string& method, const json& params) {
    if (method == method::kHello) {
        m_hello = params;
        return nullptr;
    }
    if (method == method::kInvoke) return Invoke(params);
    if (method == method::kCreate) {
        if (!params.is_object() || !params.contains("classId") || !params["classId"].is_string())
            BadParams("\"classId\" is missing");
        // Only the core data class id is created, and only when a factory was given; a factory
        // that returns null ends in the same cannot-create automation error.
        std::shared_ptr<CoreData> object =
            params["classId"] == "Dorrant.Dorrant" && m_coreData ? m_coreData() : nullptr;
        if (!object)
            throw RpcError(rpcError::kAutomationError, "cannot create object",
                           json{{"number", vbError::kCannotCreateObject},
                                {"source", kRemoteSource},
                                {"description", "cannot create object " + params["classId"].get<std::string>()}});
        return json{{"$host", Publish(object, CoreDataMembers())}};
    }
    if (method == method::kRelease) {
        // A release without an object, or for an unknown handle, is ignored, but a malformed
        // reference still fails through HandleOf.
        if (params.is_object() && params.contains("object")) m_objects.erase(HandleOf(params["object"], "$host"));
        return nullptr;
    }
    // The extension is asked only for methods not matched above; a nullopt answer falls through to
    // method-not-found.
    if (m_extension)
        if (auto result = m_extension(method, params)) return *result;
    throw RpcError(rpcError::kMethodNotFound, "method not found: " + method);
}

json HostSession::Invoke(const json& params) {
    if (!params.is_object() || !params.contains("object") || !params.contains("member") ||
        !params["member"].is_string() || !params.contains("kind"))
        BadParams("invoke needs object, member and kind");
    // The target must be a "$host" reference to a published object; an agent reference fails as
    // invalid params.
    const auto found = m_objects.find(HandleOf(params["object"], "$host"));
    if (found == m_objects.end()) BadParams("no host object " + params["object"].dump());
    std::vector<Variant> args;
    if (params.contains("args")) {
        if (!params["args"].is_array()) BadParams("\"args\" must be a list");
        for (const json& arg : params["args"]) args.push_back(DecodeVariant(arg, *this));
    }
    Variant value;
    try {
        // Only AgentError is converted here, into an automation error with number, source and
        // description that AgentErrorOf on the other side can rebuild. KindOf runs inside the try,
        // but its invalid-params RpcError is not caught and passes through unchanged.
        value = quillmet::Invoke(*found->second, params["member"].get<std::string>(), KindOf(params["kind"]), args);
    } catch (const AgentError& error) {
        throw RpcError(
            rpcError::kAutomationError, error.Description(),
            json{{"number", error.Number()}, {"source", error.Source()}, {"description", error.Description()}});
    }
    // Every argument is sent back after the call, so by-reference changes the member made reach
    // the caller.
    json back = json::array();
    for (const Variant& arg : args) back.push_back(EncodeVariant(arg, *this));
    return json{{"value", EncodeVariant(value, *this)}, {"args", std::move(back)}};
}

// Builds the params of an invoke on an agent object: the target is always an "$agent" reference
// and each argument is encoded in order.
json HostSession::InvokeParams(int64_t handle, const std::string& member, MemberKind kind,
                               const std::vector<Variant>& args) {
    json list = json::array();
    for (const Variant& arg : args) list.push_back(EncodeVariant(arg, *this));
    return json{
        {"object", {{"$agent", handle}}}, {"member", member}, {"kind", KindName(kind)}, {"args", std::move(list)}};
}

std::shared_ptr<AgentObject> HostSession::CreateAgentObject(const std::string& classId) {
    try {
        const json reference = m_peer->Call(method::kCreate, json{{"classId", classId}});
        // A reply that does not decode to an agent proxy, such as a "$host" reference, makes the
        // cast yield null.
        return std::dynamic_pointer_cast<AgentObject>(DecodeObject(reference));
    } catch (const RpcError& error) {
        throw AgentErrorOf(error);
    }
}

Variant HostSession::CallAgent(int64_t handle, const std::string& member, MemberKind kind, std::vector<Variant>& args) {
    json result;
    try {
        result = m_peer->Call(method::kInvoke, InvokeParams(handle, member, kind, args));
    } catch (const RpcError& error) {
        throw AgentErrorOf(error);
    }
    // By-reference values are copied back only up to the shorter of the two lists: with three
    // arguments sent and two returned, only the first two are updated. A missing value gives an
    // empty Variant.
    if (result.contains("args") && result["args"].is_array())
        for (size_t i = 0; i < std::min(result["args"].size(), args.size()); ++i)
            args[i] = DecodeVariant(result["args"][i], *this);
    return result.contains("value") ? DecodeVariant(result["value"], *this) : Variant();
}

void HostSession::PostToAgent(int64_t handle, const std::string& member, MemberKind kind, std::vector<Variant> args) {
    // Sent as a notification, so no reply is awaited; the arguments are taken by value.
    m_peer->Notify(method::kInvoke, InvokeParams(handle, member, kind, args));
}

void HostSession::ReleaseAgentObject(int64_t handle) {
    // Drops the weak proxy entry even when the peer is closed; the release notice is sent only
    // while it is open.
    m_agentObjects.erase(handle);
    if (m_peer->Open()) m_peer->Notify(method::kRelease, json{{"object", {{"$agent", handle}}}});
}

// Agent proxies go back by their own handle. A host object already published is found by a linear
// search on target identity and reuses its handle, so only unpublished core data or contexts get a
// new one; CoreData is tried before HostContext, and anything else is a type mismatch.
json HostSession::EncodeObject(const ObjectRef& object) {
    if (auto agent = std::dynamic_pointer_cast<AgentObject>(object)) return json{{"$agent", agent->Handle()}};
    for (const auto& [handle, held] : m_objects)
        if (static_cast<HostObjectDispatch&>(*held).Target() == object) return json{{"$host", handle}};
    if (auto core = std::dynamic_pointer_cast<CoreData>(object))
        return json{{"$host", Publish(core, CoreDataMembers())}};
    if (auto context = std::dynamic_pointer_cast<HostContext>(object))
        return json{{"$host", Publish(context, HostContextMembers())}};
    throw AgentError(vbError::kTypeMismatch, kRemoteSource,
                     "type mismatch: only the host's context and core data objects cross");
}

ObjectRef HostSession::DecodeObject(const json& reference) {
    // A "$host" reference must name a published object; any other reference must carry "$agent",
    // so one with neither key fails through HandleOf.
    if (reference.contains("$host")) {
        const auto found = m_objects.find(HandleOf(reference, "$host"));
        if (found == m_objects.end()) BadParams("no host object " + reference.dump());
        return static_cast<HostObjectDispatch&>(*found->second).Target();
    }
    const int64_t handle = HandleOf(reference, "$agent");
    // Agent proxies are cached weakly, so while a proxy lives the same handle decodes to that same
    // proxy. operator[] inserts an empty entry on first sight, which the next lines fill.
    if (auto alive = m_agentObjects[handle].lock()) return alive;
    auto object = std::make_shared<AgentObject>(weak_from_this(), handle);
    m_agentObjects[handle] = object;
    return object;
}

}  // namespace quillmet::remote
