// DisplayListJson: a display list as JSON, the form in which the console replays picture boxes in
// a browser canvas. An array of figures, each an object with "op" ("line", "box", "ellipse",
// "point", "text", "picture") and the fields of its kind; a pen is {"color", "width", "style"},
// a fill {"style", "color"}, colours plain 0x00BBGGRR numbers plus "css" text "#rrggbb".
#pragma once

#include <nlohmann/json.hpp>

#include "platform/canvas/DisplayList.h"

namespace quillmet {

nlohmann::json DisplayListToJson(const DisplayList& list);
// Reads what DisplayListToJson wrote; raises std::invalid_argument naming the figure and field
// that is wrong.
DisplayList DisplayListFromJson(const nlohmann::json& json);

}  // namespace quillmet
