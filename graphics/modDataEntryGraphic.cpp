// modDataEntryGraphic: the data-entry diagrams.
#include "graphics/modDataEntryGraphic.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicType.h"
#include "graphics/modGraphics.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Colors.h"
#include "platform/canvas/DisplayList.h"

namespace quillmet::modDataEntryGraphic {
namespace {

namespace mg = modGraphics;

// Red draws the feature being measured and blue the part around it; dark green, white and black
// draw the leaders that name elements.
constexpr uint32_t kFeature = colors::kRed;
constexpr uint32_t kPart = colors::kBlue;
constexpr uint32_t kGreen = colors::kDarkGreen;
constexpr uint32_t kWhite = colors::kWhite;
constexpr uint32_t kBlack = colors::kBlack;
// Pen widths, in pixels as the arrow's note says; kThick marks features and arrows, kThin leaders
// and dimensions.
constexpr int16_t kThick = 2;
constexpr int16_t kThin = 1;
// Leaders start this far from the element they name, so that the element stays readable.
constexpr float kGap = 30;
// The partial arc: the right-hand 140° of the circle.
constexpr float kArcStart = 290;
// Counter-clockwise from 290° through 0° to 70°: 70° plus 70°, 140° in all.
constexpr float kArcEnd = 70;

// Degrees converted with DegToRad, so the diagrams can give angles in degrees.
float Cos(float degrees) { return std::cos(mg::DegToRad(degrees)); }
float Sin(float degrees) { return std::sin(mg::DegToRad(degrees)); }

// The pen and the figures the diagrams repeat.
class Painter {
public:
    // Holds a reference to the surface's canvas, so it must not outlive the surface; pen changes
    // stay on the canvas after a diagram returns.
    explicit Painter(DrawingSurface& surface) : m_c(surface.Drawing()) {}

    // Sets all three settings at once; the style defaults to solid, so a Pen call without a style
    // also ends any dotted style left by an earlier call.
    void Pen(int16_t width, uint32_t color, int16_t style = drawStyle::kSolid) {
        m_c.SetDrawWidth(width);
        m_c.SetForeColor(color);
        m_c.SetDrawStyle(style);
    }
    // These change one setting and keep the rest: after Pen(kThin, kFeature, kDot), Style(kSolid)
    // gives a thin solid red pen.
    void Width(int16_t width) { m_c.SetDrawWidth(width); }
    void Color(uint32_t color) { m_c.SetForeColor(color); }
    void Style(int16_t style) { m_c.SetDrawStyle(style); }

    void Line(float x1, float y1, float x2, float y2) { mg::DrawLine(m_c, x1, y1, x2, y2); }
    // Continues from where the last line ended.
    void To(float x, float y) { mg::DrawLine(m_c, -1, 0, x, y); }
    void Circle(float x, float y, float r) { mg::DrawCircle(m_c, x, y, r); }
    void Arc(float x, float y, float r, float start, float end) { mg::DrawArc(m_c, x, y, r, start, end); }
    void Ellipse(float x, float y, float r, float aspect) { mg::DrawEllipse(m_c, x, y, r, aspect); }
    void CentreLines(float x, float y, float w, float h) { mg::DrawCentreLines(m_c, x, y, w, h); }
    void ArrowUp(float x, float y, float length) { mg::DrawArrowUp(m_c, x, y, length); }
    void Trapezoid(float ll, float ul, float lr, float ur, float upper, float lower) {
        mg::DrawTrapezoid(m_c, ll, ul, lr, ur, upper, lower);
    }
    void Rectangle(float x1, float y1, float x2, float y2) { mg::DrawRectangle(m_c, x1, y1, x2, y2); }

