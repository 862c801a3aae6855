// Canvas: the picture control's drawing operations, recorded as a display list.
#include "platform/canvas/Canvas.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/automation/AgentError.h"
#include "platform/canvas/Colors.h"

namespace quillmet {

namespace {

constexpr const char* kSource = "Quillmet.Canvas";
// Error number raised when a property setter rejects its value.
constexpr int32_t kInvalidPropertyValue = 380;
constexpr double kTwoPi = 2 * std::numbers::pi;

[[noreturn]] void InvalidProperty(const char* property, double value) {
    throw AgentError(kInvalidPropertyValue, kSource, fmt::format("invalid property value: {} {}", property, value));
}

// An angle of Circle as a direction from 0 to 2π; the sign only asks for a radius line.
float CircleAngle(double angle, const char* which) {
    // A little slack so that 2π written out in decimals is still accepted.
    if (!std::isfinite(angle) || std::fabs(angle) > kTwoPi + 1e-6)
        throw AgentError(vbError::kInvalidProcedureCall, kSource,
                         fmt::format("invalid procedure call: Circle {} angle {} is outside -2π to 2π", which, angle));
    // Only the magnitude sets the direction. A value of exactly 2π wraps to 0, and -π/2 gives π/2,
    // while the caller records the sign as a radius flag.
    double direction = std::fmod(std::fabs(angle), kTwoPi);
    return static_cast<float>(direction);
}

}  // namespace

Canvas::Canvas() = default;

void Canvas::SetClientSize(float width, float height) {
    // The revision changes only on a real change, so setting the same size does not mark the
    // canvas as changed.
    if (width == m_clientWidth && height == m_clientHeight) return;
    m_clientWidth = width;
    m_clientHeight = height;
    ++m_revision;
}

void Canvas::SetTwipsPerPixel(float x, float y) {
    // A non-positive ratio falls back to the default for that axis.
    m_twipsPerPixelX = x > 0 ? x : kDefaultTwipsPerPixel;
    m_twipsPerPixelY = y > 0 ? y : kDefaultTwipsPerPixel;
}

void Canvas::SetFillStyle(int16_t style) {
    if (style < fillStyle::kSolid || style > fillStyle::kDiagonalCross) InvalidProperty("FillStyle", style);
    m_fillStyle = style;
}

void Canvas::SetDrawWidth(int16_t width) {
    if (width < 1) InvalidProperty("DrawWidth", width);
    m_drawWidth = width;
}

void Canvas::SetDrawStyle(int16_t style) {
    if (style < drawStyle::kSolid || style > drawStyle::kInsideSolid) InvalidProperty("DrawStyle", style);
    m_drawStyle = style;
}

void Canvas::SetScaleMode(int16_t mode) {
    if (mode < scaleMode::kUser || mode > scaleMode::kCentimeters) InvalidProperty("ScaleMode", mode);
    // Switching to user mode keeps the present ScaleWidth and ScaleHeight. They are read while the
    // old mode is still set, because ScaleWidth depends on it. Fixed modes reset the origin to 0,
    // 0.
    if (mode == scaleMode::kUser) {
        // Keeps the present scale as the user scale, as the toolkit does.
        m_userScaleWidth = ScaleWidth();
        m_userScaleHeight = ScaleHeight();
    } else {
        m_scaleLeft = 0;
        m_scaleTop = 0;
    }
    m_scaleMode = mode;
}

void Canvas::SetScaleLeft(float value) {
    // Any origin change forces user mode first, which keeps the current extent, so only the origin
    // moves.
    if (m_scaleMode != scaleMode::kUser) SetScaleMode(scaleMode::kUser);
    m_scaleLeft = value;
}

void Canvas::SetScaleTop(float value) {
    if (m_scaleMode != scaleMode::kUser) SetScaleMode(scaleMode::kUser);
    m_scaleTop = value;
}

float Canvas::ScaleWidth() const {
    if (m_scaleMode == scaleMode::kUser) return m_userScaleWidth;
    // Gives the client size in the mode's units: a client width of 2880 twips in inches mode gives
    // 2.
    return m_clientWidth / TwipsPerUnitX();
}

float Canvas::ScaleHeight() const {
    if (m_scaleMode == scaleMode::kUser) return m_userScaleHeight;
    return m_clientHeight / TwipsPerUnitY();
}

void Canvas::SetScaleWidth(float value) {
    // Zero is rejected because TwipsPerUnitX divides by the user width; negative widths are
    // accepted.
    if (value == 0) InvalidProperty("ScaleWidth", value);
    if (m_scaleMode != scaleMode::kUser) SetScaleMode(scaleMode::kUser);
    m_userScaleWidth = value;
}

void Canvas::SetScaleHeight(float value) {
    if (value == 0) InvalidProperty("ScaleHeight", value);
    if (m_scaleMode != scaleMode::kUser) SetScaleMode(scaleMode::kUser);
    m_userScaleHeight = value;
}

void Canvas::Scale(float x1, float y1, float x2, float y2) {
    if (x2 == x1) InvalidProperty("ScaleWidth", 0);
    if (y2 == y1) InvalidProperty("ScaleHeight", 0);
    // Sets user mode directly rather than through SetScaleMode, so the extent is replaced instead
    // of captured. x2 below x1 gives a negative width.
    m_scaleMode = scaleMode::kUser;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    m_userScaleWidth = x2 - x1;
    m_userScaleHeight = y2 - y1;
}

namespace {
// Twips per unit of a fixed scale mode on one axis.
float FixedTwipsPerUnit(int16_t mode, float twipsPerPixel, bool vertical) {
    // A point is 20 twips and an inch is 1440, so a millimetre is about 56.7 twips. Character
    // cells are 120 twips wide and 240 high. Any other mode, including user, gets 1.
    switch (mode) {
        case scaleMode::kPoints: return 20.0f;
        case scaleMode::kPixels: return twipsPerPixel;
        case scaleMode::kCharacters: return vertical ? 240.0f : 120.0f;
        case scaleMode::kInches: return 1440.0f;
        case scaleMode::kMillimeters: return 1440.0f / 25.4f;
        case scaleMode::kCentimeters: return 1440.0f / 2.54f;
        default: return 1.0f;
    }
}
}  // namespace

float Canvas::TwipsPerUnitX() const {
    if (m_scaleMode != scaleMode::kUser) return FixedTwipsPerUnit(m_scaleMode, m_twipsPerPixelX, false);
    // In user mode the ratio comes from the client size: 4800 twips over a ScaleWidth of 100 gives
    // 48 twips per unit.
    return m_userScaleWidth != 0 ? m_clientWidth / m_userScaleWidth : 1.0f;
}

float Canvas::TwipsPerUnitY() const {
    if (m_scaleMode != scaleMode::kUser) return FixedTwipsPerUnit(m_scaleMode, m_twipsPerPixelY, true);
    return m_userScaleHeight != 0 ? m_clientHeight / m_userScaleHeight : 1.0f;
}

float Canvas::ScaleX(float value, int16_t fromMode, int16_t toMode) const {
    auto perUnit = [&](int16_t mode) {
        return mode == scaleMode::kUser ? TwipsPerUnitX() : FixedTwipsPerUnit(mode, m_twipsPerPixelX, false);
    };
    // Converts through twips: one inch to points is 1 * 1440 / 20 = 72.
    return value * perUnit(fromMode) / perUnit(toMode);
}

float Canvas::ScaleY(float value, int16_t fromMode, int16_t toMode) const {
    auto perUnit = [&](int16_t mode) {
        return mode == scaleMode::kUser ? TwipsPerUnitY() : FixedTwipsPerUnit(mode, m_twipsPerPixelY, true);
    };
    return value * perUnit(fromMode) / perUnit(toMode);
}

Pen Canvas::CurrentPen(std::optional<uint32_t> color) const {
    Pen pen;
    // An omitted color falls back to ForeColor.
    pen.color = ResolveColor(color.value_or(m_foreColor));
    pen.width = m_drawWidth;
    pen.style = m_drawStyle;
    // A wide pen draws solid whatever its style; inside-solid is solid for our figures.
    if ((m_drawWidth > 1 && m_drawStyle >= drawStyle::kDash && m_drawStyle <= drawStyle::kDashDotDot) ||
        m_drawStyle == drawStyle::kInsideSolid)
        pen.style = drawStyle::kSolid;
    return pen;
}

Fill Canvas::CurrentFill() const { return Fill{m_fillStyle, ResolveColor(m_fillColor)}; }

void Canvas::Record(DisplayOp op) {
    // Every recorded operation advances the revision.
    m_list.Add(std::move(op));
    ++m_revision;
}

void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<uint32_t> color, LineShape shape) {
    Pen pen = CurrentPen(color);
    // Coordinates are converted to twips when recorded, so later scale changes do not move shapes
    // already drawn.
    float tx1 = ToTwipsX(x1), ty1 = ToTwipsY(y1), tx2 = ToTwipsX(x2), ty2 = ToTwipsY(y2);
    switch (shape) {
        case LineShape::Line: Record(LineOp{tx1, ty1, tx2, ty2, pen}); break;
        case LineShape::Box: Record(BoxOp{tx1, ty1, tx2, ty2, pen, CurrentFill()}); break;
        // A filled box uses the pen color with a solid fill, ignoring FillStyle and FillColor.
        case LineShape::FilledBox: Record(BoxOp{tx1, ty1, tx2, ty2, pen, Fill{fillStyle::kSolid, pen.color}}); break;
    }
    // The current point stays in user units at the line's end, which is where LineTo and Print
    // continue from.
    m_currentX = x2;
    m_currentY = y2;
}

