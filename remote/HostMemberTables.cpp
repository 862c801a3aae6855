// HostMemberTables: each member of HostContext and CoreData as the wire names it.
#include "remote/HostMemberTables.h"

#include "agent/host/CoreData.h"
#include "agent/host/HostContext.h"
#include "agent/host/HostEventSink.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/VariantArray.h"

namespace quillmet::remote {
namespace {

using T = DispatchType;
using Args = std::span<Variant>;

// Unwraps the dispatch wrapper to the typed object it carries. The static_cast assumes every
// member here is reached through a HostObjectDispatch, and the reference dynamic_cast throws
// std::bad_cast when the wrapped object is not a HostContext.
HostContext& Context(Dispatchable& self) {
    return dynamic_cast<HostContext&>(*static_cast<HostObjectDispatch&>(self).Target());
}
// Same unwrapping as Context, for a wrapper whose target must be a CoreData; any other target
// makes the reference dynamic_cast throw std::bad_cast.
CoreData& Core(Dispatchable& self) { return dynamic_cast<CoreData&>(*static_cast<HostObjectDispatch&>(self).Target()); }

// The monitor argument must hold an object that is a HostEventSink. When the cast yields null, for
// example because the agent passed some other object, the call fails with a type-mismatch
// AgentError instead of reaching the context.
std::shared_ptr<HostEventSink> SinkOf(const Variant& value) {
    auto sink = std::dynamic_pointer_cast<HostEventSink>(value.ToObject());
    if (!sink)
        throw AgentError(vbError::kTypeMismatch, "Quillmet.Remote", "type mismatch: the agent's Monitor is expected");
    return sink;
}

// Builds a property-get entry that declares no arguments; the invoke's arguments are ignored and
// the getter's plain return value is wrapped in a Variant.
template <typename Get>
MemberInfo Getter(const char* name, T type, Get get) {
    return {name, MemberKind::PropertyGet, {}, type, [get](Dispatchable& self, Args) { return Variant(get(self)); }};
}

// A property get with one declared argument: the getter itself receives the argument span and
// reads a[0], so it relies on the invoke supplying that argument.
template <typename Get>
MemberInfo NamedGetter(const char* name, const char* argument, T argumentType, T type, Get get) {
    return {name, MemberKind::PropertyGet, {{argument, argumentType}}, type, [get](Dispatchable& self, Args args) {
                return Variant(get(self, args));
            }};
}

// A method entry whose declared result is Void: the call's own return is discarded and an empty
// Variant is answered.
template <typename Call>
MemberInfo Method(const char* name, std::vector<ArgumentInfo> arguments, Call call) {
    return {name, MemberKind::Method, std::move(arguments), T::Void, [call](Dispatchable& self, Args args) {
                call(self, args);
                return Variant();
            }};
}

}  // namespace

// Built once, on the first call, as a function-local static, so every caller gets the same table
// and the reference stays valid after it returns.
const DispatchTable& HostContextMembers() {
    static const DispatchTable table(
        "HostContext", "the host's context object",
        {
            NamedGetter("SessionProperty", "name", T::String, T::Variant,
                        [](Dispatchable& s, Args a) { return Context(s).SessionProperty(a[0].ToString()); }),
            Getter("Language", T::Long, [](Dispatchable& s) { return Context(s).Language(); }),
            Getter("UserKey", T::String, [](Dispatchable& s) { return Context(s).UserKey(); }),
            Getter("ProgramInformationFile", T::String,
                   [](Dispatchable& s) { return Context(s).ProgramInformationFile(); }),
            NamedGetter("MachineProperty", "name", T::String, T::Variant,
                        [](Dispatchable& s, Args a) { return Context(s).MachineProperty(a[0].ToString()); }),
            Getter("HostMlbVersion", T::Variant, [](Dispatchable& s) { return Context(s).HostMlbVersion(); }),
            Getter("MachineKey", T::String, [](Dispatchable& s) { return Context(s).MachineKey(); }),
            Getter("CommonDataProcess", T::Variant, [](Dispatchable& s) { return Context(s).CommonDataProcess(); }),
            Getter("CommonDataHandle", T::Variant, [](Dispatchable& s) { return Context(s).CommonDataHandle(); }),
            {"CommandPost",
             MemberKind::Method,
             {{"command", T::Variant}, {"wait", T::Boolean}, {"reportErrors", T::Boolean}},
             T::Long,
             [](Dispatchable& s, Args a) {
                 // The command goes to the context as the Variant it arrived as, unconverted; only
                 // wait and reportErrors are turned into booleans, and the context's result is
                 // answered as a Long.
                 return Variant(Context(s).CommandPost(a[0], a[1].ToBoolean(), a[2].ToBoolean()));
             }},
            Method("CommandPostPriority", {{"command", T::Variant}},
                   [](Dispatchable& s, Args a) { Context(s).CommandPostPriority(a[0]); }),
            Method("CommandAbort", {{"id", T::Long}},
                   [](Dispatchable& s, Args a) { Context(s).CommandAbort(a[0].ToLong()); }),
            {"InstructionAccumulator",
             MemberKind::PropertyLet,
             {{"instructions", T::Array}},
             T::Void,
             [](Dispatchable& s, Args a) {
                 // InstructionAccumulator is only settable: the table declares no get for it, and
                 // the let hands the whole array to the context and answers nothing.
                 Context(s).SetInstructionAccumulator(a[0].ToArray());
                 return Variant();
             }},
            Method("MonitorAttach", {{"monitor", T::Object}, {"events", T::Array}},
                   [](Dispatchable& s, Args a) {
                       // The events list is converted element by element, so a list of 3 and 7
                       // reaches the context as {3, 7}; each element goes through ToLong, whatever
                       // Variant type it arrived as.
                       std::vector<int32_t> events;
                       for (const Variant& event : a[1].ToArray().Elements()) events.push_back(event.ToLong());
                       Context(s).MonitorAttach(SinkOf(a[0]), events);
                   }),
            Method("MonitorDetach", {{"monitor", T::Object}},
                   [](Dispatchable& s, Args a) { Context(s).MonitorDetach(SinkOf(a[0])); }),
            Method("MonitorEventPost", {{"event", T::Long}, {"data", T::Variant}},
                   [](Dispatchable& s, Args a) { Context(s).MonitorEventPost(a[0].ToLong(), a[1]); }),
            Method("AgentComplete", {{"cancelled", T::Boolean}},
                   [](Dispatchable& s, Args a) { Context(s).AgentComplete(a[0].ToBoolean()); }),
        });
    return table;
}

// The table's class id is the same string HostSession's create compares against. S0D and s appear
// twice, once as get and once as let, so entries are told apart by kind as well as by name.
const DispatchTable& CoreDataMembers() {
    static const DispatchTable table(
        "CoreData", "Dorrant.Dorrant",
        {
            {"Initialize",
             MemberKind::Method,
             {{"process", T::Variant}, {"handle", T::Variant}},
             T::Boolean,
             [](Dispatchable& s, Args a) { return Variant(Core(s).Initialize(a[0], a[1])); }},
            Getter("S0", T::Long, [](Dispatchable& s) { return Core(s).S0(); }),
            Getter("S0D", T::String, [](Dispatchable& s) { return Core(s).S0D(); }),
            {"S0D",
             MemberKind::PropertyLet,
             {{"value", T::String}},
             T::Void,
             [](Dispatchable& s, Args a) {
                 // The let form of S0D: the string value is passed to SetS0D and nothing is
                 // answered.
                 Core(s).SetS0D(a[0].ToString());
                 return Variant();
             }},
            Getter("S7", T::Double, [](Dispatchable& s) { return Core(s).S7(); }),
            Getter("s8", T::Double, [](Dispatchable& s) { return Core(s).s8(); }),
            Getter("s10", T::Double, [](Dispatchable& s) { return Core(s).s10(); }),
            Getter("s11", T::Double, [](Dispatchable& s) { return Core(s).s11(); }),
            {"s",
             MemberKind::PropertyGet,
             {{"i", T::Long}, {"j", T::Long}},
             T::Double,
             [](Dispatchable& s, Args a) { return Variant(Core(s).s(a[0].ToLong(), a[1].ToLong())); }},
            {"s",
             MemberKind::PropertyLet,
             {{"i", T::Long}, {"j", T::Long}, {"value", T::Double}},
             T::Void,
             [](Dispatchable& s, Args a) {
                 // The let form of s takes the two indices first and the new value last, in the
                 // order the entry declares them.
                 Core(s).SetS(a[0].ToLong(), a[1].ToLong(), a[2].ToDouble());
                 return Variant();
             }},
            Getter("s1", T::Long, [](Dispatchable& s) { return Core(s).s1(); }),
            Getter("S4", T::Long, [](Dispatchable& s) { return Core(s).S4(); }),
            NamedGetter("S6A", "index", T::Long, T::Long,
                        [](Dispatchable& s, Args a) { return Core(s).S6A(a[0].ToLong()); }),
            Getter("MpOnLine", T::Boolean, [](Dispatchable& s) { return Core(s).MpOnLine(); }),
            Getter("Inches", T::Boolean, [](Dispatchable& s) { return Core(s).Inches(); }),
            Getter("Snapshot", T::Boolean, [](Dispatchable& s) { return Core(s).Snapshot(); }),
            Getter("Altitude", T::Double, [](Dispatchable& s) { return Core(s).Altitude(); }),
            Getter("Clearance", T::Double, [](Dispatchable& s) { return Core(s).Clearance(); }),
            Method("Reset", {}, [](Dispatchable& s, Args) { Core(s).Reset(); }),
            Getter("LimitTolerancing", T::Boolean, [](Dispatchable& s) { return Core(s).LimitTolerancing(); }),
            Getter("MMCTolerancing", T::Boolean, [](Dispatchable& s) { return Core(s).MMCTolerancing(); }),
            Getter("DataAddress", T::Long, [](Dispatchable& s) { return Core(s).DataAddress(); }),
        });
    return table;
}

}  // namespace quillmet::remote