    // An arrow pointing right, its shaft from start and the base of its head at (a, y): a thick
    // head inside a thin outline. Leaves the pen one pixel wide.
    void SideArrowRight(float start, float a, float y) {
        // With a = 1000 and y = 500, the thick head runs from x 1000 to its tip at 1060 and from y
        // 455 to 530; the thin outline sits 15 behind, at x 985, and reaches its tip at 1090.
        Width(kThick);
        Line(start, y, a, y);
        Line(a, y - 45, a, y + 30);
        Line(a, y - 45, a + 60, y);
        Line(a, y + 30, a + 60, y);
        Width(kThin);
        Line(a - 15, y - 60, a - 15, y + 45);
        Line(a - 15, y - 45, a + 90, y);
        Line(a - 15, y + 45, a + 90, y);
    }
    // The mirror image: the head towards smaller x.
    void SideArrowLeft(float start, float a, float y) {
        // Only the x offsets change sign; the y offsets, -45 and +30, stay as in SideArrowRight.
        Width(kThick);
        Line(start, y, a, y);
        Line(a, y - 45, a, y + 30);
        Line(a, y - 45, a - 60, y);
        Line(a, y + 30, a - 60, y);
        Width(kThin);
        Line(a + 15, y - 60, a + 15, y + 45);
        Line(a + 15, y - 45, a - 90, y);
        Line(a + 15, y + 45, a - 90, y);
    }

private:
    Canvas& m_c;
};

// The side view of a round feature (circle, ellipse, radial point, circular plane): the approach
// arrow, the circle seen edge-on at x0 - r, the walls r long to the left (a bore's dotted with the
// part beyond its edge, a boss's solid) and the arrow's leader up.
void RoundSideView(Painter& p, float x0, float yc, float r, Side side) {
    // With x0 = 1000 and r = 400, the arrow runs from 400 to its head at 1000, the edge lies at
    // 600, the walls run from 570 to 200 and the leader stands at x 800, rising to yc - 1200.
    p.Pen(kThick, kPart);
    p.SideArrowRight(x0 - 1.5f * r, x0, yc);
    const float edge = x0 - r;
    p.Pen(kThick, kFeature);
    p.Line(edge, yc - r, edge, yc + r);
    // For a bore, the part's edges begin 15 twips outside the red edge, and the walls are thin
    // dotted red; the style goes back to solid so the leader below is solid.
    if (side == Side::kInternal) {
        p.Pen(kThick, kPart);
        p.Line(edge, yc - r - 15, edge, yc - 1.5f * r);
        p.Line(edge, yc + r + 15, edge, yc + 1.5f * r);
        p.Pen(kThin, kFeature, drawStyle::kDot);
        p.Line(edge - kGap, yc - r, x0 - 2 * r, yc - r);
        p.Line(edge - kGap, yc + r, x0 - 2 * r, yc + r);
        p.Style(drawStyle::kSolid);
    } else {
        // For a boss, the walls keep the thick solid red pen set before the edge.
        p.Line(edge - kGap, yc - r, x0 - 2 * r, yc - r);
        p.Line(edge - kGap, yc + r, x0 - 2 * r, yc + r);
    }
    p.Pen(kThin, kGreen);
    p.Line(x0 - r / 2, yc - kGap, x0 - r / 2, yc - 3 * r);
}

// From just outside a circle at an angle (screen angles: counter-clockwise, y upwards) to a point.
void LeaderFromCircle(Painter& p, float xc, float yc, float r, float degrees, float x, float y) {
    // Canvas y grows downwards, so the sine is subtracted: at 225°, both cosine and sine are about
    // -0.707, and the leader starts below and to the left of the centre.
    p.Line(xc + (r + kGap) * Cos(degrees), yc - (r + kGap) * Sin(degrees), x, y);
}

// The top view's partial arc: the full circle dotted behind the red arc, the radius lines to the
// arc's ends and the dimension arc between them at 1.25 r.
void PartialArc(Painter& p, float xc, float yc, float r) {
    // The dotted full circle goes first so the red arc covers it; the style is reset before the
    // thick pen.
    p.Pen(kThin, kPart, drawStyle::kDot);
    p.Circle(xc, yc, r);
    p.Style(drawStyle::kSolid);
    p.Pen(kThick, kFeature);
    p.Arc(xc, yc, r, kArcStart, kArcEnd);
    p.Pen(kThin, kBlack);
    // Both radius lines end 1.5 r out; this one goes to 70°, and the next, with the sine's sign
    // flipped, goes to -70°, which is kArcStart, 290°.
    p.Line(xc + kGap, yc - kGap, xc + 1.5f * r * Cos(kArcEnd), yc - 1.5f * r * Sin(kArcEnd));
    p.Line(xc + kGap, yc + kGap, xc + 1.5f * r * Cos(kArcEnd), yc + 1.5f * r * Sin(kArcEnd));
    p.Arc(xc, yc, 1.25f * r, kArcStart, kArcEnd);
}

// The length dimension under a side view from x1 to x2 below the edge at y, with its leader down.
void LengthDimension(Painter& p, float x1, float x2, float y, float leaderEnd) {
    // Extension lines run from y + 30 to y + 210 and the dimension line lies at y + 120; leaderEnd
    // is an absolute y, not an offset.
    p.Pen(kThin, kBlack);
    p.Line(x1, y + kGap, x1, y + 210);
    p.Line(x2, y + kGap, x2, y + 210);
    p.Line(x1, y + 120, x2, y + 120);
    p.Line((x1 + x2) / 2, y + 120, (x1 + x2) / 2, leaderEnd);
}

// The point's and the line's part surface, seen at a slant.
void SurfaceTrapezoid(Painter& p, float cx, float cy, float w, float u) {
    // The lower edge at cy + u/2 runs from cx - w/4 to cx + w/8, and the upper edge at cy - u/2
    // from cx - w/8 to cx + w/5, so both lean to the right; with w = 3500, u is 500 and the edges
    // span -875 to 437.5 and -437.5 to 700 about cx.
    p.Trapezoid(cx - w / 4, cx - w / 8, cx + w / 8, cx + w / 5, cy - u / 2, cy + u / 2);
}

}  // namespace

void PointDiagram(DrawingSurface& surface) {
    Painter p(surface);
    // u, a seventh of the width, scales the vertical measures, so the picture keeps its shape
    // whatever the surface's height.
    const float w = surface.Width(), cx = w / 2, cy = surface.Height() / 2, u = w / 7;
    p.Pen(kThick, kPart);
    SurfaceTrapezoid(p, cx, cy, w, u);
    p.ArrowUp(cx, cy, u);
    p.Pen(kThin, kGreen);
    // The green leader runs level from beside the arrow to the surface's right edge.
    p.Line(cx + kGap, cy - u / 1.5f, cx + w / 2, cy - u / 1.5f);
    p.Color(kWhite);
    p.Line(cx - 45, cy - 15, cx - w / 10, cy - u / 3);
    p.To(cx - w / 2, cy - u / 3);
}

void LineDiagram(DrawingSurface& surface) {
    Painter p(surface);
    const float w = surface.Width(), cx = w / 2, cy = surface.Height() / 2, u = w / 7;
    p.Pen(kThick, kPart);
    SurfaceTrapezoid(p, cx, cy, w, u);
    // The arrow stands on the surface's upper-left corner, (cx - w/8, cy - u/2).
    const float arrowX = cx - w / 8, arrowY = cy - u / 2;
    p.ArrowUp(arrowX, arrowY, u);
    // The red line runs inside the surface, from lower left to upper right, and its midpoint is
    // exactly (cx, cy), which the length's leader uses below.
    const float ax = cx - w / 8, ay = cy + u / 4, bx = cx + w / 8, by = cy - u / 4;
    p.Pen(kThick, kFeature);
    p.Line(ax, ay, bx, by);

    p.Pen(kThin, kGreen);
    p.Line(arrowX + kGap, arrowY - u / 1.5f, cx + w / 2, arrowY - u / 1.5f);
    p.Line(cx - 45, cy - 15, cx - w / 10, cy - u / 3);
    p.To(cx - w / 2, cy - u / 3);
    p.Color(kWhite);
    // White leaders from just beyond each end of the line run out to the left and right edges of
    // the surface.
    p.Line(ax - kGap, ay + 15, cx - 0.3f * w, cy + u);
    p.To(cx - w / 2, cy + u);
    p.Line(bx + kGap, by + 15, cx + 0.3f * w, cy + u);
    p.To(cx + w / 2, cy + u);

    // The length: ticks from the ends, down and to the right square to the line, and the
    // dimension line between them.
    const float dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
    // (-dy, dx) over the length is a unit normal; dx > 0 and dy < 0 make both parts positive, so
    // screen down and to the right. With w = 3500, dx = 875, dy = -250, length is about 910, nx
    // about 0.27 and ny about 0.96.
    const float nx = -dy / length, ny = dx / length;  // square to the line, down and to the right
    p.Color(kBlack);
    // The ticks run from 30 to 150 along the normal, and the dimension line at 60 crosses both.
    p.Line(ax + kGap * nx, ay + kGap * ny, ax + (kGap + 120) * nx, ay + (kGap + 120) * ny);
    p.Line(bx + kGap * nx, by + kGap * ny, bx + (kGap + 120) * nx, by + (kGap + 120) * ny);
    p.Line(ax + 60 * nx, ay + 60 * ny, bx + 60 * nx, by + 60 * ny);
    // The leader starts at the dimension line's midpoint, which lies 60 along the normal from the
    // line's midpoint (cx, cy), and runs at 45° for 0.2 w each way.
    const float mx = cx + 60 * nx, my = cy + 60 * ny, reach = 0.4f * w / 2;
    p.Line(mx, my, mx + reach, my + reach);
}

void PlaneDiagram(DrawingSurface& surface) {
    Painter p(surface);
    const float w = surface.Width(), cx = w / 2, cy = surface.Height() / 2, u = w / 7;
    p.Pen(kThick, kFeature);
    SurfaceTrapezoid(p, cx, cy, w, u);
    p.ArrowUp(cx, cy, u);
    // The same corners SurfaceTrapezoid draws, worked out again here so the leaders and dimensions
    // can attach to them.
    const float lowerLeft = cx - w / 4, upperLeft = cx - w / 8, lowerRight = cx + w / 8, upperRight = cx + w / 5;
    const float upper = cy - u / 2, lower = cy + u / 2;

    p.Pen(kThin, kGreen);
    p.Line(cx + kGap, cy - u / 1.5f, cx + w / 2, cy - u / 1.5f);
    p.Color(kWhite);
    p.Line(upperLeft - kGap, upper - 15, cx - w / 2, cy - u);
    p.Line(lowerLeft - kGap, lower + 15, cx - w / 2, cy + 1.25f * u);
    p.Line(lowerRight + kGap, lower + 15, cx + w / 2, cy + 1.5f * u);

    // Width below the plane, depth beside its right-hand edge.
    p.Color(kBlack);
    // The width is dimensioned the way LengthDimension does it, but the leader ends at cy + 2u.
    p.Line(lowerLeft, lower + kGap, lowerLeft, lower + 210);
    p.Line(lowerRight, lower + kGap, lowerRight, lower + 210);
    p.Line(lowerLeft, lower + 120, lowerRight, lower + 120);
    p.Line((lowerLeft + lowerRight) / 2, lower + 120, (lowerLeft + lowerRight) / 2, cy + 2 * u);
    // The depth: lowerRight lies left of upperRight, so the lower extension line is longer than
    // the upper; the leader runs from the dimension line's middle to the right edge.
    p.Line(upperRight + 60, upper, upperRight + 240, upper);
    p.Line(lowerRight + 60, lower, upperRight + 240, lower);
    p.Line(upperRight + 150, upper, upperRight + 150, lower);
    p.Line(upperRight + 150, cy, cx + w / 2, cy + u);
}

void CircleDiagram(DrawingSurface& surface, Side side, Arc arc) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    // With the default 7815 by 3945 surface, s = min(1563, 986.25) = 986.25, x0 = 3126 and xc is
    // about 5098.5: the side view sits left of x0, the top view to its right.
    const float x0 = w / 2.5f, yc = h / 2, s = std::min(w / 5, h / 4), xc = x0 + 2 * s;
    // The cosine of 225° is negative, so xc + c45 lies left and yc - c45 lower: the same
    // lower-left start LeaderFromCircle takes at 225°.
    const float c45 = (s + kGap) * Cos(225);
    RoundSideView(p, x0, yc, s, side);
    p.Color(kPart);
    p.CentreLines(xc, yc, 2.5f * s, 2.5f * s);
    // A full circle returns here, so none of the arc's dimensions are drawn.
    if (arc == Arc::kFull) {
        p.Pen(kThick, kFeature);
        p.Circle(xc, yc, s);
        p.Pen(kThin, kWhite);
        p.Line(xc - kGap, yc - kGap, x0 + s, yc - 2 * s);
        p.Color(kBlack);
        p.Line(xc + c45, yc - c45, x0, yc + 2 * s);
        return;
    }
    // The partial arc is the same drawing PartialArc makes, plus the two leaders used by both
    // branches.
    p.Pen(kThin, kPart, drawStyle::kDot);
    p.Circle(xc, yc, s);
    p.Style(drawStyle::kSolid);
    p.Pen(kThick, kFeature);
    p.Arc(xc, yc, s, kArcStart, kArcEnd);
    p.Pen(kThin, kWhite);
    p.Line(xc - kGap, yc - kGap, x0 + s, yc - 2 * s);
    p.Color(kBlack);
    p.Line(xc + c45, yc - c45, x0, yc + 2 * s);
    p.Line(xc + kGap, yc - kGap, xc + 1.5f * s * Cos(kArcEnd), yc - 1.5f * s * Sin(kArcEnd));
    p.Line(xc + kGap, yc + kGap, xc + 1.5f * s * Cos(kArcEnd), yc + 1.5f * s * Sin(kArcEnd));
    p.Arc(xc, yc, 1.25f * s, kArcStart, kArcEnd);
    // Cos(315) serves as both parts: 315°'s sine is minus its cosine, so adding yc + r·cos gives
    // the same lower-right point as yc - r·sin.
    p.Line(xc + 1.25f * s * Cos(315), yc + 1.25f * s * Cos(315), x0 + 6 * s, yc + 3 * s);
    p.Color(kWhite);
    // x0 + 3s is xc + s, the circle's right edge.
    p.Line(x0 + 3 * s + kGap, yc - kGap, x0 + 5 * s, yc - 3 * s);
}

