// UiSnapshot: the whole tree of open windows at one moment: every control with every property of
// its class's table, its focus, and a picture box's drawing. Tests compare it; the console sends
// it (as JSON) and diffs it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/Variant.h"
#include "platform/canvas/DisplayList.h"

namespace quillmet::ui {

class Control;

struct SnapshotNode {
    std::string path;
    std::string className;
    std::string name;
    int16_t index = -1;
    int32_t hWnd = 0;
    bool focused = false;
    // Every property of the class's table, in table order.
    std::vector<std::pair<std::string, Variant>> properties;
    // A picture box's display list.
    std::optional<DisplayList> drawing;
    // The controls it contains, back to front.
    std::vector<SnapshotNode> children;

    // The value of a property; Empty when the class has no such property.
    Variant Property(std::string_view name) const;
    // The node of a path below (or at) this one; nullptr when there is none.
    const SnapshotNode* Find(std::string_view path) const;
};

struct UiSnapshot {
    // Loaded windows, back to front.
    std::vector<SnapshotNode> forms;
    std::string activeForm;               // path of the active window, empty when none
    std::vector<std::string> modalForms;  // outermost first

    const SnapshotNode* Find(std::string_view path) const;
};

// The tree of every loaded window.
UiSnapshot TakeSnapshot();
// One control (or window) and what it contains.
SnapshotNode SnapshotOf(const Control& control);

// JSON forms for the console: a node is {"path", "class", "name", "index", "hWnd", "focused",
// "properties": {name: value}, "drawing": [...], "children": [...]}; lists are arrays.
nlohmann::json VariantToJson(const Variant& value);
nlohmann::json ToJson(const SnapshotNode& node);
nlohmann::json ToJson(const UiSnapshot& snapshot);

}  // namespace quillmet::ui
