// Canvas: pen state, the current point, the toolkit's Line, Circle and Print forms, scales, the
// device context's arc, and what ends up in the display list.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

constexpr double kPi = std::numbers::pi;

// Client size is in twips: the pixel-scale test below divides it, 3000 / 15 = 200 pixels across.
Canvas MakeCanvas() {
    Canvas canvas;
    canvas.SetClientSize(3000, 2000);
    return canvas;
}

// Line with both points sets the current point to its end, (300, 400), and LineTo starts from
// there. Each record's pen is ForeColor or the colour argument, then DrawWidth, then the style
// name.
TEST(Canvas, LineRecordsTheFigureWithThePenAndMovesTheCurrentPoint) {
    Canvas canvas = MakeCanvas();
    canvas.SetForeColor(0xFF0000);
    canvas.SetDrawWidth(2);
    canvas.Line(100, 200, 300, 400);
    canvas.LineTo(500, 600, 0x0000FF);
    EXPECT_EQ(canvas.List().ToText(),
              "line 100 200 300 400 pen=0xFF0000/2/solid\n"
              "line 300 400 500 600 pen=0x0000FF/2/solid\n");
    EXPECT_EQ(canvas.CurrentX(), 500);
    EXPECT_EQ(canvas.CurrentY(), 600);
    EXPECT_EQ(canvas.ForeColor(), 0xFF0000u) << "a colour argument does not change ForeColor";
}

// Box takes its fill from FillStyle and FillColor (solid, 0x00FFFF). FilledBox fills solid with
// the figure's line colour, here the 0x0000FF argument, whatever FillColor says. The empty {}
// colour means ForeColor.
TEST(Canvas, BoxFormsFillWithTheFillSettingsOrTheLineColour) {
    Canvas canvas = MakeCanvas();
    canvas.SetForeColor(0x008000);
    canvas.SetFillStyle(fillStyle::kSolid);
    canvas.SetFillColor(0x00FFFF);
    canvas.Line(10, 20, 30, 40, {}, LineShape::Box);
    canvas.Line(10, 20, 30, 40, 0x0000FF, LineShape::FilledBox);
    EXPECT_EQ(canvas.List().ToText(),
              "box 10 20 30 40 pen=0x008000/1/solid fill=solid/0x00FFFF\n"
              "box 10 20 30 40 pen=0x0000FF/1/solid fill=solid/0x0000FF\n");
}

// The pen records the style actually drawn. Dot and dash styles survive only at width 1, so a
// dotted width-2 pen becomes solid. Transparent survives any width, and inside-solid is recorded
// as solid.
TEST(Canvas, DashedStylesTakeEffectOnlyOnOnePixelPens) {
    struct Case {
        const char* description;
        int16_t width, style;
        const char* expected;
    } cases[] = {
        {"dotted one-pixel pen", 1, drawStyle::kDot, "dot"},
        {"dash-dot-dot one-pixel pen", 1, drawStyle::kDashDotDot, "dash-dot-dot"},
        {"dotted two-pixel pen draws solid", 2, drawStyle::kDot, "solid"},
        {"transparent stays transparent when wide", 3, drawStyle::kTransparent, "transparent"},
        {"inside-solid is solid", 1, drawStyle::kInsideSolid, "solid"},
    };
    for (const auto& c : cases) {
        Canvas canvas = MakeCanvas();
        canvas.SetDrawWidth(c.width);
        canvas.SetDrawStyle(c.style);
        canvas.Line(0, 0, 10, 10);
        // std::get throws if the first record is not a LineOp, which fails the case.
        const auto& line = std::get<LineOp>(canvas.List()[0]);
        EXPECT_STREQ(DrawStyleName(line.pen.style), c.expected) << c.description;
        EXPECT_EQ(canvas.DrawStyle(), c.style) << c.description << ": the property keeps its value";
    }
}