void EllipseDiagram(DrawingSurface& surface, Side side) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    // With the default surface, h/3 = 1315 is below w/4.5 of about 1736.7, so s = 1315.
    const float x0 = w / 3, yc = h / 2, s = h / 3 < w / 4.5f ? h / 3 : w / 3;
    // The 0.6666667 below is 1/1.5, the ratio of b to s; the side view is drawn with the
    // half-height b.
    const float b = s / 1.5f, xe = x0 + 2 * s;
    RoundSideView(p, x0, yc, b, side);
    p.Color(kPart);
    p.CentreLines(xe, yc, 2.5f * s, 2.5f * b);
    p.Pen(kThick, kFeature);
    p.Ellipse(xe, yc, s, 0.6666667f);
    p.Pen(kThin, kWhite);
    p.Line(xe - kGap, yc - kGap, x0 + 4 * s, yc - 2 * b);
    p.Color(kBlack);
    // x0 + s is xe - s, the ellipse's left end, so this leader starts just left of it.
    p.Line(x0 + s - kGap, yc, x0, yc + 3 * b);
    p.Line(xe, yc + b, x0 + 2.5f * s, yc + 1.5f * b);
}

void CylinderDiagram(DrawingSurface& surface, Side side, Arc arc) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    // The side view spans 3s from x0 - 3s to x0, and the top view's centre is 2s right of x0.
    const float x0 = w / 2, yc = h / 2, s = std::min(w / 5, h / 4), xc = x0 + 2 * s;

    p.Pen(kThin, kPart, drawStyle::kDot);
    // The axis runs dotted beyond both ends of the side view, from 3.5 s left of x0 to 0.25 s
    // right of it.
    p.Line(x0 - 3.5f * s, yc, x0 + 0.25f * s, yc);
    p.Pen(kThick, kFeature);
    if (side == Side::kInternal) {
        // A bore: its two ends, the part beyond its mouth and its walls hidden in the part.
        p.Line(x0, yc - s, x0, yc + s);
        p.Line(x0 - 3 * s, yc - s, x0 - 3 * s, yc + s);
        p.Pen(kThick, kPart);
        p.Line(x0, yc - s - 15, x0, yc - 1.5f * s);
        p.Line(x0, yc + s + 15, x0, yc + 1.5f * s);
        p.Pen(kThin, kFeature, drawStyle::kDot);
        p.Line(x0 - kGap, yc - s, x0 - 3 * s, yc - s);
        p.Line(x0 - kGap, yc + s, x0 - 3 * s, yc + s);
        p.Style(drawStyle::kSolid);
    } else {
        // A boss is drawn as a plain red outline.
        p.Rectangle(x0, yc - s, x0 - 3 * s, yc + s);
    }
    p.Pen(kThick, kPart);
    // The approach arrow runs from the left end, and its head lies within the cylinder, at x0 - s.
    p.SideArrowRight(x0 - 3 * s, x0 - s, yc);
    p.Pen(kThin, kGreen);
    p.Line(x0 - 2 * s, yc - kGap, x0 - 2 * s, yc - 3 * s);
    // The length spans the full side view, under its lower edge at yc + s.
    LengthDimension(p, x0 - 3 * s, x0, yc + s, yc + 2 * s);
    p.Color(kWhite);
    // White leaders start from just inside each end's upper corner and turn up the surface in two
    // segments.
    p.Line(x0 - 3 * s - kGap, yc - kGap, x0 - 3.5f * s, yc - s / 2);
    p.To(x0 - 3.5f * s, yc - 2 * s);
    p.Line(x0 + kGap, yc - kGap, x0 + s / 2, yc - s / 2);
    p.To(x0 + s / 2, yc - 2 * s);

    p.Color(kPart);
    p.CentreLines(xc, yc, 2.5f * s, 2.5f * s);
    // Both branches finish with a thin black pen, so the leader at the end is black.
    if (arc == Arc::kFull) {
        p.Pen(kThick, kFeature);
        p.Circle(xc, yc, s);
        p.Pen(kThin, kBlack);
    } else {
        PartialArc(p, xc, yc, s);
        // As in CircleDiagram, Cos(315) serves both parts to reach the dimension arc's lower-right
        // point.
        p.Line(xc + 1.25f * s * Cos(315), yc + 1.25f * s * Cos(315), xc + 2 * s, yc + 3 * s);
        p.Color(kWhite);
        p.Line(x0 + 3 * s + kGap, yc - kGap, x0 + 3.5f * s, yc - 3 * s);
        p.Color(kBlack);
    }
    LeaderFromCircle(p, xc, yc, s, 225, xc - 1.5f * s, yc + 2 * s);
}

