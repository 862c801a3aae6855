// PartGraphic: state, readiness, markers and the figure of each graphic type.
#include "graphics/PartGraphic.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicType.h"
#include "graphics/modGraphics.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Colors.h"

namespace quillmet {

using namespace modGraphics;

namespace {

// SetGraphicType and Reset store this for a type outside 0 to kLastType; GraphicDraw's switch has
// no case for it, so nothing is drawn.
constexpr int16_t kNoType = -1;
// The auto feature (13) lies above this limit, so SetGraphicType refuses it like any other unknown
// type.
constexpr int16_t kLastType = graphicType::kRadialPoint;

double CosDeg(double degrees) { return std::cos(DegToRad(static_cast<float>(degrees))); }
double SinDeg(double degrees) { return std::sin(DegToRad(static_cast<float>(degrees))); }

// The whole part of a value, rounded down.
float WholePart(double value) { return static_cast<float>(std::floor(value)); }

}  // namespace

// ---- clamping ----

int16_t PartGraphic::MinimumPoints(int16_t graphicType) {
    // The least number of points a figure needs; SetPoints raises a smaller count to this, so a
    // cone set to 2 points holds 6.
    switch (graphicType) {
        case graphicType::kPoint:
        case graphicType::kRadialPoint: return 1;
        case graphicType::kLine: return 2;
        case graphicType::kEllipse:
        case graphicType::kCylinder: return 5;
        case graphicType::kSphere: return 4;
        case graphicType::kCone:
        case graphicType::kStepCylinder: return 6;
        default: return 3;  // plane, circle, width, offset plane, circular plane
    }
}

// A return of 0 means no upper limit; with minimum and maximum both 6, SetPoints always leaves the
// step cylinder at 6, and the point types at 1.
int16_t PartGraphic::MaximumPoints(int16_t graphicType) {
    switch (graphicType) {
        case graphicType::kPoint:
        case graphicType::kRadialPoint: return 1;
        case graphicType::kOffsetPlane: return 3;
        case graphicType::kStepCylinder: return 6;
        default: return 0;
    }
}

// ---- properties ----

Canvas& PartGraphic::Surface() const { return m_surface->Drawing(); }

// While Ready() is false an extent reads as an empty Variant, not as its stored number.
Variant PartGraphic::Extent(float member) const { return Ready() ? Variant(member) : Variant(); }
void PartGraphic::LetExtent(float& member, const Variant& value) {
    if (Ready()) member = WholePart(value.ToDouble());
}

Variant PartGraphic::OriginX() const { return Extent(m_originX); }
void PartGraphic::SetOriginX(const Variant& value) { LetExtent(m_originX, value); }
Variant PartGraphic::OriginY() const { return Extent(m_originY); }
void PartGraphic::SetOriginY(const Variant& value) { LetExtent(m_originY, value); }
Variant PartGraphic::Height() const { return Extent(m_height); }
void PartGraphic::SetHeight(const Variant& value) { LetExtent(m_height, value); }
Variant PartGraphic::Width() const { return Extent(m_width); }
void PartGraphic::SetWidth(const Variant& value) { LetExtent(m_width, value); }

// Each flag reads false and each setter does nothing while Ready() is false, so a value set then
// is lost rather than kept for later.
bool PartGraphic::CrossHair() const { return Ready() && m_crossHair; }
void PartGraphic::SetCrossHair(bool value) {
    if (Ready()) m_crossHair = value;
}
bool PartGraphic::ShowPoints() const { return Ready() && m_showPoints; }
void PartGraphic::SetShowPoints(bool value) {
    if (Ready()) m_showPoints = value;
}
bool PartGraphic::ShowVector() const { return Ready() && m_showVector; }
void PartGraphic::SetShowVector(bool value) {
    if (Ready()) m_showVector = value;
}
bool PartGraphic::ShowPlane() const { return Ready() && m_showPlane; }
void PartGraphic::SetShowPlane(bool value) {
    if (Ready()) m_showPlane = value;
}
int32_t PartGraphic::GraphicColor() const { return Ready() ? m_graphicColor : 0; }
void PartGraphic::SetGraphicColor(int32_t value) {
    if (Ready()) m_graphicColor = value;
}
int16_t PartGraphic::GraphicWidth() const { return Ready() ? m_graphicWidth : 0; }
void PartGraphic::SetGraphicWidth(int16_t value) {
    if (Ready()) m_graphicWidth = value;
}

// Works only with markers shown; the range test uses the double value, and the index is then taken
// from the integer conversion of the same Variant.
void PartGraphic::SetSelectedPoint(const Variant& point) {
    if (!Ready() || !m_showPoints) return;
    double number = point.ToDouble();
    if (number < 1 || number > m_pointCount) return;
    int selected = point.ToInteger();
    Surface().SetFillStyle(fillStyle::kTransparent);
    // Every selected marker is cleared and redrawn first, so only the new point is shown selected
    // afterwards.
    for (int i = 1; i <= m_pointCount; ++i) {
        if (!m_points[i].selected) continue;
        m_points[i].selected = false;
        RedrawMarker(i);
    }
    m_points[selected].selected = true;
    RedrawMarker(selected);
}

int16_t PartGraphic::Points() const { return Ready() ? m_pointCount : 0; }
// Clamps to the type's minimum and, where MaximumPoints is nonzero, its maximum: a line set to 1
// holds 2, an offset plane set to 9 holds 3.
void PartGraphic::SetPoints(int16_t value) {
    if (!Ready()) return;
    int16_t most = MaximumPoints(m_type);
    value = std::max(value, MinimumPoints(m_type));
    if (most > 0) value = std::min(value, most);
    m_pointCount = value;
    // One slot more than the count, because points are numbered from 1 and slot 0 is never placed;
    // resizing keeps the entries already there.
    m_points.resize(static_cast<size_t>(value) + 1);
    if (m_sideView) m_sideView->resize(static_cast<size_t>(value) + 1);
}

std::shared_ptr<DrawingSurface> PartGraphic::GraphicControl() const { return Ready() ? m_surface : nullptr; }

void PartGraphic::SetGraphicControl(std::shared_ptr<DrawingSurface> surface) {
    m_surface = std::move(surface);
    if (!m_surface) return;
    Canvas& canvas = Surface();
    // The surface's current pen width and colour become the graphic's own; DrawPointMarker and the
    // width figure put the canvas back to these.
    m_graphicWidth = canvas.DrawWidth();
    m_graphicColor = static_cast<int32_t>(canvas.ForeColor());
    m_height = m_surface->Height();
    m_width = m_surface->Width();
    // The centre in the coordinates of the surface's container.
    m_originX = m_surface->Left() + m_surface->Width() / 2;
    m_originY = m_surface->Top() + m_surface->Height() / 2;
    canvas.SetFillStyle(fillStyle::kTransparent);
}

int16_t PartGraphic::GraphicType() const { return Ready() ? m_type : 0; }

void PartGraphic::SetGraphicType(int16_t value) {
    // An out-of-range type only marks the graphic as having no type; the points and side view stay
    // as they were.
    if (value < 0 || value > kLastType) {
        m_type = kNoType;
        return;
    }
    m_type = value;
    m_sideView.reset();
    // SetPoints does nothing while Ready() is false, and then the entries below are rebuilt with
    // the old count.
    SetPoints(m_pointCount);  // clamped for the new type
    // Every entry is replaced by a default one, dropping stored positions and marker flags.
    m_points.assign(static_cast<size_t>(m_pointCount) + 1, PointEntry{});
}

void PartGraphic::Reset() {
    // The plane starts shown and the other flags off; the pen width and colour are left for the
    // next SetGraphicControl to replace.
    m_crossHair = m_showPoints = m_showVector = false;
    m_showPlane = true;
    m_originX = m_originY = m_width = m_height = 0;
    m_surface.reset();
    m_type = kNoType;
    m_pointCount = 0;
    m_points.clear();
    m_sideView.reset();
}

void PartGraphic::MeasuredPoint(int16_t iPointIndex, bool bSelection) {
    // The measured flag makes DrawPointMarker fill the marker yellow instead of white.
    if (!Ready() || !m_showPoints || iPointIndex < 1 || iPointIndex > m_pointCount) return;
    m_points[iPointIndex].measured = bSelection;
    RedrawMarker(iPointIndex);
}

void PartGraphic::GraphicClear() {
    if (Ready()) Surface().Cls();
}

// ---- markers ----

void PartGraphic::DrawPointMarker(float x, float y, const PointEntry& entry) {
    Canvas& canvas = Surface();
    // Draw style, fill style and fill colour are put back as they were, but width and fore colour
    // return to the graphic's own pen rather than to their earlier values.
    int16_t drawStyle = canvas.DrawStyle();
    int16_t fill = canvas.FillStyle();
    uint32_t fillColor = canvas.FillColor();
    canvas.SetDrawWidth(1);
    canvas.SetFillStyle(fillStyle::kSolid);
    canvas.SetForeColor(colors::kBlack);
    canvas.SetFillColor(entry.measured ? colors::kYellow : colors::kWhite);
    DrawCircle(canvas, x, y, 60, fillStyle::kSolid);
    canvas.SetDrawStyle(drawStyle::kSolid);
    canvas.SetFillColor(colors::kBlack);
    // A selected point shows a smaller circle inside, any other a cross whose arms reach 30 up and
    // left and 45 down and right.
    if (entry.selected) {
        DrawCircle(canvas, x, y, 30);
    } else {
        DrawLine(canvas, x, y - 30, x, y + 45);
        DrawLine(canvas, x - 30, y, x + 45, y);
    }
    canvas.SetDrawStyle(drawStyle);
    canvas.SetFillStyle(fill);
    canvas.SetFillColor(fillColor);
    canvas.SetDrawWidth(m_graphicWidth);
    canvas.SetForeColor(static_cast<uint32_t>(m_graphicColor));
}

void PartGraphic::RedrawMarker(int index) {
    // The same entry's flags are used for the front position and, when the side view holds this
    // index, for its side position.
    const PointEntry& entry = m_points[index];
    DrawPointMarker(entry.x, entry.y, entry);
    if (m_sideView && index < static_cast<int>(m_sideView->size())) {
        const SidePoint& side = (*m_sideView)[index];
        DrawPointMarker(side.x, side.y, entry);
    }
}

void PartGraphic::DrawVectorArrow(float x, float y, float length) {
    Canvas& canvas = Surface();
    uint32_t color = canvas.ForeColor();
    canvas.SetForeColor(colors::kRed);
    DrawArrowUp(canvas, x, y, length);
    canvas.SetForeColor(color);
}

void PartGraphic::CentreLines(float x, float y) {
    if (m_crossHair) DrawCentreLines(Surface(), x, y, m_width, m_height);
}

void PartGraphic::Place(int index, float x, float y) {
    // The position is stored even when markers are hidden, so a later RedrawMarker draws it where
    // it belongs.
    if (index < 1 || index > m_pointCount) return;
    PointEntry& entry = m_points[index];
    entry.x = x;
    entry.y = y;
    if (m_showPoints) DrawPointMarker(x, y, entry);
}

void PartGraphic::PlaceSide(int index, float x, float y) {
    // Ignored unless one of the side-view figures has built the side view.
    if (index < 1 || index > m_pointCount || !m_sideView) return;
    (*m_sideView)[index] = SidePoint{x, y};
    if (m_showPoints) DrawPointMarker(x, y, m_points[index]);
}

// ---- figures ----

void PartGraphic::GraphicDraw() {
    if (!Ready()) return;
    // Every figure draws with width 2; a type without a case, such as the auto feature, draws
    // nothing.
    Surface().SetDrawWidth(2);
    switch (m_type) {
        case graphicType::kPoint: DrawPoint(); break;
        case graphicType::kLine: DrawLineFeature(); break;
        case graphicType::kPlane: DrawPlane(); break;
        case graphicType::kCircle:
        case graphicType::kCircularPlane:
        case graphicType::kRadialPoint: DrawCircleFeature(); break;
        case graphicType::kEllipse: DrawEllipseFeature(); break;
        case graphicType::kCylinder: DrawCylinder(); break;
        case graphicType::kSphere: DrawSphere(); break;
        case graphicType::kCone: DrawCone(); break;
        case graphicType::kWidth: DrawWidthFeature(); break;
        case graphicType::kOffsetPlane: DrawOffsetPlane(); break;
        case graphicType::kStepCylinder: DrawStepCylinder(); break;
    }
}

namespace {
// The plane's outline, which the point and the line draw under their figure.
void PlaneTrapezoid(Canvas& canvas, float ox, float oy, float w, float h) {
    // The outer corners lie half the width either side of the centre, the inner ones a quarter,
    // between half the height above and below.
    DrawTrapezoid(canvas, ox - w / 2, ox - w / 4, ox + w / 4, ox + w / 2, oy - h / 2, oy + h / 2);
}
}  // namespace

void PartGraphic::DrawPoint() {
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    CentreLines(ox, oy);
    if (m_showPlane) PlaneTrapezoid(Surface(), ox, oy, w, h);
    // The point sits at the centre, and the vector starts there with three quarters of the height
    // as its length.
    Place(1, ox, oy);
    if (m_showVector) DrawVectorArrow(ox, oy, 0.75f * h);
}

void PartGraphic::DrawLineFeature() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    int n = m_pointCount;
    CentreLines(ox, oy);
    if (m_showPlane) PlaneTrapezoid(canvas, ox, oy, w, h);
    // The line joins the corners of the trapezoid's inner part, kept 180 in from its top and
    // bottom.
    DrawLine(canvas, ox - w / 4, oy + h / 2 - 180, ox + w / 4, oy - h / 2 + 180);
    // The minimum of 2 keeps n - 1 nonzero; with n = 3, w = 4000 and h = 2000 the points fall at x
    // offsets -1000, 0, 1000 and y offsets 820, 0, -820.
    for (int i = 1; i <= n; ++i)
        Place(i, ox - w / 4 + (i - 1) * (w / 2) / (n - 1), oy + h / 2 - 180 - (i - 1) * (h - 360) / (n - 1));
    if (m_showVector) DrawVectorArrow(ox - w / 4, oy - h / 2, 0.75f * h);
}