// Each bad setter throws with 380 and changes nothing, so the defaults stay: width 1, style 0,
// fill transparent.
TEST(Canvas, OutOfRangePropertiesRaise380AndKeepTheOldValue) {
    Canvas canvas = MakeCanvas();
    EXPECT_EQ(ErrorNumberOf([&] { canvas.SetDrawWidth(0); }), 380);
    EXPECT_EQ(ErrorNumberOf([&] { canvas.SetDrawStyle(7); }), 380);
    EXPECT_EQ(ErrorNumberOf([&] { canvas.SetFillStyle(-1); }), 380);
    EXPECT_EQ(ErrorNumberOf([&] { canvas.SetScaleMode(8); }), 380);
    EXPECT_EQ(canvas.DrawWidth(), 1);
    EXPECT_EQ(canvas.DrawStyle(), 0);
    EXPECT_EQ(canvas.FillStyle(), fillStyle::kTransparent);
}

// Angles are radians and print as degrees, so 290 * pi / 180 shows as 290. A left-out end means 2
// pi and prints as 0. A negative angle counts by its magnitude and adds the radius at that end.
// Two negatives close a pie that takes the fill; one draws a single radius without fill. Aspect
// scales one radius: 0.5 keeps 300 across and gives 150 high, while 2.0 keeps 300 high and gives
// 300 / 2 = 150 across.
TEST(Canvas, CircleFormsFollowTheToolkit) {
    struct Case {
        const char* description;
        std::optional<double> start, end, aspect;
        const char* expected;
    } cases[] = {
        {"whole circle", {}, {}, {}, "ellipse 1000 800 300 300 pen=0xFF0000/1/solid fill=solid/0x00FFFF"},
        {"arc through 0 degrees",
         290 * kPi / 180,
         70 * kPi / 180,
         {},
         "arc 1000 800 300 300 from 290 to 70 pen=0xFF0000/1/solid"},
        {"left-out end runs to 2 pi", kPi / 2, {}, {}, "arc 1000 800 300 300 from 90 to 0 pen=0xFF0000/1/solid"},
        {"negative angles make a filled pie",
         -kPi / 2,
         -kPi,
         {},
         "arc 1000 800 300 300 from 90 to 180 radius=both pen=0xFF0000/1/solid fill=solid/0x00FFFF"},
        {"one negative angle draws one radius, unfilled",
         -kPi / 2,
         kPi,
         {},
         "arc 1000 800 300 300 from 90 to 180 radius=start pen=0xFF0000/1/solid"},
        {"aspect below 1: the radius is horizontal",
         {},
         {},
         0.5,
         "ellipse 1000 800 300 150 pen=0xFF0000/1/solid fill=solid/0x00FFFF"},
        {"aspect above 1: the radius is vertical",
         {},
         {},
         2.0,
         "ellipse 1000 800 150 300 pen=0xFF0000/1/solid fill=solid/0x00FFFF"},
    };
    for (const auto& c : cases) {
        Canvas canvas = MakeCanvas();
        canvas.SetForeColor(0xFF0000);
        canvas.SetFillStyle(fillStyle::kSolid);
        canvas.SetFillColor(0x00FFFF);
        // The line first moves the current point to (5, 5), so the circle is record 1, and the
        // checks show Circle moving the point to the centre.
        canvas.Line(0, 0, 5, 5);
        canvas.Circle(1000, 800, 300, {}, c.start, c.end, c.aspect);
        EXPECT_EQ(DisplayOpText(canvas.List()[1]), c.expected) << c.description;
        EXPECT_EQ(canvas.CurrentX(), 1000) << c.description << ": the current point is the centre";
        EXPECT_EQ(canvas.CurrentY(), 800) << c.description;
    }
}