void SphereDiagram(DrawingSurface& surface, Side side) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    const float x0 = w / 2, yc = h / 2, s = std::min(w / 5, h / 4), xc = x0 + 2 * s;
    const bool internal = side == Side::kInternal;
    // The side view's centre and, 240 twips beside it, the centre lines: the offset the
    // OffsetLinear field gives.
    const float xs = internal ? x0 - s - 240 : x0 - s;
    const float xl = internal ? x0 - s : x0 - s - 240;

    p.Color(kPart);
    p.CentreLines(xl, yc, 2.5f * s, 2.5f * s);
    if (internal) {
        p.Pen(kThick, kPart);
        // Arc 90 to 270 counter-clockwise is the left half; the short lines above and below it
        // mark the part around the hollow.
        p.SideArrowLeft(xs, xs - 1.5f * s, yc);
        p.Pen(kThick, kFeature);
        p.Arc(xs, yc, s, 90, 270);
        p.Line(xs, yc - s, xs, yc - 1.5f * s);
        p.Line(xs, yc + s, xs, yc + 1.5f * s);
    } else {
        p.Pen(kThick, kPart);
        p.SideArrowRight(xs, xs + 1.5f * s, yc);
        p.Pen(kThick, kFeature);
        // Arc 270 to 90 through 0° is the right half, closed by the flat face 15 twips left of xs.
        p.Arc(xs, yc, s, 270, 90);
        p.Line(xs - 15, yc - s, xs - 15, yc + s);
    }
    // The green leader stands 1.25 s out on the side the arrow points to.
    const float leader = internal ? xs - 1.25f * s : xs + 1.25f * s;
    p.Pen(kThin, kGreen);
    p.Line(leader, yc - kGap, leader, yc - 3 * s);
    // min and max order the two centres, so the dimension is drawn the same way for a bore and a
    // boss.
    LengthDimension(p, std::min(xs, xl), std::max(xs, xl), yc + 1.5f * s, yc + 2 * s);

    p.Color(kPart);
    p.CentreLines(xc, yc, 2.5f * s, 2.5f * s);
    p.Pen(kThick, kFeature);
    p.Circle(xc, yc, s);
    p.Pen(kThin, kWhite);
    p.Line(xc - kGap, yc - kGap, x0 + 4 * s, yc - 2 * s);
    p.Color(kBlack);
    LeaderFromCircle(p, xc, yc, s, 315, x0 + 4 * s, yc + 2 * s);
}

