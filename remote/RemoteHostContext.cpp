// RemoteHostContext: the context's members as requests; empty answers read as the types' zero.
#include "remote/RemoteHostContext.h"

#include "agent/host/HostEventSink.h"
#include "platform/automation/VariantArray.h"
#include "remote/AgentSession.h"

namespace quillmet::remote {
namespace {

// An empty answer (a host that gave none in time) reads as the type's zero, not as an error.
int32_t LongOf(const Variant& value) { return value.IsEmpty() || value.IsNull() ? 0 : value.ToLong(); }
// Mirrors LongOf: an empty or null answer is an empty string.
std::string StringOf(const Variant& value) {
    return value.IsEmpty() || value.IsNull() ? std::string() : value.ToString();
}

// The sink crosses the wire as a Dispatchable object reference; when the sink is null or is not
// also a Dispatchable, the cast yields null and a null reference is sent.
ObjectRef SinkObject(const std::shared_ptr<HostEventSink>& sink) {
    return std::dynamic_pointer_cast<Dispatchable>(sink);
}

}  // namespace

// The single argument is wrapped in a vector because Call takes its arguments as a vector.
Variant RemoteHostContext::Get(const char* member, Variant argument) const {
    std::vector<Variant> args{std::move(argument)};
    return Call(member, MemberKind::PropertyGet, args);
}

// The answer is discarded, so every member sent through Method is called only for its effect on
// the host.
void RemoteHostContext::Method(const char* member, std::vector<Variant> args) {
    Call(member, MemberKind::Method, args);
}

// Returns the raw answer with no zero mapping, so an empty Variant stays empty and callers can
// tell it apart from a real value; MachineProperty behaves the same way.
Variant RemoteHostContext::SessionProperty(std::string_view name) const {
    return Get("SessionProperty", Variant(name));
}
int32_t RemoteHostContext::Language() const { return LongOf(Get("Language")); }
std::string RemoteHostContext::UserKey() const { return StringOf(Get("UserKey")); }
std::string RemoteHostContext::ProgramInformationFile() const { return StringOf(Get("ProgramInformationFile")); }
Variant RemoteHostContext::MachineProperty(std::string_view name) const {
    return Get("MachineProperty", Variant(name));
}
Variant RemoteHostContext::HostMlbVersion() const { return Get("HostMlbVersion"); }
std::string RemoteHostContext::MachineKey() const { return StringOf(Get("MachineKey")); }
Variant RemoteHostContext::CommonDataProcess() const { return Get("CommonDataProcess"); }
Variant RemoteHostContext::CommonDataHandle() const { return Get("CommonDataHandle"); }

// The session, when it still exists, notes the command before the request goes out; an absent
// answer reads as id 0.
int32_t RemoteHostContext::CommandPost(const Variant& command, bool wait, bool reportErrors) {
    if (auto session = Session().lock()) session->NotePosted(command);
    std::vector<Variant> args{command, Variant(wait), Variant(reportErrors)};
    return LongOf(Call("CommandPost", MemberKind::Method, args));
}

void RemoteHostContext::CommandPostPriority(const Variant& command) { Method("CommandPostPriority", {command}); }
void RemoteHostContext::CommandAbort(int32_t id) { Method("CommandAbort", {Variant(id)}); }

// The whole array travels as one Variant argument of a property let on "InstructionAccumulator".
void RemoteHostContext::SetInstructionAccumulator(const VariantArray& instructions) {
    std::vector<Variant> args{Variant(instructions)};
    Call("InstructionAccumulator", MemberKind::PropertyLet, args);
}

// Each event number becomes a Variant, and the list goes as one VariantArray after the sink
// reference, so events {3, 7} are sent as [sink, [3, 7]].
void RemoteHostContext::MonitorAttach(std::shared_ptr<HostEventSink> monitor, const std::vector<int32_t>& events) {
    std::vector<Variant> list;
    for (int32_t event : events) list.emplace_back(event);
    Method("MonitorAttach", {Variant(SinkObject(monitor)), Variant(VariantArray::FromVector(std::move(list)))});
}

void RemoteHostContext::MonitorDetach(const std::shared_ptr<HostEventSink>& monitor) {
    Method("MonitorDetach", {Variant(SinkObject(monitor))});
}

void RemoteHostContext::MonitorEventPost(int32_t event, const Variant& data) {
    Method("MonitorEventPost", {Variant(event), data});
}

// As with CommandPost, the session, when it still exists, is told first and the host after.
void RemoteHostContext::AgentComplete(bool cancelled) {
    if (auto session = Session().lock()) session->NoteAgentComplete(cancelled);
    Method("AgentComplete", {Variant(cancelled)});
}

}  // namespace quillmet::remote
