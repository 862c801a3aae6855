// RPTDrawGraphic: our stand-in for the host's report drawing routine: it draws the report the host
// formatted last ("FM 0,…", kept at CoreData::DataAddress) onto a drawing surface as text, in the
// layout the host prints it, with out-of-tolerance rows in red and, when the report asks for one,
// a tolerance bar per row; so the preview shows the same report the host will print.
#pragma once

#include <cstdint>

namespace quillmet {

class Canvas;

// Draws the report at the address with its top left at (x, y) in the canvas's scale. Returns 0, or
// 1 when nothing is kept at the address (nothing is drawn then).
int16_t RPTDrawGraphic(Canvas& canvas, float x, float y, int32_t address);

}  // namespace quillmet
