// FormMirror: the state the page was last sent, brought up to date from the controls the dirty
// tracker recorded; a window new to the page, or another window object under a known name, is
// walked whole.
#include "console/FormMirror.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/canvas/Colors.h"
#include "platform/canvas/DisplayListJson.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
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
    control.AddMirrorLayout(layout);
    layout["enabled"] = control.EffectivelyEnabled();
    return layout;
}

std::string ChildKey(const ui::Control& child) { return child.Path() + ":" + std::string(child.ClassName()); }

const ui::Form* WindowOf(const ui::Control& control) {
    if (const auto* form = dynamic_cast<const ui::Form*>(&control)) return form;
    // A control not yet placed on a window has no container.
    return control.Container() ? &control.Parent() : nullptr;
}

std::vector<int64_t> KeyOf(const ui::Control& control, size_t window) {
    std::vector<int64_t> key;
    for (const ui::Control* up = &control; up->Container(); up = up->Container()) key.push_back(up->ZOrderKey());
    key.push_back(static_cast<int64_t>(window));
    std::reverse(key.begin(), key.end());
    return key;
}

// A container's regrouping goes out after those of what it contains, as a walk finishes them.
bool FinishedBefore(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
    const size_t common = std::min(a.size(), b.size());
    const auto [left, right] = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
    if (left == a.begin() + static_cast<std::ptrdiff_t>(common)) return a.size() > b.size();
    return *left < *right;
}

}  // namespace