void PartGraphic::DrawPlane() {
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    int n = m_pointCount;
    CentreLines(ox, oy);
    PlaneTrapezoid(Surface(), ox, oy, w, h);
    // Serpentine rows, bottom to top, alternately left to right and right to left.
    int rows = n < 1 ? 0 : std::min(2 + (n - 1) / 6, 4);
    float length = (ox + w / 4) - (ox - w / 2);
    float x = ox - w / 2, y = oy + h / 2;
    int direction = 1;
    int entry = 0;
    for (int row = 0; row < rows; ++row) {
        int count = n / rows + (row < n % rows ? 1 : 0);
        float step;
        // A lone point goes half the row length along; otherwise x first steps back once so that
        // the first point lands on the row's start.
        if (count == 1) {
            step = direction * length / 2;
        } else {
            step = direction * length / (count - 1);
            x -= step;
        }
        for (int k = 0; k < count; ++k) {
            x += step;
            Place(++entry, x, y);
        }
        // The minimum of 3 points keeps rows at 2 or more, so rows - 1 is never 0; with n = 3 and
        // ox = 0 the first row holds x = -w/2 and w/4, the second one point at w/8.
        x += (w / 4) / (rows - 1);
        y -= h / (rows - 1);
        direction = -direction;
    }
    if (m_showVector) DrawVectorArrow(ox, oy, 0.75f * h);
}

