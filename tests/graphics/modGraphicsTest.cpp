// modGraphics: each primitive's figures, the current point it leaves and the pen it puts back.
#include <gtest/gtest.h>

#include "graphics/modGraphics.h"
#include "platform/automation/AgentError.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using namespace modGraphics;
using testing::ErrorNumberOf;

// The figures drawn on this surface carry the pen 0x0000FF/2/solid, unless a primitive changes the
// pen for its own figures.
Canvas MakeSurface() {
    Canvas surface;
    surface.SetClientSize(4380, 2718);
    surface.SetForeColor(0x0000FF);
    surface.SetDrawWidth(2);
    return surface;
}

// The display list as text, one figure per line, with the pen and fill spelled out.
std::string Text(const Canvas& surface) { return surface.List().ToText(); }

// The result is a float. 180 gives 3.14159274f, the float nearest pi, and negating the angle
// negates the result.
TEST(modGraphics, DegToRadIsSinglePrecision) {
    EXPECT_EQ(DegToRad(180), 3.14159274f);
    EXPECT_EQ(DegToRad(90), static_cast<float>(90 * 3.141592654 / 180));
    EXPECT_EQ(DegToRad(0), 0.0f);
    EXPECT_EQ(DegToRad(-45), -DegToRad(45));
}

// An x1 of exactly -1 starts the line at the current point and ignores y1. A circle leaves the
// current point at its centre, so the fourth line starts at (1000, 1000). -1.5 is drawn as given.
TEST(modGraphics, LinesContinueFromTheCurrentPointWhenX1IsMinusOne) {
    Canvas surface = MakeSurface();
    DrawLine(surface, 100, 100, 200, 300);
    DrawLine(surface, -1, 9999, 400, 500);  // y1 is ignored
    DrawCircle(surface, 1000, 1000, 100);
    DrawLine(surface, -1, 0, 1200, 1000);
    DrawLine(surface, -1.5f, 10, 20, 30);  // only exactly -1 continues
    EXPECT_EQ(Text(surface),
              "line 100 100 200 300 pen=0x0000FF/2/solid\n"
              "line 200 300 400 500 pen=0x0000FF/2/solid\n"
              "ellipse 1000 1000 100 100 pen=0x0000FF/2/solid\n"
              "line 1000 1000 1200 1000 pen=0x0000FF/2/solid\n"
              "line -1.5 10 20 30 pen=0x0000FF/2/solid\n");
}

TEST(modGraphics, TrapezoidIsOneLineAndThreeContinuationsEndingLowerLeft) {
    Canvas surface = MakeSurface();
    // As the list shows, the arguments are the lower-left x, upper-left x, lower-right x,
    // upper-right x, top y and bottom y.
    DrawTrapezoid(surface, 100, 300, 900, 1100, 200, 800);
    EXPECT_EQ(Text(surface),
              "line 100 800 300 200 pen=0x0000FF/2/solid\n"
              "line 300 200 1100 200 pen=0x0000FF/2/solid\n"
              "line 1100 200 900 800 pen=0x0000FF/2/solid\n"
              "line 900 800 100 800 pen=0x0000FF/2/solid\n");
    // The path closes at the lower-left corner (100, 800), which becomes the current point.
    EXPECT_EQ(surface.CurrentX(), 100);
    EXPECT_EQ(surface.CurrentY(), 800);
}

// The four edges are separate lines, not one closed path. The last edge ends at (30, 40), which is
// where the current point stays.
TEST(modGraphics, RectangleIsFourSeparateLines) {
    Canvas surface = MakeSurface();
    DrawRectangle(surface, 10, 20, 30, 40);
    EXPECT_EQ(Text(surface),
              "line 10 20 30 20 pen=0x0000FF/2/solid\n"
              "line 30 20 30 40 pen=0x0000FF/2/solid\n"
              "line 10 20 10 40 pen=0x0000FF/2/solid\n"
              "line 10 40 30 40 pen=0x0000FF/2/solid\n");
    EXPECT_EQ(surface.CurrentX(), 30);
    EXPECT_EQ(surface.CurrentY(), 40);
}

