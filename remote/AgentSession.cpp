// AgentSession: the host's requests on the agent's objects and the agent's calls on the host's.
#include "remote/AgentSession.h"

#include <algorithm>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/Dispatchable.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "remote/Protocol.h"
#include "remote/RemoteCoreData.h"
#include "remote/RemoteHostContext.h"
#include "support/TextId.h"
#include "support/frmMessageBox.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"

namespace quillmet::remote {
namespace {

using json = nlohmann::json;

// Class id under which Start registers the core data factory, so creating this class asks the
// connected host.
constexpr const char* kCoreDataClass = "Dorrant.Dorrant";

// Every malformed request ends here, so the host receives kInvalidParams with the reason instead
// of an automation error.
[[noreturn]] void BadParams(const std::string& why) {
    throw RpcError(rpcError::kInvalidParams, "invalid params: " + why);
}

// Requires params to be a JSON object that contains the name; a member present with a null value
// is returned as is.
const json& Member(const json& params, const char* name) {
    if (!params.is_object()) BadParams("an object is expected");
    const auto found = params.find(name);
    if (found == params.end()) BadParams(std::string("\"") + name + "\" is missing");
    return *found;
}

const std::string& StringMember(const json& params, const char* name) {
    const json& value = Member(params, name);
    if (!value.is_string()) BadParams(std::string("\"") + name + "\" must be a string");
    return value.get_ref<const std::string&>();
}

// Maps the wire word to MemberKind. Any other word raises invalid params, which is why the
// function needs no final return.
MemberKind KindOf(const std::string& kind) {
    if (kind == memberKind::kGet) return MemberKind::PropertyGet;
    if (kind == memberKind::kLet) return MemberKind::PropertyLet;
    if (kind == memberKind::kCall) return MemberKind::Method;
    BadParams("\"kind\" is \"get\", \"let\" or \"call\", not \"" + kind + "\"");
}

const char* KindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::PropertyGet: return memberKind::kGet;
        case MemberKind::PropertyLet: return memberKind::kLet;
        case MemberKind::Method: return memberKind::kCall;
    }
    // Reached only for a value outside the three enumerators.
    return memberKind::kCall;
}

// Side is "$agent" or "$host". A handle that is missing, fractional or a string is refused as
// invalid params.
int64_t HandleOf(const json& reference, const char* side) {
    const auto found = reference.find(side);
    if (found == reference.end() || !found->is_number_integer()) BadParams("an object reference holds a whole number");
    return found->get<int64_t>();
}

// The number, source and description go into data so the host can raise the same error;
// AgentErrorOf reads that shape back.
RpcError ErrorOf(const AgentError& error) {
    return RpcError(rpcError::kAutomationError, error.Description(),
                    json{{"number", error.Number()}, {"source", error.Source()}, {"description", error.Description()}});
}

// The host's error as the agent raises it: its automation error when it sent one.
AgentError AgentErrorOf(const RpcError& error) {
    // Only a kAutomationError whose data has an integer "number" is rebuilt. Its source and
    // description fall back to kRemoteSource and the message when missing or not strings. Any
    // other error becomes kRemoteError with the message prefixed.
    const json& data = error.Data();
    if (error.Code() == rpcError::kAutomationError && data.is_object() && data.contains("number") &&
        data["number"].is_number_integer()) {
        const auto text = [&](const char* name, const std::string& otherwise) {
            return data.contains(name) && data[name].is_string() ? data[name].get<std::string>() : otherwise;
        };
        return AgentError(data["number"].get<int32_t>(), text("source", kRemoteSource),
                          text("description", error.what()));
    }
    return AgentError(kRemoteError, kRemoteSource, std::string("automation error: ") + error.what());
}

}  // namespace

// The class ids a host may create, also announced in the hello; HandleCreate compares them without
// regard to ASCII case.
const std::vector<std::string>& AgentSession::PublicClasses() {
    static const std::vector<std::string> classes{"Quillmet.Measure", "Quillmet.Application", "Quillmet.Monitor",
                                                  "Quillmet.PartGraphic"};
    return classes;
}

