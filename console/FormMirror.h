// FormMirror: the open windows as the console's page sees them. The first message carries every
// loaded window, walked through its controls' property tables; after that, each call hands over
// only what changed since the last: the properties that differ, the figures of a picture box's
// drawing that were redone, the controls that came into a container (whole) or left it, a window
// that came (whole), and the windows' order, the active and modal windows, the mouse pointer and
// the beeps. A call looks only at the controls the dirty tracker recorded meanwhile, so that one
// changed label costs one label, not a tree.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/canvas/DisplayList.h"

namespace quillmet::ui {
class Control;
class Form;
}  // namespace quillmet::ui

namespace quillmet::console {

class FormMirror {
public:
    // Listens to the dirty tracker from now on.
    FormMirror();
    ~FormMirror();
    FormMirror(const FormMirror&) = delete;
    FormMirror& operator=(const FormMirror&) = delete;

    // Every loaded window and the desktop's state; what follows is measured against it.
    nlohmann::json Full();
    // What changed since the last Full or Changes, as far as the dirty tracker's flushes since
    // then told (a turn flushes first); an empty object when nothing did.
    nlohmann::json Changes();

    // A control and what it contains, as the page draws it: {"path", "class", "focused", "p":
    // {property: value}, "layout": {what the painter derives}, "drawing": [...], "children": [...]}.
    static nlohmann::json NodeJson(const ui::Control& control);
    // The system colours resolved to "#rrggbb", by their index.
    static nlohmann::json SystemColors();

private:
    struct NodeState {
        std::string className;
        // Which object the page's node stands for: another control under a known path is
        // compared whole. Its container and its place there, to see it move.
        int32_t handle = 0;
        int32_t container = 0;
        int64_t zOrder = 0;
        std::vector<std::string> children;  // "path:class" of the controls it contains, in order
        nlohmann::json properties;
        bool focused = false;
        DisplayList drawing;
    };
    // Where a control comes in a walk of the windows: the window's place, then the z-order key of
    // each container down to the control. Updates go out in the order the walk meets them.
    using TreeKey = std::vector<int64_t>;
    // What one call gathers.
    struct Turn {
        std::vector<std::pair<TreeKey, nlohmann::json>> updates;
        std::vector<std::pair<TreeKey, nlohmann::json>> regrouped;
        std::set<std::string> visited;              // compared or recorded in this call
        std::map<std::string, NodeState> recorded;  // controls new to the page
        std::vector<std::string> removed;           // controls that left their container
    };
    // Why a control is looked at.
    enum Look : uint8_t { kCompare = 1, kChildren = 2 };

    // The controls of the known windows the tracker named, what held the focus, and the
    // containers of a window whose controls came, went or moved.
    std::map<const ui::Control*, uint8_t> Suspects(const std::vector<std::shared_ptr<ui::Control>>& dirty,
                                                   const std::map<const ui::Form*, size_t>& known);
    // Compares a control with what the page has; deep also compares everything it contains.
    void Visit(const ui::Control& control, const TreeKey& key, bool deep, Turn& turn);
    // The controls of a container that came, went or are other objects under known paths.
    void CompareChildren(const ui::Control& control, const TreeKey& key, const std::vector<std::string>& before,
                         const std::vector<std::string>& now, bool deep, Turn& turn);
    // The same for a container whose own properties are not in question.
    void Regroup(const ui::Control& container, const TreeKey& key, Turn& turn);
    static NodeState StateOf(const ui::Control& control);
    // Records the state of a control new to the page, and of what it contains.
    static void Record(const ui::Control& control, Turn& turn);
    void Forget(const std::string& path, const Turn& turn);
    void ForgetWindow(const std::string& path);

    std::map<std::string, NodeState> m_nodes;                     // by path
    std::vector<std::string> m_order;                             // loaded windows back to front
    std::map<std::string, std::weak_ptr<ui::Control>> m_focused;  // by window: the control that held the focus
    std::string m_active;
    std::vector<std::string> m_modal;
    int16_t m_pointer = 0;
    int32_t m_beeps = 0;
    // What the tracker's flushes named since the last call.
    std::map<const ui::Control*, std::weak_ptr<ui::Control>> m_dirty;
    int m_listener = 0;
};

}  // namespace quillmet::console