void Canvas::LineTo(float x2, float y2, std::optional<uint32_t> color, LineShape shape) {
    Line(m_currentX, m_currentY, x2, y2, color, shape);
}

void Canvas::Circle(float x, float y, float radius, std::optional<uint32_t> color, std::optional<double> start,
                    std::optional<double> end, std::optional<double> aspect) {
    EllipseOp op;
    op.cx = ToTwipsX(x);
    op.cy = ToTwipsY(y);
    // The radius is measured on the horizontal scale whichever axis it ends up on.
    float r = std::fabs(radius * TwipsPerUnitX());
    double ratio = std::fabs(aspect.value_or(1.0));
    // An aspect below 1 shortens the vertical radius. Otherwise the horizontal radius is divided:
    // radius 100 twips with aspect 2 gives rx 50 and ry 100.
    if (ratio < 1) {
        op.rx = r;
        op.ry = static_cast<float>(r * ratio);
    } else {
        op.ry = r;
        op.rx = static_cast<float>(r / ratio);
    }
    op.pen = CurrentPen(color);
    // A partial figure exists only when an angle is given. A missing start is 0 and a missing end
    // is 2π, and a negative angle asks for a radius line at that end.
    if (start || end) {
        op.full = false;
        double s = start.value_or(0.0), e = end.value_or(kTwoPi);
        op.start = CircleAngle(s, "start");
        op.end = CircleAngle(e, "end");
        op.startRadius = s < 0;
        op.endRadius = e < 0;
    }
    if (op.IsClosed()) op.fill = CurrentFill();
    Record(op);
    // The current point moves to the centre, not to an edge.
    m_currentX = x;
    m_currentY = y;
}