TEST(Canvas, CircleAnglesBeyondTwoPiRaise5) {
    Canvas canvas = MakeCanvas();
    EXPECT_EQ(ErrorNumberOf([&] { canvas.Circle(0, 0, 10, {}, 7.0); }), vbError::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([&] { canvas.Circle(0, 0, 10, {}, 0.0, -6.3); }), vbError::kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([&] { canvas.Circle(0, 0, 10, {}, 0.0, 2 * 3.141592654); }), std::nullopt)
        << "2 pi written to ten digits is accepted";
    // The failed calls add no record; only the accepted arc is in the list.
    EXPECT_TRUE(canvas.List().Size() == 1);
}

// Twips per pixel differ by axis, 15 across and 12 down. The pixel scale is therefore 3000 / 15 =
// 200 wide and 2000 / 12 high, and the pixel line (10, 10)-(20, 20) records as 150 120 300 240.
TEST(Canvas, PixelAndUserScalesConvertToTwips) {
    Canvas canvas = MakeCanvas();
    canvas.SetTwipsPerPixel(15, 12);
    canvas.SetScaleMode(scaleMode::kPixels);
    EXPECT_FLOAT_EQ(canvas.ScaleWidth(), 200);
    EXPECT_FLOAT_EQ(canvas.ScaleHeight(), 2000.0f / 12);
    canvas.Line(10, 10, 20, 20);
    canvas.Scale(-1, 1, 1, -1);  // a unit square with y up, centre at the middle
    EXPECT_EQ(canvas.ScaleMode(), scaleMode::kUser);
    // Under that user scale x runs from -1 to 1 over 3000 twips and y from 1 to -1 going down. So
    // (-1, 1) lands at 0, 0 and (0, 0) lands at the middle, 1500, 1000.
    canvas.Line(-1, 1, 0, 0);
    // Setting a standard mode again drops the user origin, so ScaleLeft is back to 0.
    canvas.SetScaleMode(scaleMode::kTwips);
    EXPECT_EQ(canvas.ScaleLeft(), 0);
    EXPECT_EQ(canvas.List().ToText(),
              "line 150 120 300 240 pen=0x000000/1/solid\n"
              "line 0 0 1500 1000 pen=0x000000/1/solid\n");
    // ScaleX and ScaleY convert between modes. 1 inch is 1440 twips, and 24 pixels down are 24 *
    // 12 = 288 twips, which is 288 / 20 = 14.4 points.
    EXPECT_FLOAT_EQ(canvas.ScaleX(1, scaleMode::kInches, scaleMode::kTwips), 1440);
    EXPECT_FLOAT_EQ(canvas.ScaleY(24, scaleMode::kPixels, scaleMode::kPoints), 24 * 12 / 20.0f);
}

// Cls clears the list and raises Revision, which lets a reader of the list see that its contents
// changed.
TEST(Canvas, ClsEmptiesTheListAndResetsTheCurrentPoint) {
    Canvas canvas = MakeCanvas();
    canvas.Line(1, 2, 3, 4);
    uint64_t before = canvas.Revision();
    canvas.Cls();
    EXPECT_TRUE(canvas.List().Empty());
    EXPECT_GT(canvas.Revision(), before);
    EXPECT_EQ(canvas.CurrentX(), 0);
    EXPECT_EQ(canvas.CurrentY(), 0);
}