void ConeDiagram(DrawingSurface& surface, Arc arc) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    // s2 is the small end's radius: with s = 986.25, about 563.6.
    const float x0 = w / 2, yc = h / 2, s = std::min(w / 5, h / 4), s2 = s / 1.75f, xc = x0 + 2 * s;
    const float large = x0 - 3 * s;

    p.Pen(kThin, kPart, drawStyle::kDot);
    p.Line(x0 - 3.5f * s, yc, x0 + 0.25f * s, yc);
    p.Pen(kThick, kPart);
    // The arrow starts just left of the small end and points into the cone, its head at x0 - 2s.
    p.SideArrowLeft(x0 - kGap, x0 - 2 * s, yc);
    p.Pen(kThick, kFeature);
    // One path traced through To: the small end, the upper slant, the large end and the lower
    // slant back to its start.
    p.Line(x0, yc + s2, x0, yc - s2);
    p.To(large, yc - s);
    p.To(large, yc + s);
    p.To(x0, yc + s2);
    p.Pen(kThin, kGreen);
    p.Line(x0 - s, yc - kGap, x0 - s, yc - 3 * s);
    // The large end's diameter, left of it, and its leader out to the left.
    p.Color(kBlack);
    p.Line(large - 60, yc - s, large - 240, yc - s);
    p.Line(large - 60, yc + s, large - 240, yc + s);
    p.Line(large - 150, yc - s, large - 150, yc + s);
    p.Line(large - 150, yc + s / 2, large - 150 - s, yc + s / 2);
    LengthDimension(p, large, x0, yc + s, yc + 2 * s);
    p.Color(kWhite);
    p.Line(large - kGap, yc - s - kGap, x0 - 3.5f * s, yc - 1.5f * s);
    p.To(x0 - 3.5f * s, yc - 2 * s);
    // The second white leader starts just above the small end.
    p.Line(x0 + kGap, yc - s2 - kGap, x0 + s / 2, yc - s);
    p.To(x0 + s / 2, yc - 2 * s);

    p.Color(kPart);
    p.CentreLines(xc, yc, 2.5f * s, 2.5f * s);
    if (arc == Arc::kFull) {
        p.Pen(kThick, kFeature);
        p.Circle(xc, yc, s);
        // The top view shows both ends as concentric circles, the large one at s and the small one
        // at s2.
        p.Circle(xc, yc, s2);
    } else {
        p.Pen(kThin, kPart, drawStyle::kDot);
        p.Circle(xc, yc, s);
        p.Circle(xc, yc, s2);
        p.Style(drawStyle::kSolid);
        p.Pen(kThick, kFeature);
        p.Arc(xc, yc, s, kArcStart, kArcEnd);
        p.Arc(xc, yc, s2, kArcStart, kArcEnd);
        p.Pen(kThin, kBlack);
        p.Line(xc + kGap, yc - kGap, xc + 1.5f * s * Cos(kArcEnd), yc - 1.5f * s * Sin(kArcEnd));
        p.Line(xc + kGap, yc + kGap, xc + 1.5f * s * Cos(kArcEnd), yc + 1.5f * s * Sin(kArcEnd));
        p.Arc(xc, yc, 1.25f * s, kArcStart, kArcEnd);
        // The leader leaves the dimension arc at 340°, inside the arc's 290° to 70° span, with the
        // usual minus sine.
        p.Line(xc + 1.25f * s * Cos(340), yc - 1.25f * s * Sin(340), xc + 2 * s, yc + 2 * s);
        p.Color(kWhite);
        p.Line(xc + s + kGap, yc - kGap, x0 + 3.5f * s, yc - 3 * s);
    }
    p.Pen(kThin, kBlack);
    // The 225° leader names the large circle and the 315° one the small circle.
    LeaderFromCircle(p, xc, yc, s, 225, xc - 1.5f * s, yc + 2 * s);
    LeaderFromCircle(p, xc, yc, s2, 315, xc + s, yc + 2 * s);
}