nlohmann::json FormMirror::NodeJson(const ui::Control& control) {
    nlohmann::json node{{"path", control.Path()}, {"class", control.ClassName()}, {"focused", control.HasFocus()}};
    node["p"] = PropertiesOf(control);
    node["layout"] = LayoutOf(control);
    if (const DisplayList* drawing = control.RecordedDrawing()) node["drawing"] = DisplayListToJson(*drawing);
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

FormMirror::FormMirror() {
    m_listener = ui::DirtyTracker::Instance().AddListener([this](const std::vector<ui::DirtyEntry>& changes) {
        for (const ui::DirtyEntry& change : changes) {
            if (!ui::Any(change.what & ui::Dirty::Mirror)) continue;
            if (const auto control = change.control.lock()) m_dirty[control.get()] = change.control;
        }
    });
}

FormMirror::~FormMirror() { ui::DirtyTracker::Instance().RemoveListener(m_listener); }

FormMirror::NodeState FormMirror::StateOf(const ui::Control& control) {
    NodeState state;
    state.className = std::string(control.ClassName());
    state.handle = control.hWnd();
    state.container = control.Container() ? control.Container()->hWnd() : 0;
    state.zOrder = control.ZOrderKey();
    state.properties = PropertiesOf(control);
    state.properties["layout"] = LayoutOf(control);
    state.focused = control.HasFocus();
    if (const DisplayList* drawing = control.RecordedDrawing()) state.drawing = *drawing;
    if (control.IsContainer())
        for (const ui::Control* child : control.ContainedControls()) state.children.push_back(ChildKey(*child));
    return state;
}

void FormMirror::Record(const ui::Control& control, Turn& turn) {
    const std::string path = control.Path();
    turn.visited.insert(path);
    turn.recorded.insert_or_assign(path, StateOf(control));
    if (control.IsContainer())
        for (const ui::Control* child : control.ContainedControls()) Record(*child, turn);
}

void FormMirror::Visit(const ui::Control& control, const TreeKey& key, bool deep, Turn& turn) {
    const std::string path = control.Path();
    if (!turn.visited.insert(path).second) return;
    NodeState state = StateOf(control);
    // The caller visits only controls the page has.
    NodeState& old = m_nodes.at(path);
    nlohmann::json update{{"path", path}};
    nlohmann::json set = nlohmann::json::object();
    for (const auto& [name, value] : state.properties.items())
        if (!old.properties.contains(name) || old.properties[name] != value) set[name] = value;
    // A container enabled or disabled changes how everything in it is drawn.
    bool enabledChanged = false;
    // The derived layout travels whole: it is small and read as one.
    if (set.contains("layout")) {
        enabledChanged = old.properties["layout"]["enabled"] != set["layout"]["enabled"];
        update["layout"] = set["layout"];
        set.erase("layout");
    }
    if (!set.empty()) update["p"] = std::move(set);
    if (state.focused != old.focused) update["focused"] = state.focused;
    if (!(state.drawing == old.drawing)) DrawingChange(old.drawing, state.drawing, update);
    if (update.size() > 1) turn.updates.emplace_back(key, std::move(update));
    if (control.IsContainer())
        CompareChildren(control, key, old.children, state.children, deep || enabledChanged, turn);
    old = std::move(state);
}

void FormMirror::CompareChildren(const ui::Control& control, const TreeKey& key, const std::vector<std::string>& before,
                                 const std::vector<std::string>& now, bool deep, Turn& turn) {
    const bool regroup = now != before;
    nlohmann::json order = nlohmann::json::array();
    size_t i = 0;
    for (const ui::Control* child : control.ContainedControls()) {
        const std::string& childKey = now[i++];
        if (std::find(before.begin(), before.end(), childKey) != before.end()) {
            const std::string path = child->Path();
            if (regroup) order.push_back({{"keep", path}});
            // Another object under a known path is compared whole, as is everything in a
            // container whose enabled state changed.
            const auto known = m_nodes.find(path);
            if (deep || known == m_nodes.end() || known->second.handle != child->hWnd()) {
                TreeKey childPlace = key;
                childPlace.push_back(child->ZOrderKey());
                Visit(*child, childPlace, true, turn);
            }
        } else {
            // A control new to the page goes whole.
            order.push_back(NodeJson(*child));
            Record(*child, turn);
        }
    }
    for (const std::string& childKey : before)
        if (std::find(now.begin(), now.end(), childKey) == now.end())
            turn.removed.push_back(childKey.substr(0, childKey.rfind(':')));
    // Controls came or went here: the page puts the container's controls in this order, keeping
    // the ones it has and dropping those not named.
    if (regroup)
        turn.regrouped.emplace_back(key, nlohmann::json{{"path", control.Path()}, {"children", std::move(order)}});
}

void FormMirror::Regroup(const ui::Control& container, const TreeKey& key, Turn& turn) {
    const std::string path = container.Path();
    if (!turn.visited.insert(path).second) return;
    NodeState& node = m_nodes.at(path);
    std::vector<std::string> now;
    for (const ui::Control* child : container.ContainedControls()) now.push_back(ChildKey(*child));
    CompareChildren(container, key, node.children, now, false, turn);
    node.children = std::move(now);
}

std::map<const ui::Control*, uint8_t> FormMirror::Suspects(const std::vector<std::shared_ptr<ui::Control>>& dirty,
                                                           const std::map<const ui::Form*, size_t>& known) {
    std::map<const ui::Control*, uint8_t> looks;
    std::set<const ui::Form*> regrouped;
    // Whether the page has the control as this object in this container; a control that moved
    // to another container goes there whole, one that is new goes whole into its container.
    const auto inPlace = [&](const ui::Control& control, const ui::Form& window) {
        const auto node = m_nodes.find(control.Path());
        if (node == m_nodes.end() || node->second.handle != control.hWnd()) return false;
        const int32_t container = control.Container() ? control.Container()->hWnd() : 0;
        if (node->second.container == container) return true;
        regrouped.insert(&window);
        return false;
    };
    for (const auto& control : dirty) {
        const ui::Form* window = WindowOf(*control);
        if (!window || !known.contains(window)) continue;
        // A window is marked when controls come into it or leave it.
        if (control.get() == window) regrouped.insert(window);
        if (!inPlace(*control, *window)) continue;
        if (m_nodes.at(control->Path()).zOrder != control->ZOrderKey()) regrouped.insert(window);
        looks[control.get()] |= kCompare;
    }
    for (const auto& [window, place] : known) {
        // The focus moves between controls without marking them when their window is
        // activated or deactivated, and a modal window ends without a mark.
        const ui::Control* focus = window->FocusedControl();
        const auto had = m_focused[window->Path()].lock();
        if (had.get() != focus)
            for (const ui::Control* control : {static_cast<const ui::Control*>(had.get()), focus})
                if (control && WindowOf(*control) == window && inPlace(*control, *window)) looks[control] |= kCompare;
        if (m_nodes.at(window->Path()).properties["layout"]["modal"] != window->ShownModally())
            looks[window] |= kCompare;
    }
    for (const ui::Form* window : regrouped) {
        looks[window] |= kChildren;
        for (const ui::Control* control : window->Controls())
            if (control->IsContainer() && inPlace(*control, *window)) looks[control] |= kChildren;
    }
    return looks;
}

void FormMirror::Forget(const std::string& path, const Turn& turn) {
    // A control the turn compared or recorded is still on the page.
    if (turn.visited.contains(path)) return;
    const auto node = m_nodes.find(path);
    if (node == m_nodes.end()) return;
    for (const std::string& childKey : node->second.children) Forget(childKey.substr(0, childKey.rfind(':')), turn);
    m_nodes.erase(path);
}

void FormMirror::ForgetWindow(const std::string& path) {
    // A window's controls are "window.control".
    m_nodes.erase(m_nodes.lower_bound(path + "."), m_nodes.lower_bound(path + "/"));
    m_nodes.erase(path);
    m_focused.erase(path);
}

nlohmann::json FormMirror::Full() {
    m_nodes.clear();
    m_order.clear();
    m_focused.clear();
    m_dirty.clear();
    // Against an empty picture every window is new and goes whole.
    nlohmann::json changes = Changes();
    return {{"forms", changes.value("replace", nlohmann::json::array())},
            {"order", m_order},
            {"active", m_active},
            {"modal", m_modal},
            {"pointer", m_pointer},
            {"beeps", m_beeps}};
}

nlohmann::json FormMirror::Changes() {
    std::vector<std::shared_ptr<ui::Control>> dirty;
    for (const auto& [address, control] : m_dirty)
        if (auto alive = control.lock()) dirty.push_back(std::move(alive));
    m_dirty.clear();

    nlohmann::json changes = nlohmann::json::object();
    const auto forms = ui::Forms::Loaded();
    std::vector<std::string> order;
    for (const auto& form : forms) order.push_back(form->Path());
    // A window the page no longer has is forgotten: another may come under its name.
    for (const std::string& path : m_order)
        if (std::find(order.begin(), order.end(), path) == order.end()) ForgetWindow(path);

    Turn turn;
    nlohmann::json replaced = nlohmann::json::array();
    std::map<const ui::Form*, size_t> known;
    for (size_t i = 0; i < forms.size(); ++i) {
        const ui::Form& form = *forms[i];
        const auto node = m_nodes.find(order[i]);
        if (node == m_nodes.end()) {
            replaced.push_back(NodeJson(form));
            Record(form, turn);
        } else if (node->second.handle != form.hWnd()) {
            Visit(form, TreeKey{static_cast<int64_t>(i)}, true, turn);
        } else {
            known.emplace(&form, i);
        }
    }
    // The controls concerned, in the order a walk of the windows meets them.
    std::vector<std::tuple<TreeKey, const ui::Control*, uint8_t>> walk;
    for (const auto& [control, look] : Suspects(dirty, known))
        walk.emplace_back(KeyOf(*control, known.at(WindowOf(*control))), control, look);
    std::sort(walk.begin(), walk.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto& [key, control, look] : walk) {
        if (look & kCompare)
            Visit(*control, key, false, turn);
        else
            Regroup(*control, key, turn);
    }
    for (const std::string& path : turn.removed) Forget(path, turn);
    for (auto& [path, state] : turn.recorded) m_nodes.insert_or_assign(path, std::move(state));

    if (!replaced.empty()) changes["replace"] = std::move(replaced);
    if (!turn.regrouped.empty()) {
        std::sort(turn.regrouped.begin(), turn.regrouped.end(),
                  [](const auto& a, const auto& b) { return FinishedBefore(a.first, b.first); });
        nlohmann::json regrouped = nlohmann::json::array();
        for (auto& [key, regroup] : turn.regrouped) regrouped.push_back(std::move(regroup));
        changes["regroup"] = std::move(regrouped);
    }
    if (!turn.updates.empty()) {
        std::sort(turn.updates.begin(), turn.updates.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        nlohmann::json updates = nlohmann::json::array();
        for (auto& [key, update] : turn.updates) updates.push_back(std::move(update));
        changes["update"] = std::move(updates);
    }
    if (order != m_order) changes["order"] = order;

    std::string active;
    if (const ui::Form* form = ui::Forms::Active()) active = form->Path();
    if (active != m_active) changes["active"] = active;
    std::vector<std::string> modal;
    for (const auto& form : forms)
        if (form->ShownModally() && form->Visible()) modal.push_back(form->Path());
    if (modal != m_modal) changes["modal"] = modal;
    const int16_t pointer = ui::Screen::MousePointer();
    if (pointer != m_pointer) changes["pointer"] = pointer;
    const int32_t beeps = ui::Screen::BeepCount();
    if (beeps != m_beeps) changes["beeps"] = beeps;

    m_focused.clear();
    for (const auto& form : forms)
        if (ui::Control* focus = form->FocusedControl()) m_focused[form->Path()] = focus->WeakSelf();
    m_order = std::move(order);
    m_active = std::move(active);
    m_modal = std::move(modal);
    m_pointer = pointer;
    m_beeps = beeps;
    return changes;
}

}  // namespace quillmet::console