// Sessions are created owned by a shared_ptr because Start, the object proxies and the factory all
// rely on weak_from_this.
std::shared_ptr<AgentSession> AgentSession::Create(std::shared_ptr<RpcPeer> peer) {
    return std::shared_ptr<AgentSession>(new AgentSession(std::move(peer)));
}

AgentSession::AgentSession(std::shared_ptr<RpcPeer> peer) : m_peer(std::move(peer)) {}

AgentSession::~AgentSession() = default;

// The peer's handlers capture only a weak pointer, so they do not keep the session alive. A
// request arriving after the session is gone gets kNoAnswer.
void AgentSession::Start() {
    std::weak_ptr<AgentSession> weak = weak_from_this();
    m_peer->OnRequest([weak](const std::string& method, const json& params) -> json {
        auto self = weak.lock();
        if (!self) throw RpcError(rpcError::kNoAnswer, "the agent's session has ended");
        return self->Handle(method, params);
    });
    m_peer->OnClosed([weak] {
        if (auto self = weak.lock()) self->Ended();
    });
    // The agent creates its core data object by class id; while a host is connected it is the host's.
    m_coreData.emplace(kCoreDataClass, [weak]() -> ObjectRef {
        // Once the session is gone, the factory yields nullptr instead of a host object.
        auto self = weak.lock();
        return self ? self->CreateHostObject(kCoreDataClass) : nullptr;
    });
    // The hello is sent before the peer starts, and carries the protocol version, the message size
    // limit and the creatable classes.
    m_peer->Notify(method::kHello, json{{"protocol", kProtocolVersion},
                                        {"agent", "Quillmet"},
                                        {"maxMessageBytes", m_peer->MaxMessageBytes()},
                                        {"classes", PublicClasses()}});
    m_peer->Start();
}

void AgentSession::Close() { m_peer->Close(); }

// ---------------------------------------------------------------- the host's requests

json AgentSession::Handle(const std::string& method, const json& params) {
    // create, invoke and release are handled first. Any other method goes to the extension, which
    // passes by returning no value, and then is reported as method not found.
    if (method == method::kCreate) return HandleCreate(params);
    if (method == method::kInvoke) return HandleInvoke(params);
    if (method == method::kRelease) return HandleRelease(params);
    if (m_extension)
        if (auto result = m_extension(method, params)) return *result;
    throw RpcError(rpcError::kMethodNotFound, "method not found: " + method);
}

// An unknown class is raised as an AgentError inside the try, so the host gets the same
// automation-error shape as for a failure inside ClassRegistry::Create.
json AgentSession::HandleCreate(const json& params) {
    const std::string& classId = StringMember(params, "classId");
    bool known = false;
    for (const std::string& name : PublicClasses()) known = known || AsciiCase::Equal(name, classId);
    try {
        if (!known)
            throw AgentError(vbError::kCannotCreateObject, kRemoteSource,
                             "cannot create object: no public class \"" + classId + "\"");
        return EncodeObject(ClassRegistry::Instance().Create(classId));
    } catch (const AgentError& error) {
        throw ErrorOf(error);
    }
}

json AgentSession::HandleInvoke(const json& params) {
    // Decoding problems with the object, member, kind or args stay invalid-params errors, because
    // they are raised before the try.
    ObjectRef object = AgentObject(Member(params, "object"));
    const std::string& member = StringMember(params, "member");
    const MemberKind kind = KindOf(StringMember(params, "kind"));
    std::vector<Variant> args;
    if (params.contains("args")) {
        const json& list = params["args"];
        if (!list.is_array()) BadParams("\"args\" must be a list");
        for (const json& arg : list) args.push_back(DecodeVariant(arg, *this));
    }
    Variant value;
    try {
        value = Invoke(*object, member, kind, args);
    } catch (const AgentError& error) {
        throw ErrorOf(error);
    }
    // Arguments are encoded again after the call, so a member that changed an argument in place
    // hands the new value back in "args".
    json back = json::array();
    for (const Variant& arg : args) back.push_back(EncodeVariant(arg, *this));
    return json{{"value", EncodeVariant(value, *this)}, {"args", std::move(back)}};
}

