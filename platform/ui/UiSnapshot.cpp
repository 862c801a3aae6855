// UiSnapshot: walking the windows through their property tables.
#include "platform/ui/UiSnapshot.h"

#include "platform/automation/VariantArray.h"
#include "platform/canvas/DisplayListJson.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"

namespace quillmet::ui {

// Searches linearly in table order, and the first entry with exactly this name wins; a name the
// table lacks yields a default-constructed Variant.
Variant SnapshotNode::Property(std::string_view name) const {
    for (const auto& [key, value] : properties)
        if (key == name) return value;
    return {};
}

// The search is depth-first and checks this node before its children, taking children in stored
// order, so the first node with an equal path is returned.
const SnapshotNode* SnapshotNode::Find(std::string_view wanted) const {
    if (path == wanted) return this;
    for (const auto& child : children)
        if (const SnapshotNode* found = child.Find(wanted)) return found;
    return nullptr;
}

// Forms are tried in snapshot order, and each form's own Find covers everything it contains.
const SnapshotNode* UiSnapshot::Find(std::string_view path) const {
    for (const auto& form : forms)
        if (const SnapshotNode* found = form.Find(path)) return found;
    return nullptr;
}

SnapshotNode SnapshotOf(const Control& control) {
    SnapshotNode node;
    node.path = control.Path();
    node.className = std::string(control.ClassName());
    node.name = control.Name();
    node.index = control.Index();
    node.hWnd = control.hWnd();
    node.focused = control.HasFocus();
    // Each value comes from the property's getter on the live control, so the node holds what the
    // getters report at this moment.
    const auto properties = control.Properties().All();
    node.properties.reserve(properties.size());
    for (const PropertyInfo* property : properties)
        node.properties.emplace_back(property->name, property->get(control));
    // The display list is copied into the optional, so later drawing on the control leaves the
    // snapshot as it was.
    if (const DisplayList* drawing = control.RecordedDrawing()) node.drawing = *drawing;
    // Only containers are descended into, so a control that is not a container keeps an empty
    // children list.
    if (control.IsContainer())
        for (const Control* child : control.ContainedControls()) node.children.push_back(SnapshotOf(*child));
    return node;
}

UiSnapshot TakeSnapshot() {
    UiSnapshot snapshot;
    for (const auto& form : Forms::Loaded()) snapshot.forms.push_back(SnapshotOf(*form));
    if (const Form* active = Forms::Active()) snapshot.activeForm = active->Path();
    // A second pass over the loaded forms, in the same order, collects the paths of those shown
    // modally.
    for (const auto& form : Forms::Loaded())
        if (form->ShownModally()) snapshot.modalForms.push_back(form->Path());
    return snapshot;
}

// Object references become JSON null. Integer and Long both go out through ToLong, and a Date goes
// out as its double value. Arrays are converted element by element and recursively, and a type
// outside the switch falls through to null.
nlohmann::json VariantToJson(const Variant& value) {
    switch (value.Type()) {
        case VariantType::Empty:
        case VariantType::Missing:
        case VariantType::Null:
        case VariantType::Object: return nullptr;
        case VariantType::Boolean: return value.ToBoolean();
        case VariantType::Integer:
        case VariantType::Long: return value.ToLong();
        case VariantType::Single:
        case VariantType::Double:
        case VariantType::Date: return value.ToDouble();
        case VariantType::String: return value.ToString();
        case VariantType::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (const auto& element : value.ToArray().Elements()) array.push_back(VariantToJson(element));
            return array;
        }
    }
    return nullptr;
}

nlohmann::json ToJson(const SnapshotNode& node) {
    nlohmann::json json{{"path", node.path},   {"class", node.className}, {"name", node.name},
                        {"index", node.index}, {"hWnd", node.hWnd},       {"focused", node.focused}};
    nlohmann::json properties = nlohmann::json::object();
    // The properties become one JSON object keyed by property name.
    for (const auto& [name, value] : node.properties) properties[name] = VariantToJson(value);
    json["properties"] = std::move(properties);
    // "drawing" is written only when the node has a display list, while "children" is always
    // written, as an empty array for a leaf.
    if (node.drawing) json["drawing"] = DisplayListToJson(*node.drawing);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : node.children) children.push_back(ToJson(child));
    json["children"] = std::move(children);
    return json;
}

nlohmann::json ToJson(const UiSnapshot& snapshot) {
    nlohmann::json forms = nlohmann::json::array();
    for (const auto& form : snapshot.forms) forms.push_back(ToJson(form));
    return {{"forms", std::move(forms)}, {"activeForm", snapshot.activeForm}, {"modalForms", snapshot.modalForms}};
}

}  // namespace quillmet::ui