void WidthDiagram(DrawingSurface& surface, Side side) {
    Painter p(surface);
    // Here w and h are not the surface's size: w is half the width, the top view's length, and h a
    // quarter of the height, the feature's half-width.
    const float x0 = surface.Width() / 3, yc = surface.Height() / 2, w = surface.Width() / 2, h = surface.Height() / 4;
    const float edge = x0 - w / 3;

    p.Pen(kThick, kPart);
    // The arrow runs from the side view's edge, w/3 left of x0, to x0.
    p.SideArrowRight(edge, x0, yc);
    p.Pen(kThick, kFeature);
    p.Line(edge, yc - h, edge, yc + h);
    if (side == Side::kInternal) {
        p.Pen(kThick, kPart);
        p.Line(edge, yc - h - 15, edge, yc - 1.5f * h);
        p.Line(edge, yc + h + 15, edge, yc + 1.5f * h);
        p.Pen(kThin, kFeature, drawStyle::kDot);
        p.Line(edge - kGap, yc - h, x0 - w / 1.75f, yc - h);
        p.Line(edge - kGap, yc + h, x0 - w / 1.75f, yc + h);
        p.Style(drawStyle::kSolid);
    } else {
        p.Line(edge - kGap, yc - h, x0 - w / 1.75f, yc - h);
        p.Line(edge - kGap, yc + h, x0 - w / 1.75f, yc + h);
    }
    p.Pen(kThin, kGreen);
    // The green leader stands halfway between the edge and x0.
    p.Line(x0 - w / 6, yc - kGap, x0 - w / 6, yc - 3 * h);

    p.Pen(kThick, kFeature);
    // The top view: the two faces as red lines w long at yc ± h, with a dotted centre line
    // between.
    p.Line(x0, yc - h, x0 + w, yc - h);
    p.Line(x0, yc + h, x0 + w, yc + h);
    p.Pen(kThin, kPart, drawStyle::kDot);
    p.Line(x0, yc, x0 + w, yc);
    p.Style(drawStyle::kSolid);
    p.Color(kWhite);
    p.Line(x0 + kGap, yc - h - kGap, x0 + w / 4, yc - 3 * h);
    p.Line(x0 + w - kGap, yc + h + kGap, x0 + w / 2, yc + 3 * h);
    p.Color(kBlack);
    // The width is dimensioned 60 to 240 twips right of the lines, with a leader from its midpoint
    // down to the right.
    p.Line(x0 + w + 60, yc - h, x0 + w + 240, yc - h);
    p.Line(x0 + w + 60, yc + h, x0 + w + 240, yc + h);
    p.Line(x0 + w + 150, yc - h, x0 + w + 150, yc + h);
    p.Line(x0 + w + 150, yc, x0 + 1.25f * w, yc + h);
}