// A fill style passed to DrawCircle is left set on the surface. The next circle, given no style,
// is filled as well.
TEST(modGraphics, CircleFillStyleStaysOnTheSurface) {
    Canvas surface = MakeSurface();
    surface.SetFillColor(0x00FFFF);
    DrawCircle(surface, 500, 500, 60, fillStyle::kSolid);
    DrawCircle(surface, 700, 500, 30);
    EXPECT_EQ(surface.FillStyle(), fillStyle::kSolid);
    EXPECT_EQ(Text(surface),
              "ellipse 500 500 60 60 pen=0x0000FF/2/solid fill=solid/0x00FFFF\n"
              "ellipse 700 500 30 30 pen=0x0000FF/2/solid fill=solid/0x00FFFF\n");
}

TEST(modGraphics, ArcsRunCounterClockwiseAndEllipsesTakeTheirAspect) {
    Canvas surface = MakeSurface();
    DrawArc(surface, 3111, 1359, 679.5f, 290, 70);  // the right-hand 140°, through 0°
    DrawArc(surface, 1000, 1000, 100, 270, 90);     // the right half
    DrawArc(surface, 1000, 1000, 100, 0, 360);      // a whole turn
    DrawEllipse(surface, 2000, 1000, 600, 0.6666667f);
    DrawEllipse(surface, 2000, 1000, 600, 1.5f);
    EXPECT_EQ(Text(surface),
              "arc 3111 1359 679.5 679.5 from 290 to 70 pen=0x0000FF/2/solid\n"
              "arc 1000 1000 100 100 from 270 to 90 pen=0x0000FF/2/solid\n"
              "arc 1000 1000 100 100 from 0 to 0 pen=0x0000FF/2/solid\n"
              "ellipse 2000 1000 600 400 pen=0x0000FF/2/solid\n"
              "ellipse 2000 1000 400 600 pen=0x0000FF/2/solid\n");
}

// In the first case each line reaches past half the size: 500 + 240 = 740 across and 300 + 360 =
// 660 down. The lines are drawn dotted and 1 wide in the fore colour.
TEST(modGraphics, CentreLinesReachBeyondHalfTheSizeAndRoundHalvesToEven) {
    struct Case {
        const char* description;
        float width, height;
        const char* expected;
    } cases[] = {
        {"width 1000 and height 600: x - 740 to x + 740, y - 660 to y + 660", 1000, 600,
         "line 1260 1000 2740 1000 pen=0xFF0000/1/dot\nline 2000 340 2000 1660 pen=0xFF0000/1/dot\n"},
        {"width 1: a = 240.5 rounds to 240, so b = 241", 1, 1,
         "line 1760 1000 2241 1000 pen=0xFF0000/1/dot\nline 2000 640 2000 1360 pen=0xFF0000/1/dot\n"},
        {"width 3: a = 241.5 rounds to 242, so b = 241", 3, 3,
         "line 1758 1000 2241 1000 pen=0xFF0000/1/dot\nline 2000 638 2000 1362 pen=0xFF0000/1/dot\n"},
    };
    // The pen is set wide and dash-dot, so the check shows that the primitive uses its own pen and
    // restores this one afterwards.
    for (const auto& c : cases) {
        Canvas surface = MakeSurface();
        surface.SetForeColor(0xFF0000);
        surface.SetDrawWidth(3);
        surface.SetDrawStyle(drawStyle::kDashDot);
        DrawCentreLines(surface, 2000, 1000, c.width, c.height);
        EXPECT_EQ(Text(surface), c.expected) << c.description;
        EXPECT_EQ(surface.DrawStyle(), drawStyle::kDashDot) << c.description;
        EXPECT_EQ(surface.DrawWidth(), 3) << c.description;
        EXPECT_EQ(surface.ForeColor(), 0xFF0000u) << c.description;
    }
}

