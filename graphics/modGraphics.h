// modGraphics: the drawing primitives of the schematic pictures: lines, a trapezoid, a rectangle,
// circles, arcs, ellipses, dotted centre lines and an arrow, on a picture box's canvas with its
// current pen unless a primitive says otherwise. Coordinates and lengths are twips; angles are
// degrees, counter-clockwise with 0° pointing right.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/canvas/Canvas.h"

namespace quillmet::modGraphics {

// degrees × 3.141592654 / 180, in single precision.
float DegToRad(float degrees);

// A line from (x1, y1) to (x2, y2); x1 exactly -1 starts it at the current point instead.
void DrawLine(Canvas& surface, float x1, float y1, float x2, float y2);
// The closed outline lower-left, upper-left, upper-right, lower-right, lower-left: one line and
// three continuations, leaving the current point at the lower-left corner.
void DrawTrapezoid(Canvas& surface, float lowerLeftX, float upperLeftX, float lowerRightX, float upperRightX,
                   float upperY, float lowerY);
// Four separate lines: top, right, left, bottom.
void DrawRectangle(Canvas& surface, float x1, float y1, float x2, float y2);
// A full circle; a given fill style becomes the surface's FillStyle and stays so.
void DrawCircle(Canvas& surface, float x, float y, float radius, std::optional<int16_t> fillStyle = {});
// The arc from start to end degrees, counter-clockwise.
void DrawArc(Canvas& surface, float x, float y, float radius, float startDegrees, float endDegrees);
// A full ellipse whose vertical radius is aspect times its horizontal one; the radius given is
// the horizontal one below aspect 1 and the vertical one above.
void DrawEllipse(Canvas& surface, float x, float y, float radius, float aspect);
// Dotted one-pixel centre lines through (x, y), reaching 240 twips beyond half the width on either
// side and 360 beyond half the height; the pen is left as it was.
void DrawCentreLines(Canvas& surface, float x, float y, float width, float height);
// An arrow from (x, y) pointing up, its tip length + 60 above; the pen is left as it was.
void DrawArrowUp(Canvas& surface, float x, float y, float length);
// A full circle drawn straight into the device context in pixels, with the surface's pen.
void DrawCircleDirect(Canvas& surface, float x, float y, float radius);
// The same with the vertical half-size radius × aspect.
void DrawEllipseDirect(Canvas& surface, float x, float y, float radius, float aspect);

}  // namespace quillmet::modGraphics