void PartGraphic::DrawCircleFeature() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY;
    int n = m_pointCount;
    int16_t fill = canvas.FillStyle();
    canvas.SetFillStyle(fillStyle::kTransparent);
    // The fore colour is set to blue and not restored; point 1 sits at angle 0 with the rest 360/n
    // apart, so 4 points fall at 0, 90, 180 and 270 degrees.
    canvas.SetForeColor(colors::kBlue);
    CentreLines(ox, oy);
    float r = std::min(m_width, m_height) / 2;
    DrawCircleDirect(canvas, ox, oy, r);
    for (int i = 1; i <= n; ++i) {
        double a = (i - 1) * (360.0 / n);
        Place(i, static_cast<float>(ox + r * CosDeg(a)), static_cast<float>(oy + r * SinDeg(a)));
    }
    canvas.SetFillStyle(fill);
}

void PartGraphic::DrawEllipseFeature() {
    float ox = m_originX, oy = m_originY;
    int n = m_pointCount;
    CentreLines(ox, oy);
    float r = std::min(m_width, m_height) / 2;
    DrawEllipseDirect(Surface(), ox, oy, r, 0.5f);
    for (int i = 1; i <= n; ++i) {
        double a = (i - 1) * (360.0 / n);
        // The ellipse is half as tall as wide, so the points' vertical offsets are halved to
        // match.
        Place(i, static_cast<float>(ox + r * CosDeg(a)), static_cast<float>(oy - 0.5 * r * SinDeg(a)));
    }
}

