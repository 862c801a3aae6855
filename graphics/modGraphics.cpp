// modGraphics: the drawing primitives.
#include "graphics/modGraphics.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/automation/AgentError.h"

namespace quillmet::modGraphics {

namespace {

// The source that RoundTo's overflow errors carry.
constexpr const char* kSource = "Quillmet.modGraphics";

// Rounds to the nearest whole number, halves to even, and checks the integer type's range as the
// toolkit's conversions do (error 6).
template <typename T>
T RoundTo(double value, const char* what) {
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    double rounded = std::nearbyint(value);
    // The test is written negated so that a NaN, which fails both comparisons, raises error 6 too.
    // For int16_t, 32767.6 rounds to 32768 and raises.
    if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max()))
        throw AgentError(vbError::kOverflow, kSource, fmt::format("overflow: {} {} is out of range", what, value));
    // The cast comes only after the range check, because converting an out-of-range floating value
    // to an integer is undefined.
    return static_cast<T>(rounded);
}

// The pen settings that the centre lines and the arrow change and put back.
class SavedPen {
public:
    // Captures the style, width and colour at construction. The destructor puts them back on every
    // way out of the scope, including a throw from RoundTo.
    explicit SavedPen(Canvas& surface)
        : m_surface(surface),
          m_style(surface.DrawStyle()),
          m_width(surface.DrawWidth()),
          m_color(surface.ForeColor()) {}
    ~SavedPen() {
        m_surface.SetDrawStyle(m_style);
        m_surface.SetDrawWidth(m_width);
        m_surface.SetForeColor(m_color);
    }
    SavedPen(const SavedPen&) = delete;
    SavedPen& operator=(const SavedPen&) = delete;

private:
    Canvas& m_surface;
    int16_t m_style;
    int16_t m_width;
    uint32_t m_color;
};

// Divides twips by twips-per-pixel to get the pixel bounding box. For example, x 1500 with
// horizontal 300 at 15 twips per pixel gives left 80 and right 120.
void DirectEllipse(Canvas& surface, float x, float y, float horizontal, float vertical) {
    double px = surface.TwipsPerPixelX(), py = surface.TwipsPerPixelY();
    int32_t left = RoundTo<int32_t>((x - horizontal) / px, "left");
    int32_t top = RoundTo<int32_t>((y + vertical) / py, "top");
    int32_t right = RoundTo<int32_t>((x + horizontal) / px, "right");
    int32_t bottom = RoundTo<int32_t>((y - vertical) / py, "bottom");
    // Equal start and end radials draw the complete ellipse.
    surface.Arc(left, top, right, bottom, left, 0, left, 0);
}

}  // namespace

float DegToRad(float degrees) { return static_cast<float>(degrees * 3.141592654 / 180.0); }

void DrawLine(Canvas& surface, float x1, float y1, float x2, float y2) {
    // Any line whose real start x is exactly -1 is drawn as a continuation from the current point,
    // and y1 is then ignored.
    if (x1 == -1)
        surface.LineTo(x2, y2);
    else
        surface.Line(x1, y1, x2, y2);
}

void DrawTrapezoid(Canvas& surface, float lowerLeftX, float upperLeftX, float lowerRightX, float upperRightX,
                   float upperY, float lowerY) {
    // The first line sets the current point at the upper-left corner. Each continuation starts
    // where the previous one ended, so this order of steps shapes the outline, and the 0 y values
    // are never used.
    DrawLine(surface, lowerLeftX, lowerY, upperLeftX, upperY);
    DrawLine(surface, -1, 0, upperRightX, upperY);
    DrawLine(surface, -1, 0, lowerRightX, lowerY);
    DrawLine(surface, -1, 0, lowerLeftX, lowerY);
}

// Every side has an explicit start, so the result does not depend on the current point before the
// call.
void DrawRectangle(Canvas& surface, float x1, float y1, float x2, float y2) {
    DrawLine(surface, x1, y1, x2, y1);
    DrawLine(surface, x2, y1, x2, y2);
    DrawLine(surface, x1, y1, x1, y2);
    DrawLine(surface, x1, y2, x2, y2);
}

