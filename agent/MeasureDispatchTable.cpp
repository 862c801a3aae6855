// Measure's dispatch table: every public member in interface order, for hosts that call by name
// and for the type library listing.
#include "agent/Measure.h"

#include "agent/ProgramState.h"
#include "platform/automation/AgentError.h"
#include "platform/ui/TextBox.h"

namespace quillmet {
namespace {

using T = DispatchType;
using Args = std::span<Variant>;

// The cast is unchecked, so it is correct only when the object passed to an invoker is a Measure,
// which holds while these entries are used only through Measure::Table.
Measure& Self(Dispatchable& object) { return static_cast<Measure&>(object); }

// The getter's invoker ignores the argument span, so any arguments a caller passes to a plain
// property read are dropped.
MemberInfo Get(std::string name, T type, std::function<Variant(Measure&)> get) {
    return {std::move(name), MemberKind::PropertyGet, {}, type, [get = std::move(get)](Dispatchable& self, Args) {
                return get(Self(self));
            }};
}

// The setter declares one parameter, vNewValue, of the property's own type, and returns Void; the
// invoker reads args[0] without checking the span's size, so the dispatcher must supply that
// argument.
MemberInfo Let(std::string name, T type, std::function<void(Measure&, const Variant&)> let) {
    return {std::move(name),
            MemberKind::PropertyLet,
            {{"vNewValue", type}},
            T::Void,
            [let = std::move(let)](Dispatchable& self, Args args) {
                let(Self(self), args[0]);
                return Variant();
            }};
}

// The declared argument list is what the type library shows; the call lambda gets the raw span and
// converts each slot itself, in declaration order.
MemberInfo Method(std::string name, std::vector<ArgumentInfo> arguments, T result,
                  std::function<Variant(Measure&, Args)> call) {
    return {std::move(name), MemberKind::Method, std::move(arguments), result,
            [call = std::move(call)](Dispatchable& self, Args args) { return call(Self(self), args); }};
}

// Builds a parameterless Void method on top of Method, discarding nothing but the empty span and
// returning an empty Variant.
MemberInfo Action(std::string name, std::function<void(Measure&)> call) {
    return Method(std::move(name), {}, T::Void, [call = std::move(call)](Measure& m, Args) {
        call(m);
        return Variant();
    });
}

// A Boolean property with both accessors.
void BooleanProperty(std::vector<MemberInfo>& members, const std::string& name, bool (Measure::*get)() const,
                     void (Measure::*set)(bool)) {
    // The getter goes in before the setter under the same name, both calling through member
    // function pointers; the setter converts the incoming value with ToBoolean.
    members.push_back(Get(name, T::Boolean, [get](Measure& m) { return Variant((m.*get)()); }));
    members.push_back(Let(name, T::Boolean, [set](Measure& m, const Variant& v) { (m.*set)(v.ToBoolean()); }));
}

// Only a PropertyGet entry is added, so no PropertyLet exists under that name.
void BooleanReadOnly(std::vector<MemberInfo>& members, const std::string& name, std::function<bool(Measure&)> get) {
    members.push_back(Get(name, T::Boolean, [get = std::move(get)](Measure& m) { return Variant(get(m)); }));
}

// Any object that is not a ui::TextBox, including a null object from ToObject, fails the cast and
// raises a type-mismatch AgentError with source Quillmet.Measure.
ui::TextBox& TextBoxArgument(const Variant& value) {
    auto box = std::dynamic_pointer_cast<ui::TextBox>(value.ToObject());
    if (!box) throw AgentError(vbError::kTypeMismatch, "Quillmet.Measure", "type mismatch: a text box is required");
    return *box;
}

// Entries appear in push order; a property with both accessors contributes two entries under one
// name, Get first, so the listing shows each such name twice.
std::vector<MemberInfo> Members() {
    std::vector<MemberInfo> m;
    m.push_back(Action("ShowSelf", [](Measure& a) { a.ShowSelf(); }));
    // args[0] is taken as the host's object and args[1] as the command string;
    // Measure::Initialize's bool comes back as a Boolean.
    m.push_back(Method("Initialize", {{"obj", T::Object}, {"sCmd", T::String}}, T::Boolean, [](Measure& a, Args args) {
        return Variant(a.Initialize(args[0].ToObject(), args[1].ToString()));
    }));
    m.push_back(Action("Terminate", [](Measure& a) { a.Terminate(); }));
    m.push_back(Action("PostEnable", [](Measure& a) { a.PostEnable(); }));
    m.push_back(Action("PostDisable", [](Measure& a) { a.PostDisable(); }));
    m.push_back(Method("CommandComplete", {{"lID", T::Long}}, T::Void, [](Measure& a, Args args) {
        a.CommandComplete(args[0].ToLong());
        return Variant();
    }));
    m.push_back(Get("Name", T::String, [](Measure& a) { return Variant(a.Name()); }));
    m.push_back(Method("InternalPostPriority", {{"v", T::Variant}}, T::Void, [](Measure& a, Args args) {
        a.InternalPostPriority(args[0]);
        return Variant();
    }));
    m.push_back(Method("InternalInsertCommand", {{"sKey", T::String}, {"sCmd", T::String}, {"iType", T::Integer}},
                       T::Void, [](Measure& a, Args args) {
                           a.InternalInsertCommand(args[0].ToString(), args[1].ToString(), args[2].ToInteger());
                           return Variant();
                       }));
    // Context and MLB are wrapped in ObjectRef so they can be returned as T::Object.
    m.push_back(Get("Context", T::Object, [](Measure& a) { return Variant(ObjectRef(a.Context())); }));
    m.push_back(Get("MLB", T::Object, [](Measure& a) { return Variant(ObjectRef(a.MLB())); }));
    // The result of a.FMC() is discarded; once it has run, the getter returns Program().fmcObject,
    // the process-wide object kept for calls by name.
    m.push_back(Get("FMC", T::Object, [](Measure& a) {
        a.FMC();
        return Variant(Program().fmcObject);
    }));
    m.push_back(Method("InternalSendCommand", {{"v", T::Variant}, {"vError", T::Variant, true}}, T::Void,
                       [](Measure& a, Args args) {
                           // When the caller omits vError, report stays empty and
                           // InternalSendCommand gets no choice; otherwise the value is converted
                           // with ToBoolean.
                           std::optional<bool> report;
                           if (!args[1].IsMissing()) report = args[1].ToBoolean();
                           a.InternalSendCommand(args[0], report);
                           return Variant();
                       }));
    BooleanReadOnly(m, "RotaryTable", [](Measure& a) { return a.RotaryTable(); });
    BooleanReadOnly(m, "DCCAvailable", [](Measure& a) { return a.DCCAvailable(); });
    BooleanReadOnly(m, "SMP400Available", [](Measure& a) { return a.SMP400Available(); });
    m.push_back(Method("AddHistory", {{"iValue", T::Integer}}, T::Void, [](Measure& a, Args args) {
        a.AddHistory(args[0].ToInteger());
        return Variant();
    }));
    m.push_back(Action("MainThread", [](Measure& a) { a.MainThread(); }));
    // Title is exposed as a Long, not as a String.
    m.push_back(Get("Title", T::Long, [](Measure& a) { return Variant(a.Title()); }));
    BooleanProperty(m, "Cancel", &Measure::Cancel, &Measure::SetCancel);
    BooleanProperty(m, "bAck", &Measure::bAck, &Measure::SetbAck);
    BooleanProperty(m, "Advance", &Measure::Advance, &Measure::SetAdvance);
    BooleanProperty(m, "Advanced", &Measure::Advanced, &Measure::SetAdvanced);
    BooleanProperty(m, "Drive", &Measure::Drive, &Measure::SetDrive);
    BooleanProperty(m, "QualifyPoint", &Measure::QualifyPoint, &Measure::SetQualifyPoint);
    BooleanProperty(m, "SkipToReport", &Measure::SkipToReport, &Measure::SetSkipToReport);
    BooleanProperty(m, "StreamlinedMode", &Measure::StreamlinedMode, &Measure::SetStreamlinedMode);
    BooleanProperty(m, "ProbeComp", &Measure::ProbeComp, &Measure::SetProbeComp);
    // Integer properties are written out as explicit Get and Let pairs, since BooleanProperty
    // covers only bool accessors.
    m.push_back(Get("Mode", T::Integer, [](Measure& a) { return Variant(a.Mode()); }));
    m.push_back(Let("Mode", T::Integer, [](Measure& a, const Variant& v) { a.SetMode(v.ToInteger()); }));
    BooleanProperty(m, "DriveButtonEnabled", &Measure::DriveButtonEnabled, &Measure::SetDriveButtonEnabled);
    m.push_back(Get("ScanMode", T::Integer, [](Measure& a) { return Variant(a.ScanMode()); }));
    m.push_back(Let("ScanMode", T::Integer, [](Measure& a, const Variant& v) { a.SetScanMode(v.ToInteger()); }));
    BooleanReadOnly(m, "TouchMode", [](Measure& a) { return a.TouchMode(); });
    BooleanReadOnly(m, "AnalogMode", [](Measure& a) { return a.AnalogMode(); });
    BooleanReadOnly(m, "AutoMode", [](Measure& a) { return a.AutoMode(); });
    BooleanReadOnly(m, "TeachMode", [](Measure& a) { return a.TeachMode(); });
    BooleanReadOnly(m, "AutoPlane", [](Measure& a) { return a.AutoPlane(); });
    BooleanReadOnly(m, "AutoPlaneAllowed", [](Measure& a) { return a.AutoPlaneAllowed(); });
    BooleanReadOnly(m, "SkipMode", [](Measure& a) { return a.SkipMode(); });
    BooleanReadOnly(m, "Feature2D", [](Measure& a) { return a.Feature2D(); });
    BooleanReadOnly(m, "FeatureIntExt", [](Measure& a) { return a.FeatureIntExt(); });
    BooleanReadOnly(m, "FeatureInternal", [](Measure& a) { return a.FeatureInternal(); });
    BooleanReadOnly(m, "ExtrasNeeded", [](Measure& a) { return a.ExtrasNeeded(); });
    m.push_back(Get("Prompt", T::String, [](Measure& a) { return Variant(a.Prompt()); }));
    m.push_back(Let("Prompt", T::String, [](Measure& a, const Variant& v) { a.SetPrompt(v.ToString()); }));
    m.push_back(Get("Process", T::Integer, [](Measure& a) { return Variant(a.Process()); }));
    m.push_back(Let("Process", T::Integer, [](Measure& a, const Variant& v) { a.SetProcess(v.ToInteger()); }));
    m.push_back(Get("ClearDirection", T::String, [](Measure& a) { return Variant(a.ClearDirection()); }));
    m.push_back(Get("ActivePlane", T::String, [](Measure& a) { return Variant(a.ActivePlane()); }));
    // Assigning ActivePlane takes the plane's text and calls SetActivePlaneText, while the
    // separate SetActivePlane method below takes an integer.
    m.push_back(
        Let("ActivePlane", T::String, [](Measure& a, const Variant& v) { a.SetActivePlaneText(v.ToString()); }));
    m.push_back(Method("SetActivePlane", {{"iValue", T::Integer}}, T::Void, [](Measure& a, Args args) {
        a.SetActivePlane(args[0].ToInteger());
        return Variant();
    }));
    // PointsNeeded and PointsTaken are readable and writable as Long; DefaultPoints below has only
    // a getter.
    m.push_back(Get("PointsNeeded", T::Long, [](Measure& a) { return Variant(a.PointsNeeded()); }));
    m.push_back(Let("PointsNeeded", T::Long, [](Measure& a, const Variant& v) { a.SetPointsNeeded(v.ToLong()); }));
    m.push_back(Get("PointsTaken", T::Long, [](Measure& a) { return Variant(a.PointsTaken()); }));
    m.push_back(Let("PointsTaken", T::Long, [](Measure& a, const Variant& v) { a.SetPointsTaken(v.ToLong()); }));
    m.push_back(Get("DefaultPoints", T::Long, [](Measure& a) { return Variant(a.DefaultPoints()); }));
    BooleanReadOnly(m, "AllowMorePoints", [](Measure& a) { return a.AllowMorePoints(); });
    // ProbeCompType reads back as a String but is set through the SetProbeCompType method with an
    // integer.
    m.push_back(Get("ProbeCompType", T::String, [](Measure& a) { return Variant(a.ProbeCompType()); }));
    m.push_back(Method("SetProbeCompType", {{"iValue", T::Integer}}, T::Void, [](Measure& a, Args args) {
        a.SetProbeCompType(args[0].ToInteger());
        return Variant();
    }));
    BooleanReadOnly(m, "OkToBack", [](Measure& a) { return a.OkToBack(); });
    m.push_back(Action("DeletePoint", [](Measure& a) { a.DeletePoint(); }));
    m.push_back(Action("MELoadCommandList", [](Measure& a) { a.MELoadCommandList(); }));
    m.push_back(Method("MESetCommand", {{"sKey", T::String}}, T::Void, [](Measure& a, Args args) {
        a.MESetCommand(args[0].ToString());
        return Variant();
    }));
    m.push_back(Get("LinearFormat", T::String, [](Measure& a) { return Variant(a.LinearFormat()); }));
    m.push_back(Get("AngularFormat", T::String, [](Measure& a) { return Variant(a.AngularFormat()); }));
    m.push_back(Method("CallbackSendCommand", {{"vCmd", T::Variant}}, T::Boolean,
                       [](Measure& a, Args args) { return Variant(a.CallbackSendCommand(args[0])); }));
    m.push_back(Get("CallbackCommon", T::Object, [](Measure& a) { return Variant(ObjectRef(a.CallbackCommon())); }));
    BooleanReadOnly(m, "Touch", [](Measure& a) { return a.Touch(); });
    BooleanReadOnly(m, "Large", [](Measure& a) { return a.Large(); });
    BooleanProperty(m, "VerifyProbeComp", &Measure::VerifyProbeComp, &Measure::SetVerifyProbeComp);
    // ctrl goes through TextBoxArgument, so any object other than a text box raises a type
    // mismatch before TouchKeyboard runs.
    m.push_back(Method("TouchKeyboard", {{"sPrompt", T::String}, {"ctrl", T::Object, false, true}}, T::Void,
                       [](Measure& a, Args args) {
                           a.TouchKeyboard(args[0].ToString(), TextBoxArgument(args[1]));
                           return Variant();
                       }));
    m.push_back(Method("TouchKeyPad", {{"sPrompt", T::String}, {"ctrl", T::Object, false, true}}, T::Void,
                       [](Measure& a, Args args) {
                           a.TouchKeyPad(args[0].ToString(), TextBoxArgument(args[1]));
                           return Variant();
                       }));
    m.push_back(Method("CommandsToCADPath", {{"v", T::Variant}}, T::Void, [](Measure& a, Args args) {
        a.CommandsToCADPath(args[0]);
        return Variant();
    }));
    m.push_back(Get("CADPathCommandFile", T::String, [](Measure& a) { return Variant(a.CADPathCommandFile()); }));
    BooleanReadOnly(m, "AutoFeatureMode", [](Measure& a) { return a.AutoFeatureMode(); });
    // LegalFeature is an indexed property, so it is built as a raw MemberInfo: Get declares no
    // arguments, while this entry declares Index and converts args[0] with ToInteger.
    m.push_back({"LegalFeature",
                 MemberKind::PropertyGet,
                 {{"Index", T::Integer}},
                 T::Integer,
                 [](Dispatchable& self, Args args) { return Variant(Self(self).LegalFeature(args[0].ToInteger())); }});
    m.push_back(Get("ChosenFeatureType", T::Integer, [](Measure& a) { return Variant(a.ChosenFeatureType()); }));
    BooleanProperty(m, "FormFitAlignment", &Measure::FormFitAlignment, &Measure::SetFormFitAlignment);
    // FormFitFeature passes its Variant through unconverted in both directions.
    m.push_back(Get("FormFitFeature", T::Variant, [](Measure& a) { return a.FormFitFeature(); }));
    m.push_back(Let("FormFitFeature", T::Variant, [](Measure& a, const Variant& v) { a.SetFormFitFeature(v); }));
    return m;
}

}  // namespace

const DispatchTable* Measure::Table() const {
    // As a function-local static, the table is built by Members() once, on the first call, with
    // initialization the language makes thread-safe; every later call returns the same table.
    static const DispatchTable table("Measure", "Quillmet.Measure", Members());
    return &table;
}

}  // namespace quillmet