// StayOnLine advances the current point by the text's width and keeps Y. The next Print starts
// "one" where that left off. The CR LF starts "two" at X 0, one line down at 50 + lineHeight, and
// the closing new line moves to 50 + 2 * lineHeight. "Hello", "one" and "two" make three records.
TEST(Canvas, PrintPlacesLinesAndMovesTheCurrentPoint) {
    Canvas canvas = MakeCanvas();
    canvas.SetCurrentX(100);
    canvas.SetCurrentY(50);
    float lineHeight = canvas.TextHeight("X");
    float width = canvas.TextWidth("Hello");
    ASSERT_GT(lineHeight, 0);
    ASSERT_GT(width, 0);
    canvas.Print("Hello", PrintEnd::StayOnLine);
    EXPECT_FLOAT_EQ(canvas.CurrentX(), 100 + width);
    EXPECT_FLOAT_EQ(canvas.CurrentY(), 50);
    canvas.Print("one\r\ntwo");
    EXPECT_EQ(canvas.CurrentX(), 0) << "after a new line the current point is at the left";
    EXPECT_FLOAT_EQ(canvas.CurrentY(), 50 + 2 * lineHeight);
    ASSERT_EQ(canvas.List().Size(), 3u);
    const auto& two = std::get<TextOp>(canvas.List()[2]);
    EXPECT_EQ(two.text, "two");
    EXPECT_FLOAT_EQ(two.x, 0);
    EXPECT_FLOAT_EQ(two.y, 50 + lineHeight);
    // Multi-line measures: the height counts lines and the width is the widest line.
    EXPECT_FLOAT_EQ(canvas.TextHeight("a\nb\nc"), 3 * lineHeight);
    EXPECT_FLOAT_EQ(canvas.TextWidth("Hello\nHi"), width) << "the widest line";
}

// Arc takes a bounding rectangle and two radial end points in pixels and records them in twips at
// 15 per pixel. The 10..50 by 10..30 box has centre (30, 20) px = 450, 300 and radii 20 and 10 px
// = 300, 150. The pen comes from ForeColor and DrawWidth, and the solid fill style is ignored.
TEST(Canvas, DeviceArcIsInPixelsAndTakesThePenWithoutFill) {
    Canvas canvas = MakeCanvas();
    canvas.SetForeColor(0xFF0000);
    canvas.SetDrawWidth(2);
    canvas.SetFillStyle(fillStyle::kSolid);
    // An upside-down rectangle, as the drawing primitives pass it, and equal radials: the whole ellipse.
    canvas.Arc(10, 30, 50, 10, 10, 0, 10, 0);
    // The top half, from the right-hand radial to the left-hand one.
    canvas.Arc(10, 10, 50, 30, 60, 20, 0, 20);
    // In the second call the radial (60, 20) lies right of the centre, at angle 0, and (0, 20)
    // lies left, at 180.
    EXPECT_EQ(canvas.List().ToText(),
              "ellipse 450 300 300 150 pen=0xFF0000/2/solid\n"
              "arc 450 300 300 150 from 0 to 180 pen=0xFF0000/2/solid\n");
    EXPECT_EQ(canvas.CurrentX(), 0) << "the device arc leaves the current point alone";
}

TEST(Canvas, TilePictureCoversTheClientAreaFromTheOffset) {
    Canvas canvas = MakeCanvas();  // 3000 x 2000
    Picture tile{"images/backdrop.png", 1000, 900};
    // Tiles start at the offset (0, 255) and step by the picture's 1000 by 900 size.
    canvas.TilePicture(tile, 0, 255);
    // Columns 0 to 3000/1000 + 1 = 4, rows 0 to int(2000/900) + 1 = 3.
    ASSERT_EQ(canvas.List().Size(), 5u * 4u);
    EXPECT_EQ(DisplayOpText(canvas.List()[0]), "picture 0 255 1000 900 \"images/backdrop.png\"");
    // The last tile is column 4, row 3: x 4 * 1000 = 4000 and y 255 + 3 * 900 = 2955, so the
    // offset shifts every tile.
    EXPECT_EQ(DisplayOpText(canvas.List().Ops().back()), "picture 4000 2955 1000 900 \"images/backdrop.png\"");
    canvas.Cls();
    canvas.TilePicture(tile, 0, 0, 3100, 1000);  // the box's outer size: columns 0 to 4, rows 0 to 2
    EXPECT_EQ(canvas.List().Size(), 5u * 3u);
    canvas.Cls();
    canvas.TilePicture(Picture{}, 0, 0);
    EXPECT_TRUE(canvas.List().Empty()) << "an empty picture paints nothing";
}

}  // namespace
}  // namespace quillmet