// A width of 70000 is beyond the 16-bit integer range, so the call raises overflow. ErrorNumberOf
// runs the lambda and returns the error number it raised.
TEST(modGraphics, CentreLinesBeyondTheIntegerRangeRaiseOverflow) {
    Canvas surface = MakeSurface();
    EXPECT_EQ(ErrorNumberOf([&] { DrawCentreLines(surface, 0, 0, 70000, 100); }), vbError::kOverflow);
    EXPECT_EQ(surface.DrawStyle(), drawStyle::kSolid) << "the pen is put back on the way out";
    EXPECT_EQ(surface.DrawWidth(), 2);
}

// A solid shaft 3 wide runs up to 1620, with a 1 wide line over it to 1440. The head 2 wide sits
// 35 left and 50 right of x, with its tip at t = 1500. An outline 1 wide, 45 and 60 either side,
// follows with its tip at 1440.
TEST(modGraphics, ArrowUpHasALopsidedHeadAndPutsThePenBack) {
    Canvas surface = MakeSurface();
    surface.SetDrawStyle(drawStyle::kDot);
    surface.SetDrawWidth(1);
    DrawArrowUp(surface, 1000, 2000, 500);  // the head's tip t = 1500
    EXPECT_EQ(Text(surface),
              "line 1000 2000 1000 1620 pen=0x0000FF/3/solid\n"
              "line 1000 2000 1000 1440 pen=0x0000FF/1/solid\n"
              "line 965 1590 1050 1590 pen=0x0000FF/2/solid\n"
              "line 965 1590 1000 1500 pen=0x0000FF/2/solid\n"
              "line 1050 1590 1000 1500 pen=0x0000FF/2/solid\n"
              "line 955 1590 1060 1590 pen=0x0000FF/1/solid\n"
              "line 955 1590 1000 1440 pen=0x0000FF/1/solid\n"
              "line 1060 1590 1000 1440 pen=0x0000FF/1/solid\n");
    // The dotted style and width 1 set before the call are back once the arrow is done.
    EXPECT_EQ(surface.DrawStyle(), drawStyle::kDot);
    EXPECT_EQ(surface.DrawWidth(), 1);
    EXPECT_EQ(surface.ForeColor(), 0x0000FFu);
}

// Even on a surface whose fill style is solid, these figures never get a fill, and their pen is
// the surface's own.
TEST(modGraphics, DirectCirclesAreWholePixelEllipsesWithTheSurfacesPen) {
    struct Case {
        const char* description;
        float x, y, radius, aspect;
        bool ellipse;
        const char* expected;
    } cases[] = {
        {"a circle on whole pixels", 1500, 1500, 300, 1, false, "ellipse 1500 1500 300 300 pen=0x0000FF/2/solid\n"},
        {"pixel edges at 80.5 and 120.5 round to even", 1507.5f, 1500, 300, 1, false,
         "ellipse 1500 1500 300 300 pen=0x0000FF/2/solid\n"},
        {"an ellipse half as high", 1500, 1500, 300, 0.5f, true, "ellipse 1500 1500 300 150 pen=0x0000FF/2/solid\n"},
    };
    for (const auto& c : cases) {
        Canvas surface = MakeSurface();
        surface.SetFillStyle(fillStyle::kSolid);
        if (c.ellipse)
            DrawEllipseDirect(surface, c.x, c.y, c.radius, c.aspect);
        else
            DrawCircleDirect(surface, c.x, c.y, c.radius);
        EXPECT_EQ(Text(surface), c.expected) << c.description << ": never filled";
    }
    // Pixels 20 twips wide and 10 high, so the edges are rounded to whole pixels on each axis
    // separately.
    Canvas coarse = MakeSurface();
    coarse.SetTwipsPerPixel(20, 10);
    DrawCircleDirect(coarse, 1000, 1000, 100);  // left 45, top 110, right 55, bottom 90
    EXPECT_EQ(Text(coarse), "ellipse 1000 1000 100 100 pen=0x0000FF/2/solid\n") << "each axis with its own pixel size";
}

}  // namespace
}  // namespace quillmet