void Canvas::PSet(float x, float y, std::optional<uint32_t> color) {
    // A point is drawn DrawWidth wide in ForeColor or the given color.
    Record(PointOp{ToTwipsX(x), ToTwipsY(y), ResolveColor(color.value_or(m_foreColor)), m_drawWidth});
    m_currentX = x;
    m_currentY = y;
}

void Canvas::Cls() {
    // Clearing drops every recorded operation and puts the current point back at 0, 0.
    m_list.Clear();
    ++m_revision;
    m_currentX = 0;
    m_currentY = 0;
}

void Canvas::Print(std::string_view text, PrintEnd end) {
    auto& measure = TextMeasure::Instance();
    auto lines = SplitLines(text);
    // Each line is measured in pixels, recorded in twips at the current point, and advances that
    // point in user units. Empty lines are not recorded but still move down. Only a last line
    // printed with StayOnLine moves right; every other line returns x to ScaleLeft and moves down
    // by its height.
    for (size_t i = 0; i < lines.size(); ++i) {
        TextSize size = measure.Measure(lines[i], m_font, m_twipsPerPixelY);
        TextOp op;
        op.x = ToTwipsX(m_currentX);
        op.y = ToTwipsY(m_currentY);
        op.text = std::string(lines[i]);
        op.font = m_font;
        op.color = ResolveColor(m_foreColor);
        op.width = static_cast<float>(size.widthPixels) * m_twipsPerPixelX;
        op.height = static_cast<float>(size.heightPixels) * m_twipsPerPixelY;
        if (!op.text.empty()) Record(std::move(op));
        bool last = i + 1 == lines.size();
        if (last && end == PrintEnd::StayOnLine) {
            m_currentX += static_cast<float>(size.widthPixels) * m_twipsPerPixelX / TwipsPerUnitX();
        } else {
            m_currentX = m_scaleLeft;
            m_currentY += static_cast<float>(size.heightPixels) * m_twipsPerPixelY / TwipsPerUnitY();
        }
    }
}