void OffsetPlaneDiagram(DrawingSurface& surface) {
    Painter p(surface);
    // w is two thirds of the width and k half the height.
    const float cx = surface.Width() / 2, cy = surface.Height() / 2, w = surface.Width() / 1.5f,
                k = surface.Height() / 2;
    struct Plane {
        float x, upper, lower;
    };
    // Each plane has a lower edge from x to x + 3w/8 and an upper edge from x + w/8 to x + w/2,
    // k/3 tall: one lower middle, two left, three upper middle.
    const Plane one{cx - w / 8, cy + k / 6, cy + k / 2};
    const Plane two{cx - w / 2, cy, cy + k / 3};
    const Plane three{cx, cy - k / 2, cy - k / 6};

    // The three lines after the planes join plane two's lower-right corner to plane one, and plane
    // three's lower corners to plane one's upper edge.
    p.Pen(kThick, kFeature);
    for (const Plane& plane : {one, two, three})
        p.Trapezoid(plane.x, plane.x + w / 8, plane.x + 3 * w / 8, plane.x + w / 2, plane.upper, plane.lower);
    p.Line(two.x + 3 * w / 8, two.lower, one.x, one.lower);
    p.Line(three.x, three.lower, one.x + w / 8, one.upper);
    p.Line(three.x + 3 * w / 8, three.lower, one.x + w / 2, one.upper);

    // Planes 1 and 2 on the left, 1 and 3 on the right.
    p.Pen(kThin, kBlack);
    // Left: the offset from plane two's lower edge at cy + k/3 to plane one's at cy + k/2, that is
    // k/6.
    p.Line(two.x - 60, two.lower, two.x - 240, two.lower);
    p.Line(one.x - 60, one.lower, two.x - 240, one.lower);
    p.Line(two.x - 150, two.lower, two.x - 150, one.lower);
    const float right = three.x + w / 2;
    // Right: from plane three's upper edge at cy - k/2 to plane one's at cy + k/6, that is 2k/3.
    p.Line(right + 60, three.upper, right + 240, three.upper);
    p.Line(one.x + w / 2 + 60, one.upper, right + 240, one.upper);
    p.Line(right + 150, three.upper, right + 150, one.upper);

    p.Color(kPart);
    // The length 4k/6 equals the distance from plane one's upper edge at cy + k/6 to plane three's
    // upper edge at cy - k/2.
    p.ArrowUp(cx, cy + k / 6, 4 * k / 6);
    p.Pen(kThin, kGreen);
    p.Line(cx - kGap, cy - k / 3, cx - w / 6, cy - k / 2);
    p.To(cx - w / 6, cy - 2 * k);
    p.Color(kWhite);
    // Each white leader starts at the middle of its plane.
    p.Line(one.x + w / 4, (one.upper + one.lower) / 2, one.x, cy + 2 * k);
    p.Line(two.x + w / 4, (two.upper + two.lower) / 2, cx - w, (two.upper + two.lower) / 2);
    p.Line(three.x + w / 4, (three.upper + three.lower) / 2, three.x + w / 3, cy - 2 * k);
}

void StepCylinderDiagram(DrawingSurface& surface) {
    Painter p(surface);
    const float cx = surface.Width() / 2, cy = surface.Height() / 2, w = surface.Width() / 1.5f;
    // s and s2 are the large and the small step's radii, s2 = s/1.75 as for the cone.
    const float s = std::min(w / 5, surface.Height() / 2), s2 = s / 1.75f, xc = cx + w / 3;
    // The side view takes w/3 from left: the large step up to step, w/6 in, and the small step
    // from there to right.
    const float left = cx - w / 2, step = left + w / 6, right = left + w / 3;

    p.Pen(kThin, kPart, drawStyle::kDot);
    p.Line(left - s / 2, cy, right + s / 4, cy);
    p.Pen(kThick, kFeature);
    p.Rectangle(left, cy - s, step, cy + s);
    p.Rectangle(step, cy - s2, right, cy + s2);
    p.Pen(kThick, kPart);
    // The arrow runs from the left end to its head at cx - s.
    p.SideArrowRight(left, cx - s, cy);
    p.Pen(kThin, kGreen);
    p.Line(left + w / 12, cy - kGap, left + w / 12, cy - 3 * s);
    LengthDimension(p, left, right, cy + s, cy + 2 * s);
    p.Color(kWhite);
    p.Line(left - kGap, cy - kGap, left - s / 2, cy - s / 2);
    p.To(left - s / 2, cy - 3 * s);
    p.Line(right + kGap, cy - kGap, right + s / 2, cy - s / 2);
    // Each white leader turns up to 3s above the centre.
    p.To(right + s, cy - 3 * s);

    p.Color(kPart);
    p.CentreLines(xc, cy, 2.5f * s, 2.5f * s);
    p.Pen(kThick, kFeature);
    p.Circle(xc, cy, s);
    p.Circle(xc, cy, s2);
    p.Pen(kThin, kBlack);
    // The 45° leader, upper right, names the large circle and the 315° leader, lower right, the
    // small one.
    LeaderFromCircle(p, xc, cy, s, 45, xc + 2 * s, cy - 1.5f * s);
    LeaderFromCircle(p, xc, cy, s2, 315, xc + 2 * s, cy + 2 * s);
}