void PartGraphic::DrawCylinder() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    int n = m_pointCount;
    m_sideView.emplace(static_cast<size_t>(n) + 1);
    // The radius is a fifth of the width unless the height is smaller; the side rectangle ends 180
    // short of the end view's circle.
    float r = std::min(w / 5, h);
    float xt = ox + w / 3;
    CentreLines(xt, oy);
    DrawCircleDirect(canvas, xt, oy, r);
    float xl = ox - w / 2, xr = xt - r - 180;
    DrawRectangle(canvas, xl, oy + r, xr, oy - r);
    for (int i = 1; i <= n; ++i) {
        // Three points around the upper section, the rest around the lower one.
        double a = i <= 3 ? (i - 1) * 120.0 : (i - 2) * (360.0 / n);
        float y = static_cast<float>(oy + r * SinDeg(a));
        Place(i, static_cast<float>(xt + r * CosDeg(a)), y);
        PlaceSide(i, i <= 3 ? xr : xl, y);
    }
}

void PartGraphic::DrawSphere() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    int n = m_pointCount;
    m_sideView.emplace(static_cast<size_t>(n) + 1);
    float r = std::min(w / 4, h);
    float xt = ox + w / 4;
    float xs = ox - w / 4 - 360;
    CentreLines(xt, oy);
    CentreLines(xs, oy);
    DrawCircleDirect(canvas, xt, oy, r);
    DrawArc(canvas, xs, oy, r, 270, 90);
    for (int i = 1; i <= n; ++i) {
        if (i == 1) {
            // Point 1 is the sphere's centre in front and lies r right of the arc's centre on the
            // side view.
            Place(1, xt, oy);
            PlaceSide(1, xs + r, oy);
            continue;
        }
        // The remaining points share the circle at 360/(n - 1) apart from angle 0, so the minimum
        // of 4 puts points 2, 3 and 4 at 0, 120 and 240 degrees.
        double a = (i - 2) * (360.0 / (n - 1));
        float y = static_cast<float>(oy + r * SinDeg(a));
        Place(i, static_cast<float>(xt + r * CosDeg(a)), y);
        PlaceSide(i, xs, y);
    }
}

