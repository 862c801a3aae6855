// DisplayList: what has been drawn on a canvas, as data that SVG and the console replay.
// Coordinates are twips from the top-left corner of the canvas's client area; pen widths are
// device pixels; colours are plain 0x00BBGGRR values; angles are radians counter-clockwise on
// the screen, 0 pointing right.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/canvas/FontAttributes.h"
#include "platform/canvas/Picture.h"

namespace quillmet {

// Line styles of the pen (the toolkit's DrawStyle values).
namespace drawStyle {
constexpr int16_t kSolid = 0;
constexpr int16_t kDash = 1;
constexpr int16_t kDot = 2;
constexpr int16_t kDashDot = 3;
constexpr int16_t kDashDotDot = 4;
constexpr int16_t kTransparent = 5;
constexpr int16_t kInsideSolid = 6;
}  // namespace drawStyle

// Fill patterns of closed figures (the toolkit's FillStyle values).
namespace fillStyle {
constexpr int16_t kSolid = 0;
constexpr int16_t kTransparent = 1;
constexpr int16_t kHorizontalLine = 2;
constexpr int16_t kVerticalLine = 3;
constexpr int16_t kUpwardDiagonal = 4;
constexpr int16_t kDownwardDiagonal = 5;
constexpr int16_t kCross = 6;
constexpr int16_t kDiagonalCross = 7;
}  // namespace fillStyle

// The pen a figure was drawn with. The style is the one that takes effect: a pen wider than one
// pixel draws solid whatever its DrawStyle, as the toolkit does, and inside-solid draws solid.
struct Pen {
    uint32_t color = 0;
    int16_t width = 1;
    int16_t style = drawStyle::kSolid;
    bool operator==(const Pen&) const = default;
};

struct Fill {
    int16_t style = fillStyle::kTransparent;
    uint32_t color = 0;
    bool IsVisible() const { return style != fillStyle::kTransparent; }
    bool operator==(const Fill&) const = default;
};

struct LineOp {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    bool operator==(const LineOp&) const = default;
};

// A rectangle between two corners, outlined with the pen and filled with the fill.
struct BoxOp {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    Fill fill;
    bool operator==(const BoxOp&) const = default;
};

// An ellipse around (cx, cy) with half-axes rx and ry; when not full, the arc from start to end
// counter-clockwise (equal angles mean the whole outline), with radius lines to the ends that
// are flagged. The angles are the directions of the radials from the centre, where they cross
// the outline (so on a flat ellipse 45° is not the parametric 45°). The fill applies to a full
// ellipse and to a pie closed by both radius lines.
struct EllipseOp {
    float cx = 0, cy = 0, rx = 0, ry = 0;
    bool full = true;
    float start = 0, end = 0;
    bool startRadius = false, endRadius = false;
    Pen pen;
    Fill fill;
    bool IsClosed() const { return full || (startRadius && endRadius); }
    bool operator==(const EllipseOp&) const = default;
};

// One point set to a colour, as large as the pen width.
struct PointOp {
    float x = 0, y = 0;
    uint32_t color = 0;
    int16_t size = 1;
    bool operator==(const PointOp&) const = default;
};

// One line of text with its top-left corner at (x, y), and its measured width and height.
struct TextOp {
    float x = 0, y = 0;
    std::string text;
    FontSpec font;
    uint32_t color = 0;
    float width = 0, height = 0;
    bool operator==(const TextOp&) const = default;
};

// A picture stretched over a rectangle.
struct PictureOp {
    float x = 0, y = 0, width = 0, height = 0;
    Picture picture;
    bool operator==(const PictureOp&) const = default;
};

using DisplayOp = std::variant<LineOp, BoxOp, EllipseOp, PointOp, TextOp, PictureOp>;

class DisplayList {
public:
    void Add(DisplayOp op) { m_ops.push_back(std::move(op)); }
    void Clear() { m_ops.clear(); }
    const std::vector<DisplayOp>& Ops() const { return m_ops; }
    size_t Size() const { return m_ops.size(); }
    bool Empty() const { return m_ops.empty(); }
    const DisplayOp& operator[](size_t index) const { return m_ops[index]; }
    bool operator==(const DisplayList&) const = default;

    // One line per figure, numbers to two decimals and angles in degrees; the form in which
    // tests keep their expected drawings.
    std::string ToText() const;

private:
    std::vector<DisplayOp> m_ops;
};

// One figure as a line of ToText.
std::string DisplayOpText(const DisplayOp& op);
// A number as the text forms write it: at most two decimals, no trailing zeros.
std::string CoordinateText(double value);
// A DrawStyle value as a word ("solid", "dot", …).
const char* DrawStyleName(int16_t style);

}  // namespace quillmet