json AgentSession::HandleRelease(const json& params) {
    const json& reference = Member(params, "object");
    // Validates the handle first, so releasing an unknown or already released handle is an error
    // rather than a silent no-op.
    AgentObject(reference);
    m_objects.erase(HandleOf(reference, "$agent"));
    return nullptr;
}

ObjectRef AgentSession::AgentObject(const json& reference) const {
    if (!reference.is_object() || !reference.contains("$agent"))
        BadParams("\"object\" must be an agent object {\"$agent\": n}");
    const auto found = m_objects.find(HandleOf(reference, "$agent"));
    if (found == m_objects.end()) BadParams("no agent object " + reference.dump() + " (never created, or released)");
    return found->second;
}

// ---------------------------------------------------------------- object references

json AgentSession::EncodeObject(const ObjectRef& object) {
    // A proxy for one of this host's own objects goes back as its "$host" handle. An agent object
    // already handed out keeps its handle through a linear search, so one object never gets two
    // handles.
    if (auto* proxy = dynamic_cast<const HostObjectHandle*>(object.get());
        proxy && proxy->Session().lock().get() == this)
        return json{{"$host", proxy->Handle()}};
    for (const auto& [handle, held] : m_objects)
        if (held == object) return json{{"$agent", handle}};
    // Only an object not yet handed out gets the next handle, which is then held in m_objects
    // until released or until the session ends.
    const int64_t handle = m_nextHandle++;
    m_objects.emplace(handle, object);
    return json{{"$agent", handle}};
}

ObjectRef AgentSession::DecodeObject(const json& reference) {
    // "$agent" is read first when present. m_hostObjects holds weak pointers, and operator[] adds
    // an empty entry the first time a handle is seen. A proxy the agent has dropped is therefore
    // rebuilt as a new context.
    if (reference.contains("$agent")) return AgentObject(reference);
    const int64_t handle = HandleOf(reference, "$host");
    if (auto alive = m_hostObjects[handle].lock()) return alive;
    // A host object the agent meets in an argument is the host's context (Initialize, Monitor).
    auto context = std::make_shared<RemoteHostContext>(weak_from_this(), handle);
    m_hostObjects[handle] = context;
    return context;
}

// ---------------------------------------------------------------- the agent's calls on the host

Variant AgentSession::CallHost(int64_t handle, const std::string& member, MemberKind kind, std::vector<Variant>& args) {
    // m_stalledAt is the count of received messages when the host last failed to answer. Any
    // message since clears it and restores the full wait: stalled at 40, a count of 41 resets it.
    // While stalled, the call is sent with a zero wait.
    if (!m_peer->Open()) throw AgentError(kRemoteError, kRemoteSource, "the host has disconnected");
    json list = json::array();
    for (const Variant& arg : args) list.push_back(EncodeVariant(arg, *this));
    const json params{
        {"object", {{"$host", handle}}}, {"member", member}, {"kind", KindName(kind)}, {"args", std::move(list)}};
    if (m_stalledAt && *m_stalledAt != m_peer->MessagesReceived()) m_stalledAt.reset();
    json result;
    try {
        // A stalled host still hears every call, but the agent does not wait for it again.
        result = m_peer->Call(
            method::kInvoke, params,
            m_stalledAt ? std::chrono::milliseconds(0) : std::chrono::milliseconds(Measure::kBusyTimeoutMs));
    } catch (const RpcError& error) {
        // Only kNoAnswer is swallowed. The call yields an Empty Variant, and the busy message is
        // shown only for the first missed answer. Other errors are raised as the host's automation
        // error.
        if (error.Code() != rpcError::kNoAnswer) throw AgentErrorOf(error);
        if (!m_peer->Open()) throw AgentError(kRemoteError, kRemoteSource, "the host has disconnected");
        if (!m_stalledAt) HostDidNotAnswer();
        return Variant();
    }
    try {
        if (!result.is_object())
            throw RpcError(rpcError::kInvalidParams, "an answer to invoke is an object {value, args}");
        // Arguments are written back only up to the shorter list: three returned values for two
        // arguments update two.
        if (result.contains("args") && result["args"].is_array()) {
            const json& back = result["args"];
            for (size_t i = 0; i < std::min(back.size(), args.size()); ++i) args[i] = DecodeVariant(back[i], *this);
        }
        return result.contains("value") ? DecodeVariant(result["value"], *this) : Variant();
    } catch (const RpcError& error) {
        throw AgentError(kRemoteError, kRemoteSource,
                         std::string("the host's answer to ") + member + " cannot be read: " + error.what());
    }
}