float Canvas::TextWidth(std::string_view text) const {
    TextSize size = TextMeasure::Instance().Measure(text, m_font, m_twipsPerPixelY);
    // Uses the same pixel-to-twips-to-unit path as Print, so the width here matches how far Print
    // advances.
    return static_cast<float>(size.widthPixels) * m_twipsPerPixelX / TwipsPerUnitX();
}

float Canvas::TextHeight(std::string_view text) const {
    TextSize size = TextMeasure::Instance().Measure(text, m_font, m_twipsPerPixelY);
    return static_cast<float>(size.heightPixels) * m_twipsPerPixelY / TwipsPerUnitY();
}

void Canvas::PaintPicture(const Picture& picture, float x, float y, std::optional<float> width,
                          std::optional<float> height) {
    // An empty picture draws nothing.
    if (picture.IsEmpty()) return;
    // A given width or height in user units is converted to twips; an omitted one keeps the
    // picture's own size.
    float w = width ? *width * TwipsPerUnitX() : picture.width;
    float h = height ? *height * TwipsPerUnitY() : picture.height;
    Record(PictureOp{ToTwipsX(x), ToTwipsY(y), w, h, picture});
}

void Canvas::TilePicture(const Picture& picture, float left, float top, std::optional<float> width,
                         std::optional<float> height) {
    if (picture.IsEmpty()) return;
    // Both loops are inclusive. An area 1000 high over tiles 300 high gives rows 4 and so five
    // rows of tiles.
    int rows = static_cast<int>(height.value_or(m_clientHeight) / picture.height) + 1;
    int columns = static_cast<int>(width.value_or(m_clientWidth) / picture.width) + 1;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            Record(PictureOp{left + column * picture.width, top + row * picture.height, picture.width, picture.height,
                             picture});
}

void Canvas::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart, int32_t xEnd,
                 int32_t yEnd) {
    // The device normalises the rectangle; radials are directions from its centre, y down.
    double l = std::min(left, right), r = std::max(left, right);
    double t = std::min(top, bottom), b = std::max(top, bottom);
    double cx = (l + r) / 2, cy = (t + b) / 2;
    auto direction = [&](double px, double py) {
        // y is flipped so angles run counterclockwise: a point straight above the centre gives
        // π/2. Negative results are shifted into 0 to 2π.
        double angle = std::atan2(cy - py, px - cx);
        return static_cast<float>(angle < 0 ? angle + kTwoPi : angle);
    };
    EllipseOp op;
    op.cx = static_cast<float>(cx * m_twipsPerPixelX);
    op.cy = static_cast<float>(cy * m_twipsPerPixelY);
    op.rx = static_cast<float>((r - l) / 2 * m_twipsPerPixelX);
    op.ry = static_cast<float>((b - t) / 2 * m_twipsPerPixelY);
    op.start = direction(xStart, yStart);
    op.end = direction(xEnd, yEnd);
    // Equal start and end radials draw the whole ellipse, with both angles reset to 0.
    op.full = op.start == op.end;
    if (op.full) op.start = op.end = 0;
    op.pen = CurrentPen();
    Record(op);
}

}  // namespace quillmet
