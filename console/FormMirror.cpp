// FormMirror: one walk per turn over the loaded windows, compared with the last walk.
#include "console/FormMirror.h"

#include <algorithm>
#include <cstdio>

#include "platform/canvas/Colors.h"
#include "platform/canvas/DisplayListJson.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UiSnapshot.h"

namespace quillmet::console {
namespace {

nlohmann::json PropertiesOf(const ui::Control& control) {
    nlohmann::json properties = nlohmann::json::object();
    for (const ui::PropertyInfo* property : control.Properties().All())
        properties[property->name] = ui::VariantToJson(property->get(control));
    return properties;
}

// What the painter derives from the properties and the page needs to draw as it does.
nlohmann::json LayoutOf(const ui::Control& control) {
    nlohmann::json layout = nlohmann::json::object();
    if (const auto* form = dynamic_cast<const ui::Form*>(&control)) {
        layout["border"] = form->BorderWidth();
        layout["titleBar"] = form->HasTitleBar() ? form->TitleBarHeight() : 0.0F;
        layout["modal"] = form->ShownModally();
    } else if (const auto* picture = dynamic_cast<const ui::PictureBox*>(&control)) {
        layout["border"] = picture->BorderWidth();
    } else if (const auto* list = dynamic_cast<const ui::ListView*>(&control)) {
        layout["headerHeight"] = list->HeaderHeight();
        layout["rowHeight"] = list->RowHeight();
        layout["topIndex"] = list->TopIndex();
    } else if (const auto* tabs = dynamic_cast<const ui::TabStrip*>(&control)) {
        layout["tabRowHeight"] = tabs->TabRowHeight();
    } else if (const auto* text = dynamic_cast<const ui::TextBox*>(&control)) {
        layout["displayText"] = text->DisplayText();
    }
    layout["enabled"] = control.EffectivelyEnabled();
    return layout;
}

const DisplayList* DrawingOf(const ui::Control& control) {
    const auto* picture = dynamic_cast<const ui::PictureBox*>(&control);
    return picture ? &picture->Drawing().List() : nullptr;
}

}  // namespace

nlohmann::json FormMirror::NodeJson(const ui::Control& control) {
    nlohmann::json node{{"path", control.Path()}, {"class", control.ClassName()}, {"focused", control.HasFocus()}};
    node["p"] = PropertiesOf(control);
    node["layout"] = LayoutOf(control);
    if (const DisplayList* drawing = DrawingOf(control)) node["drawing"] = DisplayListToJson(*drawing);
    if (control.IsContainer()) {
        nlohmann::json children = nlohmann::json::array();
        for (const ui::Control* child : control.ContainedControls()) children.push_back(NodeJson(*child));
        node["children"] = std::move(children);
    }
    return node;
}

nlohmann::json FormMirror::SystemColors() {
    nlohmann::json colors = nlohmann::json::object();
    for (uint32_t index = 0; index <= 0x18; ++index) {
        const uint32_t rgb = ResolveColor(0x80000000U | index);
        char css[8];
        std::snprintf(css, sizeof css, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        colors[std::to_string(index)] = css;
    }
    return colors;
}

namespace {

// A drawing that grew or was redone in part: the figures the page keeps and those that follow.
void DrawingChange(const DisplayList& before, const DisplayList& now, nlohmann::json& update) {
    size_t keep = 0;
    while (keep < before.Size() && keep < now.Size() && before[keep] == now[keep]) ++keep;
    if (keep == 0) {
        update["drawing"] = DisplayListToJson(now);
        return;
    }
    DisplayList added;
    for (size_t i = keep; i < now.Size(); ++i) added.Add(now[i]);
    update["drawingKeep"] = keep;
    update["drawingAdd"] = DisplayListToJson(added);
}

}  // namespace

FormMirror::NodeState FormMirror::StateOf(const ui::Control& control) {
    NodeState state;
    state.className = std::string(control.ClassName());
    state.properties = PropertiesOf(control);
    state.properties["layout"] = LayoutOf(control);
    state.focused = control.HasFocus();
    if (const DisplayList* drawing = DrawingOf(control)) state.drawing = *drawing;
    if (control.IsContainer())
        for (const ui::Control* child : control.ContainedControls())
            state.children.push_back(child->Path() + ":" + std::string(child->ClassName()));
    return state;
}

void FormMirror::Record(const ui::Control& control, std::map<std::string, NodeState>& nodes) {
    nodes[control.Path()] = StateOf(control);
    if (control.IsContainer())
        for (const ui::Control* child : control.ContainedControls()) Record(*child, nodes);
}

void FormMirror::Compare(const ui::Control& control, std::map<std::string, NodeState>& nodes, nlohmann::json& updates,
                         nlohmann::json& regrouped) const {
    const std::string path = control.Path();
    const NodeState& state = nodes[path] = StateOf(control);
    // The caller compares only controls the page has.
    const NodeState& old = m_nodes.at(path);
    nlohmann::json update{{"path", path}};
    nlohmann::json set = nlohmann::json::object();
    for (const auto& [name, value] : state.properties.items())
        if (!old.properties.contains(name) || old.properties[name] != value) set[name] = value;
    // The derived layout travels whole: it is small and read as one.
    if (set.contains("layout")) {
        update["layout"] = set["layout"];
        set.erase("layout");
    }
    if (!set.empty()) update["p"] = std::move(set);
    if (state.focused != old.focused) update["focused"] = state.focused;
    if (!(state.drawing == old.drawing)) DrawingChange(old.drawing, state.drawing, update);
    if (update.size() > 1) updates.push_back(std::move(update));
    if (!control.IsContainer()) return;

    const bool regroup = state.children != old.children;
    nlohmann::json order = nlohmann::json::array();
    size_t i = 0;
    for (const ui::Control* child : control.ContainedControls()) {
        const std::string& key = state.children[i++];
        if (std::find(old.children.begin(), old.children.end(), key) != old.children.end()) {
            if (regroup) order.push_back({{"keep", child->Path()}});
            Compare(*child, nodes, updates, regrouped);
        } else {
            // A control new to the page goes whole.
            order.push_back(NodeJson(*child));
            Record(*child, nodes);
        }
    }
    // Controls came or went here: the page puts the container's controls in this order, keeping
    // the ones it has and dropping those not named.
    if (regroup) regrouped.push_back({{"path", path}, {"children", std::move(order)}});
}

nlohmann::json FormMirror::Full() {
    m_nodes.clear();
    m_order.clear();
    // Against an empty picture every window is new and goes whole.
    nlohmann::json changes = Changes();
    return {{"forms", changes.value("replace", nlohmann::json::array())}, {"order", m_order}, {"active", m_active},
            {"modal", m_modal}, {"pointer", m_pointer}, {"beeps", m_beeps}};
}

nlohmann::json FormMirror::Changes() {
    nlohmann::json changes = nlohmann::json::object();
    std::map<std::string, NodeState> nodes;
    std::vector<std::string> order;
    nlohmann::json replaced = nlohmann::json::array();
    nlohmann::json updates = nlohmann::json::array();
    nlohmann::json regrouped = nlohmann::json::array();
    for (const auto& form : ui::Forms::Loaded()) {
        const std::string path = form->Path();
        order.push_back(path);
        const auto known = m_nodes.find(path);
        if (known == m_nodes.end() || known->second.className != "Form") {
            replaced.push_back(NodeJson(*form));
            Record(*form, nodes);
        } else {
            Compare(*form, nodes, updates, regrouped);
        }
    }
    if (!replaced.empty()) changes["replace"] = std::move(replaced);
    if (!regrouped.empty()) changes["regroup"] = std::move(regrouped);
    if (!updates.empty()) changes["update"] = std::move(updates);
    if (order != m_order) changes["order"] = order;

    std::string active;
    if (const ui::Form* form = ui::Forms::Active()) active = form->Path();
    if (active != m_active) changes["active"] = active;
    std::vector<std::string> modal;
    for (const auto& form : ui::Forms::Loaded())
        if (form->ShownModally() && form->Visible()) modal.push_back(form->Path());
    if (modal != m_modal) changes["modal"] = modal;
    const int16_t pointer = ui::Screen::MousePointer();
    if (pointer != m_pointer) changes["pointer"] = pointer;
    const int32_t beeps = ui::Screen::BeepCount();
    if (beeps != m_beeps) changes["beeps"] = beeps;

    m_nodes = std::move(nodes);
    m_order = std::move(order);
    m_active = std::move(active);
    m_modal = std::move(modal);
    m_pointer = pointer;
    m_beeps = beeps;
    return changes;
}

}  // namespace quillmet::console