void AgentSession::HostDidNotAnswer() {
    // Recording the count puts later calls into the stalled mode, and every Measure the host holds
    // is cancelled. The message box takes the wizard window's caption as title when that window
    // exists.
    m_stalledAt = m_peer->MessagesReceived();
    // As with a host still busy with a command: every feature of this host ends as cancelled.
    for (const auto& [handle, object] : m_objects)
        if (auto measure = std::dynamic_pointer_cast<Measure>(object)) measure->SetCancel(true);
    std::optional<std::string> title;
    if (auto window = Program().wizardWindow) title = window->Caption();
    modMessageBox::ShowMessage(modStringRes::GetText(textId::kHostBusy), msgbox::kCritical, title);
}

// Follows the same stall rule as CallHost. Returns nullptr on any RpcError or on an answer without
// "$host". A live proxy is reused only if it is a CoreData; otherwise a new RemoteCoreData
// replaces the map entry.
ObjectRef AgentSession::CreateHostObject(const std::string& classId) {
    if (m_stalledAt && *m_stalledAt != m_peer->MessagesReceived()) m_stalledAt.reset();
    try {
        const json reference = m_peer->Call(method::kCreate, json{{"classId", classId}},
                                            std::chrono::milliseconds(m_stalledAt ? 0 : Measure::kBusyTimeoutMs));
        if (!reference.is_object() || !reference.contains("$host")) return nullptr;
        const int64_t handle = HandleOf(reference, "$host");
        if (auto alive = std::dynamic_pointer_cast<CoreData>(m_hostObjects[handle].lock())) return alive;
        auto object = std::make_shared<RemoteCoreData>(weak_from_this(), handle);
        m_hostObjects[handle] = object;
        return object;
    } catch (const RpcError& error) {
        if (error.Code() == rpcError::kNoAnswer && m_peer->Open() && !m_stalledAt) HostDidNotAnswer();
        return nullptr;
    }
}

void AgentSession::ReleaseHostObject(int64_t handle) {
    // The entry is dropped even when the host has gone. The release notice is sent only while the
    // peer is open, and no answer is awaited.
    m_hostObjects.erase(handle);
    if (m_peer->Open()) m_peer->Notify(method::kRelease, json{{"object", {{"$host", handle}}}});
}

void AgentSession::NotePosted(const Variant& command) {
    // An array command is recorded line by line, one entry per element, in order.
    if (command.IsArray()) {
        for (const Variant& line : command.ToArray().Elements()) m_posted.push_back(line.ToString());
    } else {
        m_posted.push_back(command.ToString());
    }
}

// ---------------------------------------------------------------- the end

void AgentSession::Ended() {
    // The flag makes the teardown run once even if the end is reported again.
    if (m_ended) return;
    m_ended = true;
    // The host is gone: its agents stop waiting and let everything go, and no message stays up.
    const auto objects = std::move(m_objects);
    m_objects.clear();
    for (const auto& [handle, object] : objects)
        if (auto measure = std::dynamic_pointer_cast<Measure>(object)) measure->Terminate();
    while (ui::Form* modal = ui::Forms::TopModal()) modal->Unload();
    m_coreData.reset();
    // The end handler runs last, after every object and window has been let go.
    if (m_onEnded) m_onEnded();
}

}  // namespace quillmet::remote