void PartGraphic::DrawCone() {
    // Forces the count to 6, dropping any larger count the cone accepted, so the two loops below
    // fill every entry.
    SetPoints(6);
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    m_sideView.emplace(static_cast<size_t>(m_pointCount) + 1);
    float r1 = std::min(w / 5, h), r2 = r1 / 1.75f;
    float xt = ox + w / 3;
    CentreLines(xt, oy);
    DrawCircleDirect(canvas, xt, oy, r1);
    DrawCircleDirect(canvas, xt, oy, r2);
    float xl = ox - w / 2, xr = xt - r1 - 180;
    DrawLine(canvas, xl, oy + r1, xl, oy - r1);
    DrawLine(canvas, -1, 0, xr, oy - r2);
    DrawLine(canvas, -1, 0, xr, oy + r2);
    DrawLine(canvas, -1, 0, xl, oy + r1);
    // The large circle's points sit at 0, 120 and 240 degrees, and on the side view at its wide
    // left end.
    for (int i = 1; i <= 3; ++i) {
        double a = (i - 1) * 120.0;
        float y = static_cast<float>(oy + r1 * SinDeg(a));
        Place(i, static_cast<float>(xt + r1 * CosDeg(a)), y);
        PlaceSide(i, xl, y);
    }
    // The small circle's points sit opposite the large one's.
    for (int i = 4; i <= 6; ++i) {
        double a = (i - 4) * 120.0;
        float y = static_cast<float>(oy - r2 * SinDeg(a));
        Place(i, static_cast<float>(xt - r2 * CosDeg(a)), y);
        // On the side view the small circle's points sit at the narrow end, 180 short of the end
        // view.
        PlaceSide(i, xr, y);
    }
}

void PartGraphic::DrawWidthFeature() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    int n = m_pointCount;
    // The crosshair here is one dash-dot-dot line across the width instead of CentreLines, with
    // the pen put back to the graphic's own afterwards.
    if (m_crossHair) {
        int16_t style = canvas.DrawStyle();
        canvas.SetForeColor(colors::kBlack);
        canvas.SetDrawWidth(1);
        canvas.SetDrawStyle(drawStyle::kDashDotDot);
        DrawLine(canvas, ox - w / 2, oy, ox + w / 2, oy);
        canvas.SetDrawStyle(style);
        canvas.SetDrawWidth(m_graphicWidth);
        canvas.SetForeColor(static_cast<uint32_t>(m_graphicColor));
    }
    canvas.SetDrawWidth(2);
    float length = w - 360, xl = ox - length / 2;
    DrawLine(canvas, xl, oy - h / 3, xl + length, oy - h / 3);
    DrawLine(canvas, xl, oy + h / 3, xl + length, oy + h / 3);
    // An odd count gives the upper edge the extra point; spacing is floored, so n = 5 over a
    // length of 3640 puts upper points 910 apart and lower ones 1213 apart.
    int upper = n / 2 + n % 2, lower = n / 2;
    float s1 = WholePart(length / (upper + 1));
    for (int i = 1; i <= upper; ++i) Place(i, xl + i * s1, oy - h / 3);
    if (lower > 0) {
        float s2 = WholePart(length / (lower + 1));
        for (int i = 1; i <= lower; ++i) Place(upper + i, xl + i * s2, oy + h / 3);
    }
}

