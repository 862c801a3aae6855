// FormMirror: the open windows as the console's page sees them. The first message carries every
// loaded window, walked through its controls' property tables; after that, each call hands over
// only what changed since the last: the properties that differ, the figures of a picture box's
// drawing that were redone, the controls that came into a container (whole) or left it, a window
// that came (whole), and the windows' order, the active and modal windows, the mouse pointer and
// the beeps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/canvas/DisplayList.h"

namespace quillmet::ui {
class Control;
}

namespace quillmet::console {

class FormMirror {
public:
    // Every loaded window and the desktop's state; what follows is measured against it.
    nlohmann::json Full();
    // What changed since the last Full or Changes; an empty object when nothing did.
    nlohmann::json Changes();

    // A control and what it contains, as the page draws it: {"path", "class", "focused", "p":
    // {property: value}, "layout": {what the painter derives}, "drawing": [...], "children": [...]}.
    static nlohmann::json NodeJson(const ui::Control& control);
    // The system colours resolved to "#rrggbb", by their index.
    static nlohmann::json SystemColors();

private:
    struct NodeState {
        std::string className;
        std::vector<std::string> children;  // "path:class" of the controls it contains, in order
        nlohmann::json properties;
        bool focused = false;
        DisplayList drawing;
    };
    // Records the state of a control and what it contains, and what differs from the last turn.
    void Compare(const ui::Control& control, std::map<std::string, NodeState>& nodes, nlohmann::json& updates,
                 nlohmann::json& regrouped) const;
    static NodeState StateOf(const ui::Control& control);
    // Records the state of a control new to the page, and of what it contains.
    static void Record(const ui::Control& control, std::map<std::string, NodeState>& nodes);

    std::map<std::string, NodeState> m_nodes;  // by path
    std::vector<std::string> m_order;          // loaded windows back to front
    std::string m_active;
    std::vector<std::string> m_modal;
    int16_t m_pointer = 0;
    int32_t m_beeps = 0;
};

}  // namespace quillmet::console