void DrawCircle(Canvas& surface, float x, float y, float radius, std::optional<int16_t> fillStyle) {
    // The fill style is not put back, so it also applies to every later circle on this surface.
    if (fillStyle) surface.SetFillStyle(*fillStyle);
    surface.Circle(x, y, radius);
}

void DrawArc(Canvas& surface, float x, float y, float radius, float startDegrees, float endDegrees) {
    // Angles reach the canvas in radians; for example, 90 to 180 degrees is passed as about 1.5708
    // and 3.1416.
    surface.Circle(x, y, radius, {}, DegToRad(startDegrees), DegToRad(endDegrees));
}

void DrawEllipse(Canvas& surface, float x, float y, float radius, float aspect) {
    // The three empty arguments leave the ellipse full, so only the aspect shapes it.
    surface.Circle(x, y, radius, {}, {}, {}, aspect);
}

void DrawCentreLines(Canvas& surface, float x, float y, float width, float height) {
    // Keeps the caller's pen even when a RoundTo below throws.
    SavedPen saved(surface);
    surface.SetDrawStyle(drawStyle::kDot);
    surface.SetDrawWidth(1);
    int16_t a = RoundTo<int16_t>(width / 2 + 240, "centre line width");
    // b is derived from a so that the two halves always total width + 480. For width 1001, a =
    // nearbyint(740.5) = 740 and b = 1001 - 740 + 480 = 741. A width above about 65000 overflows
    // int16_t.
    int16_t b = RoundTo<int16_t>(width - a + 480, "centre line width");
    int16_t c = RoundTo<int16_t>(height / 2 + 360, "centre line height");
    DrawLine(surface, x - a, y, x + b, y);
    // The vertical line is symmetric, c above and c below.
    DrawLine(surface, x, y - c, x, y + c);
}

void DrawArrowUp(Canvas& surface, float x, float y, float length) {
    SavedPen saved(surface);
    // t is the y of the inner head's apex. Smaller y is higher, so the arrow rises by length.
    float t = y - length;
    surface.SetDrawStyle(drawStyle::kSolid);
    surface.SetDrawWidth(3);
    // The thick shaft stops 120 short of t so that it does not cover the apex. For y 2000 and
    // length 500, t is 1500 and this shaft ends at 1620.
    DrawLine(surface, x, y, x, t + 120);
    surface.SetDrawWidth(1);
    // The thin shaft continues to the outer tip 60 above t; in the example above it reaches 1440.
    DrawLine(surface, x, y, x, t - 60);
    // The head leans right: 35 (45) twips to the left of the shaft, 50 (60) to the right.
    surface.SetDrawWidth(2);
    // The inner head is drawn two pixels wide. Its base is at t + 90 (1590 in the example) and its
    // apex at t.
    DrawLine(surface, x - 35, t + 90, x + 50, t + 90);
    DrawLine(surface, x - 35, t + 90, x, t);
    DrawLine(surface, x + 50, t + 90, x, t);
    surface.SetDrawWidth(1);
    // The outer one-pixel head shares the same base height but is wider and has its apex at t -
    // 60.
    DrawLine(surface, x - 45, t + 90, x + 60, t + 90);
    DrawLine(surface, x - 45, t + 90, x, t - 60);
    DrawLine(surface, x + 60, t + 90, x, t - 60);
}

// Uses the same radius on both axes.
void DrawCircleDirect(Canvas& surface, float x, float y, float radius) { DirectEllipse(surface, x, y, radius, radius); }

void DrawEllipseDirect(Canvas& surface, float x, float y, float radius, float aspect) {
    // For example, radius 300 with aspect 0.5 gives a vertical half-size of 150.
    DirectEllipse(surface, x, y, radius, radius * aspect);
}

}  // namespace quillmet::modGraphics