void PartGraphic::DrawOffsetPlane() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    float x1 = ox - w / 8, t1 = oy + h / 6, b1 = oy + h / 2;
    float x2 = ox - w / 2, b2 = oy + h / 3;
    float x3 = ox, b3 = oy - h / 6;
    auto plane = [&](float x, float top, float bottom) {
        DrawTrapezoid(canvas, x, x + w / 8, x + 3 * w / 8, x + w / 2, top, bottom);
    };
    plane(x1, t1, b1);
    plane(x2, oy, b2);
    plane(x3, oy - h / 2, b3);
    DrawLine(canvas, x2 + 3 * w / 8, b2, x1, b1);
    DrawLine(canvas, x3, b3, x1 + w / 8, t1);
    DrawLine(canvas, x3 + 3 * w / 8, b3, x1 + w / 2, t1);
    // The two offsets: planes 1 and 2 on the left, planes 1 and 3 on the right.
    uint32_t color = canvas.ForeColor();
    int16_t width = canvas.DrawWidth();
    canvas.SetForeColor(colors::kBlack);
    canvas.SetDrawWidth(1);
    // Thin black dimension lines mark the two offsets; the colour and width saved above are
    // restored before the points are placed.
    DrawLine(canvas, x1 - 60, b1, x2 - 240, b1);
    DrawLine(canvas, x2 - 60, b2, x2 - 240, b2);
    DrawLine(canvas, x2 - 150, b1, x2 - 150, b2);
    float e = w / 2 + 60;
    DrawLine(canvas, x1 + e, b3, x3 + e, b3);
    DrawLine(canvas, x1 + e, t1, x3 + e, t1);
    float xm = x1 + e + (x3 - x1) / 2;
    DrawLine(canvas, xm, t1, xm, b3);
    canvas.SetForeColor(color);
    canvas.SetDrawWidth(width);
    // The offset plane's count is always 3 after SetPoints: one fixed point on each plane.
    Place(1, ox + w / 8, oy + h / 3);
    Place(2, ox - w / 4, oy + h / 6);
    Place(3, ox + w / 4, oy - h / 3);
    if (m_showVector) DrawVectorArrow(ox, oy + h / 6, 4 * h / 6);
}

void PartGraphic::DrawStepCylinder() {
    Canvas& canvas = Surface();
    float ox = m_originX, oy = m_originY, w = m_width, h = m_height;
    int n = m_pointCount;
    m_sideView.emplace(static_cast<size_t>(n) + 1);
    // The large section is a sixth of the width long, the small one, of radius r1 / 1.75, a third.
    float r1 = std::min(w / 5, h), r2 = r1 / 1.75f;
    float xt = ox + w / 3;
    CentreLines(xt, oy);
    DrawCircleDirect(canvas, xt, oy, r1);
    DrawCircleDirect(canvas, xt, oy, r2);
    float xl = ox - w / 2;
    DrawRectangle(canvas, xl, oy + r1, xl + w / 6, oy - r1);
    DrawRectangle(canvas, xl + w / 6, oy + r2, xl + w / 6 + w / 3, oy - r2);
    // With the clamped count of 6, each circle gets three points and 360 / 3 is exact, giving 0,
    // 120 and 240 degrees; the small circle's points sit opposite the large one's.
    int upper = n / 2 + n % 2, lower = n / 2;
    for (int i = 1; i <= upper; ++i) {
        double a = (i - 1) * (360 / upper);
        float y = static_cast<float>(oy + r1 * SinDeg(a));
        Place(i, static_cast<float>(xt + r1 * CosDeg(a)), y);
        PlaceSide(i, xl, y);
    }
    for (int i = 1; i <= lower; ++i) {
        double a = (i - 1) * (360 / lower);
        float y = static_cast<float>(oy - r2 * SinDeg(a));
        Place(upper + i, static_cast<float>(xt - r2 * CosDeg(a)), y);
        PlaceSide(upper + i, xl + w / 6 + w / 3, y);
    }
}

}  // namespace quillmet