void CircularPlaneDiagram(DrawingSurface& surface) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    const float x0 = w / 2.5f, yc = h / 2, s = std::min(w / 5, h / 4), xc = x0 + 2 * s;
    // Always the boss side view, with no bore variant.
    RoundSideView(p, x0, yc, s, Side::kExternal);
    p.Color(kPart);
    p.CentreLines(xc, yc, 2.5f * s, 2.5f * s);
    p.Pen(kThick, kFeature);
    p.Circle(xc, yc, s);
    // The inner circle uses the same s/1.75 ratio as the step and the cone.
    p.Circle(xc, yc, s / 1.75f);
    p.Pen(kThin, kBlack);
    LeaderFromCircle(p, xc, yc, s, 45, x0 + 4 * s, yc - 2 * s);
    LeaderFromCircle(p, xc, yc, s / 1.75f, 315, x0 + 4 * s, yc + 2 * s);
    p.Color(kWhite);
    // The white leader starts just lower-left of the centre.
    p.Line(xc - kGap, yc + kGap, x0, yc + 2 * s);
}

void RadialPointDiagram(DrawingSurface& surface, Side side) {
    Painter p(surface);
    const float w = surface.Width(), h = surface.Height();
    const float x0 = w / 2.5f, yc = h / 2, s = std::min(w / 5, h / 4), xc = x0 + 2 * s;
    RoundSideView(p, x0, yc, s, side);
    p.Color(kPart);
    p.CentreLines(xc, yc, 2.5f * s, 2.5f * s);
    p.Pen(kThick, kFeature);
    p.Circle(xc, yc, s);
    p.Pen(kThin, kBlack);
    // The black leader names the circle from its lower left at 225°.
    LeaderFromCircle(p, xc, yc, s, 225, x0, yc + 2 * s);
    // The polar angle of the point, from 0° to the radius line at 70°.
    p.Line(xc + kGap, yc - kGap, xc + 1.5f * s * Cos(kArcEnd), yc - 1.5f * s * Sin(kArcEnd));
    // From 0° to 70°, the point's angle, at 1.25 s.
    p.Arc(xc, yc, 1.25f * s, 0, kArcEnd);
    p.Color(kWhite);
    // The white leader starts on the circle at the radius line's 70° point.
    p.Line(xc + s * Cos(kArcEnd), yc - s * Sin(kArcEnd), x0 + s, yc - 3 * s);
}

void DrawDiagram(DrawingSurface& surface, int16_t type, Side side, Arc arc) {
    // Side goes only to the types HasSideVariants lists and Arc only to those HasArcVariants
    // lists; an unknown type leaves the surface untouched.
    switch (type) {
        case graphicType::kPoint: PointDiagram(surface); break;
        case graphicType::kLine: LineDiagram(surface); break;
        case graphicType::kPlane: PlaneDiagram(surface); break;
        case graphicType::kCircle: CircleDiagram(surface, side, arc); break;
        case graphicType::kEllipse: EllipseDiagram(surface, side); break;
        case graphicType::kCylinder: CylinderDiagram(surface, side, arc); break;
        case graphicType::kSphere: SphereDiagram(surface, side); break;
        case graphicType::kCone: ConeDiagram(surface, arc); break;
        case graphicType::kWidth: WidthDiagram(surface, side); break;
        case graphicType::kOffsetPlane: OffsetPlaneDiagram(surface); break;
        case graphicType::kStepCylinder: StepCylinderDiagram(surface); break;
        case graphicType::kCircularPlane: CircularPlaneDiagram(surface); break;
        case graphicType::kRadialPoint: RadialPointDiagram(surface, side); break;
        default: break;
    }
}

std::optional<float> WidenedWidth(int16_t type) {
    // Gives a width only for a cylinder (5000) or a cone (4850); every other type gets nullopt.
    if (type == graphicType::kCylinder) return 5000.0f;
    if (type == graphicType::kCone) return 4850.0f;
    return std::nullopt;
}

bool HasSideVariants(int16_t type) {
    // The types whose diagram takes a Side, the same ones DrawDiagram passes it to.
    return type == graphicType::kCircle || type == graphicType::kEllipse || type == graphicType::kCylinder ||
           type == graphicType::kSphere || type == graphicType::kWidth || type == graphicType::kRadialPoint;
}

bool HasArcVariants(int16_t type) {
    // The types whose diagram takes an Arc, the same ones DrawDiagram passes it to.
    return type == graphicType::kCircle || type == graphicType::kCylinder || type == graphicType::kCone;
}

}  // namespace quillmet::modDataEntryGraphic
