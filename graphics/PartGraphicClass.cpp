// PartGraphicClass: the part graphic's dispatch table, in its interface order, and its registration.
#include "graphics/PartGraphicClass.h"

#include "graphics/PartGraphic.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"

namespace quillmet {
namespace {

using T = DispatchType;
using Args = std::span<Variant>;

// An unchecked downcast: every lambda in this table passes the object it was dispatched on through
// here, so the table must only be used with PartGraphic objects, whose Table returns it.
PartGraphic& Self(Dispatchable& object) { return static_cast<PartGraphic&>(object); }

// Builds a property get with no declared arguments; the lambda ignores the argument span and
// returns the getter's Variant as the member's result.
MemberInfo Get(std::string name, T type, std::function<Variant(PartGraphic&)> get) {
    return {std::move(name), MemberKind::PropertyGet, {}, type, [get = std::move(get)](Dispatchable& self, Args) {
                return get(Self(self));
            }};
}

// Builds a property let with a single argument named vNewValue of the given type and a Void
// result; the setter receives args[0] unconverted and converts it itself.
MemberInfo Let(std::string name, T type, std::function<void(PartGraphic&, const Variant&)> let) {
    return {std::move(name),
            MemberKind::PropertyLet,
            {{"vNewValue", type}},
            T::Void,
            [let = std::move(let)](Dispatchable& self, Args args) {
                let(Self(self), args[0]);
                // Lets have no result, so the dispatcher gets an Empty Variant.
                return Variant();
            }};
}

// Builds a method with the declared argument list and a Void result; the call receives the whole
// argument span and converts each argument itself.
MemberInfo Method(std::string name, std::vector<ArgumentInfo> arguments, std::function<void(PartGraphic&, Args)> call) {
    return {std::move(name), MemberKind::Method, std::move(arguments), T::Void,
            [call = std::move(call)](Dispatchable& self, Args args) {
                call(Self(self), args);
                return Variant();
            }};
}

// Adds an extent's get and then its let, both typed Variant, through member pointers so the four
// extents share one helper; the get must come first to keep the interface order.
void Extent(std::vector<MemberInfo>& m, const std::string& name, Variant (PartGraphic::*get)() const,
            void (PartGraphic::*set)(const Variant&)) {
    m.push_back(Get(name, T::Variant, [get](PartGraphic& g) { return (g.*get)(); }));
    m.push_back(Let(name, T::Variant, [set](PartGraphic& g, const Variant& v) { (g.*set)(v); }));
}

// The same for a Boolean flag; the let converts the value with ToBoolean before the setter sees
// it.
void Flag(std::vector<MemberInfo>& m, const std::string& name, bool (PartGraphic::*get)() const,
          void (PartGraphic::*set)(bool)) {
    m.push_back(Get(name, T::Boolean, [get](PartGraphic& g) { return Variant((g.*get)()); }));
    m.push_back(Let(name, T::Boolean, [set](PartGraphic& g, const Variant& v) { (g.*set)(v.ToBoolean()); }));
}

// The push_back order is the table order, so it must follow the interface order declared in
// PartGraphic.h; moving a line moves that member in the table.
std::vector<MemberInfo> Members() {
    std::vector<MemberInfo> m;
    Extent(m, "OriginX", &PartGraphic::OriginX, &PartGraphic::SetOriginX);
    Extent(m, "OriginY", &PartGraphic::OriginY, &PartGraphic::SetOriginY);
    Extent(m, "Height", &PartGraphic::Height, &PartGraphic::SetHeight);
    Extent(m, "Width", &PartGraphic::Width, &PartGraphic::SetWidth);
    Flag(m, "CrossHair", &PartGraphic::CrossHair, &PartGraphic::SetCrossHair);
    Flag(m, "ShowPoints", &PartGraphic::ShowPoints, &PartGraphic::SetShowPoints);
    Flag(m, "ShowVector", &PartGraphic::ShowVector, &PartGraphic::SetShowVector);
    Flag(m, "ShowPlane", &PartGraphic::ShowPlane, &PartGraphic::SetShowPlane);
    // GraphicColor is a Long, a 32-bit colour converted with ToLong, while GraphicWidth below is a
    // 16-bit Integer.
    m.push_back(Get("GraphicColor", T::Long, [](PartGraphic& g) { return Variant(g.GraphicColor()); }));
    m.push_back(Let("GraphicColor", T::Long, [](PartGraphic& g, const Variant& v) { g.SetGraphicColor(v.ToLong()); }));
    m.push_back(Get("GraphicWidth", T::Integer, [](PartGraphic& g) { return Variant(g.GraphicWidth()); }));
    m.push_back(
        Let("GraphicWidth", T::Integer, [](PartGraphic& g, const Variant& v) { g.SetGraphicWidth(v.ToInteger()); }));
    // SelectedPoint has a let but no get, and its Variant goes to SetSelectedPoint unconverted, so
    // PartGraphic alone decides how to read it.
    m.push_back(Let("SelectedPoint", T::Variant, [](PartGraphic& g, const Variant& v) { g.SetSelectedPoint(v); }));
    m.push_back(Get("Points", T::Integer, [](PartGraphic& g) { return Variant(g.Points()); }));
    m.push_back(Let("Points", T::Integer, [](PartGraphic& g, const Variant& v) { g.SetPoints(v.ToInteger()); }));
    // The surface is handed back as a Dispatchable; a surface that is not also a Dispatchable
    // comes back as a null object.
    m.push_back(Get("GraphicControl", T::Object, [](PartGraphic& g) {
        return Variant(std::dynamic_pointer_cast<Dispatchable>(g.GraphicControl()));
    }));
    m.push_back(Let("GraphicControl", T::Object, [](PartGraphic& g, const Variant& v) {
        ObjectRef object = v.ToObject();
        auto surface = std::dynamic_pointer_cast<DrawingSurface>(object);
        // Nothing passes with a null surface, which detaches the graphic; any other object that is
        // not a DrawingSurface raises the type mismatch before SetGraphicControl runs, so the old
        // surface stays attached.
        if (object && !surface)
            throw AgentError(vbError::kTypeMismatch, "Quillmet.PartGraphic",
                             "type mismatch: the graphic control must be a picture box");
        g.SetGraphicControl(std::move(surface));
    }));
    m.push_back(Get("GraphicType", T::Integer, [](PartGraphic& g) { return Variant(g.GraphicType()); }));
    m.push_back(
        Let("GraphicType", T::Integer, [](PartGraphic& g, const Variant& v) { g.SetGraphicType(v.ToInteger()); }));
    m.push_back(Method("Reset", {}, [](PartGraphic& g, Args) { g.Reset(); }));
    // The two arguments are converted in their declared order, index first, then the selection
    // flag.
    m.push_back(Method("MeasuredPoint", {{"iPointIndex", T::Integer}, {"bSelection", T::Boolean}},
                       [](PartGraphic& g, Args args) { g.MeasuredPoint(args[0].ToInteger(), args[1].ToBoolean()); }));
    m.push_back(Method("GraphicDraw", {}, [](PartGraphic& g, Args) { g.GraphicDraw(); }));
    m.push_back(Method("GraphicClear", {}, [](PartGraphic& g, Args) { g.GraphicClear(); }));
    return m;
}

}  // namespace

const DispatchTable* PartGraphic::Table() const {
    // Built once, on the first call, as a function-local static and shared by every PartGraphic;
    // Members runs only that once.
    static const DispatchTable table("PartGraphic", "Quillmet.PartGraphic", Members());
    return &table;
}

void RegisterPartGraphicClass() {
    // Each creation through the registry makes a new default PartGraphic, which has type -1 and no
    // surface until both lets are made.
    ClassRegistry::Instance().Register("Quillmet.PartGraphic", [] { return std::make_shared<PartGraphic>(); });
}

}  // namespace quillmet
