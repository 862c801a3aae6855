// PartGraphic: readiness, clamping, the point tables, markers and the layouts of the points.
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/PartGraphic.h"
#include "platform/canvas/CanvasSurface.h"

namespace quillmet {
namespace {

// Each test makes its own Fixture, and each loop builds a fresh one per case, so no graphic state,
// table or display list carries over from one case to the next.
struct Fixture {
    // The surface's left 180, top 720, width 8000 and height 4000 come back through the graphic
    // once it is attached: OriginX reads 180 + 4000 and Width reads 8000 in
    // SurfaceGivesPenExtentsAndCentre.
    std::shared_ptr<CanvasSurface> surface = std::make_shared<CanvasSurface>(180, 720, 8000, 4000);
    PartGraphic graphic;

    // Every drawing check reads this canvas's display list. Cls on it empties the list so that
    // only the figures from the calls after it remain.
    Canvas& canvas() { return surface->Drawing(); }

    // Ready, with the origin at (4000, 2000) and half-extents 2400 × 1200.
    Fixture& Ready(int16_t type, int16_t points) {
        // The colour is put on the canvas before the surface is attached, because attaching reads
        // the graphic's colour from the canvas.
        canvas().SetForeColor(0xFF0000);
        // The surface comes first and the type second. Until both are set, the other setters are
        // dropped (see BeforeASurfaceAndATypeEverythingIsIgnored), so everything after these two
        // relies on this order.
        graphic.SetGraphicControl(surface);
        graphic.SetGraphicType(type);
        // Points must be shown, or SetSelectedPoint and MeasuredPoint draw and change nothing (the
        // "points not shown" case).
        graphic.SetShowPoints(true);
        graphic.SetOriginX(4000);
        graphic.SetOriginY(2000);
        // This overwrites the full 8000 × 4000 that attaching read from the surface, so all layout
        // numbers in these tests derive from 2400 × 1200.
        graphic.SetWidth(2400);
        graphic.SetHeight(1200);
        // The count is set after the type because it is clamped to that type's range. For example,
        // a circle asked for 2 gets 3.
        graphic.SetPoints(points);
        return *this;
    }

    // The point table holds Points() + 1 entries and points are numbered from 1, so entry 0 is
    // skipped. Entry i of the result is point i + 1.
    std::vector<std::pair<float, float>> Positions() const {
        std::vector<std::pair<float, float>> positions;
        for (size_t i = 1; i < graphic.PointTable().size(); ++i)
            positions.emplace_back(graphic.PointTable()[i].x, graphic.PointTable()[i].y);
        return positions;
    }
};

// ASSERT_EQ returns from this helper on a size mismatch, so the loop never indexes past either
// vector. The 0.01 tolerance allows for the float trigonometry behind the positions.
void ExpectPositions(const std::vector<std::pair<float, float>>& actual,
                     const std::vector<std::pair<float, float>>& expected, const char* description) {
    ASSERT_EQ(actual.size(), expected.size()) << description;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 0.01) << description << ": x of point " << i + 1;
        EXPECT_NEAR(actual[i].second, expected[i].second, 0.01) << description << ": y of point " << i + 1;
    }
}

// Only SetGraphicType survives while the graphic is not ready. Everything else set here, including
// the draw and clear calls, leaves no trace, either in the getters or on the canvas.
TEST(PartGraphic, BeforeASurfaceAndATypeEverythingIsIgnored) {
    Fixture f;
    PartGraphic& g = f.graphic;
    g.SetGraphicType(3);  // a type but no surface yet
    g.SetPoints(8);
    g.SetCrossHair(true);
    g.SetShowPoints(true);
    g.SetOriginX(100);
    g.SetGraphicColor(255);
    g.SetSelectedPoint(Variant(int16_t{1}));
    g.MeasuredPoint(1, true);
    g.GraphicDraw();
    g.GraphicClear();
    EXPECT_EQ(g.GraphicType(), 0);
    EXPECT_EQ(g.Points(), 0);
    EXPECT_FALSE(g.CrossHair());
    EXPECT_FALSE(g.ShowPoints());
    EXPECT_FALSE(g.ShowPlane()) << "reads false while not ready, whatever it holds";
    EXPECT_TRUE(g.OriginX().IsEmpty());
    EXPECT_TRUE(g.Width().IsEmpty());
    EXPECT_EQ(g.GraphicColor(), 0);
    EXPECT_EQ(g.GraphicControl(), nullptr);
    // Neither GraphicDraw nor GraphicClear added a figure while the graphic lacked a surface.
    EXPECT_TRUE(f.canvas().List().Empty());

    g.SetGraphicControl(f.surface);  // now ready: the lets made before did not stick
    EXPECT_EQ(g.GraphicType(), 3);
    EXPECT_EQ(g.Points(), 0) << "Points was ignored while not ready";
    EXPECT_FALSE(g.CrossHair());
    // ShowPlane now reads its held value, true, without having been set, even though it read false
    // a moment earlier.
    EXPECT_TRUE(g.ShowPlane());
    EXPECT_EQ(g.GraphicControl(), f.surface);
}

// Attaching a surface takes the pen width and colour from the canvas and the extents from the
// surface size. It places the origin at the surface's centre and switches the canvas fill to
// transparent.
TEST(PartGraphic, SurfaceGivesPenExtentsAndCentre) {
    Fixture f;
    f.canvas().SetDrawWidth(3);
    f.canvas().SetForeColor(0x123456);
    f.canvas().SetFillStyle(fillStyle::kSolid);
    f.graphic.SetGraphicControl(f.surface);
    f.graphic.SetGraphicType(2);
    EXPECT_EQ(f.graphic.GraphicWidth(), 3);
    EXPECT_EQ(f.graphic.GraphicColor(), 0x123456);
    EXPECT_EQ(f.graphic.Width().ToDouble(), 8000);
    EXPECT_EQ(f.graphic.Height().ToDouble(), 4000);
    EXPECT_EQ(f.graphic.OriginX().ToDouble(), 180 + 4000) << "the centre in the container's coordinates";
    EXPECT_EQ(f.graphic.OriginY().ToDouble(), 720 + 2000);
    // The solid fill set before attaching has been replaced.
    EXPECT_EQ(f.canvas().FillStyle(), fillStyle::kTransparent);
    EXPECT_EQ(f.graphic.OriginX().Type(), VariantType::Single);
}

// The extents are floored, not truncated: 100.9 gives 100, -0.5 gives -1 rather than 0, and the
// string "250.5" is converted and then floored to 250.
TEST(PartGraphic, ExtentsKeepTheirWholePartRoundedDown) {
    Fixture f;
    f.Ready(3, 3);
    f.graphic.SetOriginX(Variant(100.9));
    f.graphic.SetOriginY(Variant(-0.5));
    f.graphic.SetWidth(Variant("250.5"));
    EXPECT_EQ(f.graphic.OriginX().ToDouble(), 100);
    EXPECT_EQ(f.graphic.OriginY().ToDouble(), -1);
    EXPECT_EQ(f.graphic.Width().ToDouble(), 250);
}

// Each case lists a type, the count asked for and the count after clamping. Some types raise the
// count to a minimum, some force a fixed count, and the line has no upper limit.
TEST(PartGraphic, PointsAreClampedByType) {
    struct Case {
        const char* description;
        int16_t type, points, expected;
    } cases[] = {
        {"a point always has one", 0, 7, 1},
        {"a radial point always has one", 12, 0, 1},
        {"a line needs two", 1, 1, 2},
        {"a line has no most", 1, 40, 40},
        {"a circle of 2 becomes 3", 3, 2, 3},
        {"a plane needs three", 2, -5, 3},
        {"an ellipse needs five", 4, 4, 5},
        {"a cylinder needs five", 5, 1, 5},
        {"a sphere needs four", 6, 3, 4},
        {"a cone needs six", 7, 2, 6},
        {"a width needs three", 8, 0, 3},
        {"an offset plane of 9 becomes 3", 9, 9, 3},
        {"a step cylinder is always 6", 10, 12, 6},
        {"a circular plane needs three", 11, 1, 3},
    };
    // A fresh fixture for each case means the clamp never starts from a count left by an earlier
    // type.
    for (const auto& c : cases) {
        Fixture f;
        f.Ready(c.type, c.points);
        EXPECT_EQ(f.graphic.Points(), c.expected) << c.description;
        // The table keeps the unused slot 0 in front of the clamped number of points.
        EXPECT_EQ(f.graphic.PointTable().size(), static_cast<size_t>(c.expected) + 1) << c.description;
    }
}

// 13, 14 and -1 reset a valid circle to type 0 with 0 points, and drawing adds nothing. A real
// point (type 0 in Ready) would instead have one point.
TEST(PartGraphic, TypesBeyondTwelveLeaveNoTypeAndDrawNothing) {
    for (int16_t type : {13, 14, -1}) {
        Fixture f;
        f.Ready(3, 5);
        f.graphic.SetGraphicType(type);
        EXPECT_EQ(f.graphic.GraphicType(), 0) << type;
        EXPECT_EQ(f.graphic.Points(), 0) << type;
        f.graphic.GraphicDraw();
        EXPECT_TRUE(f.canvas().List().Empty()) << type;
    }
}

// Growing the count with SetPoints keeps each point's measured flag. Setting a type clears every
// flag and clamps the count again.
TEST(PartGraphic, TypeRenewsTheFlagsAndPointsKeepsThem) {
    Fixture f;
    f.Ready(3, 5);
    // Drawing first fills the table, so MeasuredPoint has a point 2 to flag.
    f.graphic.GraphicDraw();
    f.graphic.MeasuredPoint(2, true);
    f.graphic.SetPoints(8);
    EXPECT_TRUE(f.graphic.PointTable()[2].measured) << "a larger count keeps the flags";
    EXPECT_EQ(f.graphic.PointTable().size(), 9u);
    f.graphic.SetGraphicType(5);
    // 8 lies within the cylinder's range (at least 5), so it stays unchanged.
    EXPECT_EQ(f.graphic.Points(), 8) << "the count is clamped again for the new type";
    EXPECT_FALSE(f.graphic.PointTable()[2].measured) << "a new type starts with fresh flags";
    f.graphic.SetGraphicType(3);
    // Back on a circle, 2 is raised to the circle's minimum of 3.
    f.graphic.SetPoints(2);
    EXPECT_EQ(f.graphic.Points(), 3);
}

// In both cases the marker is drawn with a black pen 1 wide. A filled disc of radius 60 is drawn
// first, then either a centre disc of radius 30 or a cross.
TEST(PartGraphic, MarkersShowMeasuredAndSelected) {
    // The disc's rim keeps the surface's line style: the marker makes the pen solid only after it.
    struct Case {
        const char* description;
        bool measured, selected;
        const char* expected;
    } cases[] = {
        {"measured and selected: a yellow disc with a black centre", true, true,
         "ellipse 1000 500 60 60 pen=0x000000/1/dot fill=solid/0x00FFFF\n"
         "ellipse 1000 500 30 30 pen=0x000000/1/solid fill=solid/0x000000\n"},
        {"neither: a white disc with a black cross", false, false,
         "ellipse 1000 500 60 60 pen=0x000000/1/dot fill=solid/0xFFFFFF\n"
         "line 1000 470 1000 545 pen=0x000000/1/solid\n"
         "line 970 500 1045 500 pen=0x000000/1/solid\n"},
    };
    for (const auto& c : cases) {
        Fixture f;
        // A single point sits at the origin, so after drawing, point 1 is at (1000, 500), which is
        // the centre of every marker figure below.
        f.Ready(0, 1);
        f.graphic.SetOriginX(1000);
        f.graphic.SetOriginY(500);
        f.graphic.SetShowPlane(false);
        f.graphic.GraphicDraw();  // places point 1 at the origin
        // These changes to the canvas and the graphic come after the draw. They let the test see
        // what the marker restores and what it leaves as the graphic's own pen.
        f.canvas().SetDrawStyle(drawStyle::kDot);
        f.canvas().SetFillColor(0x808080);
        f.graphic.SetGraphicWidth(3);
        f.graphic.SetGraphicColor(0x00FF00);
        // The list is cleared so that only the marker calls below are compared.
        f.canvas().Cls();
        if (c.selected) {
            f.graphic.SetSelectedPoint(Variant(int16_t{1}));
            // Selecting a point redraws its marker too, so the list is cleared again and only
            // MeasuredPoint's drawing is compared.
            f.canvas().Cls();
        }
        f.graphic.MeasuredPoint(1, c.measured);
        EXPECT_EQ(f.canvas().List().ToText(), c.expected) << c.description;
        // The style, fill style and fill colour the marker used are restored to the values held
        // before it drew.
        EXPECT_EQ(f.canvas().DrawStyle(), drawStyle::kDot) << c.description << ": put back";
        EXPECT_EQ(f.canvas().FillStyle(), fillStyle::kTransparent) << c.description << ": put back";
        EXPECT_EQ(f.canvas().FillColor(), 0x808080u) << c.description << ": put back";
        // The canvas ends with the graphic's width 3 and colour, not the marker's black pen 1
        // wide.
        EXPECT_EQ(f.canvas().DrawWidth(), 3) << c.description << ": the graphic's width";
        EXPECT_EQ(f.canvas().ForeColor(), 0x00FF00u) << c.description << ": the graphic's colour";
    }
}

// Selecting point 4 after point 2 moves the flag. It redraws the old marker as unselected and the
// new one as selected, in both the top view and the side view of a cylinder.
TEST(PartGraphic, SelectingMovesTheSelectionAndRedrawsBothMarkers) {
    Fixture f;
    f.Ready(5, 5);
    // A cylinder is used because drawing it also fills the side-view table.
    f.graphic.GraphicDraw();
    f.graphic.SetSelectedPoint(Variant(int16_t{2}));
    // The first selection's figures are cleared, so the list holds only the move from 2 to 4.
    f.canvas().Cls();
    f.graphic.SetSelectedPoint(Variant(int16_t{4}));
    const auto& table = f.graphic.PointTable();
    EXPECT_FALSE(table[2].selected);
    EXPECT_TRUE(table[4].selected);
    // Point 2 unselected in the top and side views, then point 4 selected in both: 3 + 3 + 2 + 2 figures.
    ASSERT_EQ(f.canvas().List().Size(), 10u);
    const auto& side = *f.graphic.SideViewTable();
    // This reads figure i as an EllipseOp. std::get throws if figure i is another kind, so the
    // figure indexes below must each land on a marker's disc.
    auto centre = [&](size_t i) {
        const auto& disc = std::get<EllipseOp>(f.canvas().List()[i]);
        return std::make_pair(disc.cx, disc.cy);
    };
    // An unselected marker takes 3 figures (disc and two lines) and a selected one takes 2 (two
    // discs). So the discs that begin each marker sit at 0, 3, 6 and 8.
    EXPECT_EQ(centre(0), std::make_pair(table[2].x, table[2].y));
    EXPECT_EQ(centre(3), std::make_pair(side[2].x, side[2].y));
    EXPECT_EQ(centre(6), std::make_pair(table[4].x, table[4].y));
    EXPECT_EQ(centre(8), std::make_pair(side[4].x, side[4].y));
}

// Point 0, a number above Points(), or any point while points are hidden are all ignored. No
// figure is drawn, the selection stays on point 1 and no measured flag is set.
TEST(PartGraphic, MarkingOutOfRangeOrHiddenPointsChangesNothing) {
    struct Case {
        const char* description;
        int16_t point;
        bool showPoints;
    } cases[] = {
        {"point 0", 0, true},
        {"one above Points", 6, true},
        {"points not shown", 2, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Ready(3, 5);
        f.graphic.GraphicDraw();
        // Point 1 is selected first so that a moved selection would show in PointTable()[1].
        f.graphic.SetSelectedPoint(Variant(int16_t{1}));
        f.graphic.SetShowPoints(c.showPoints);
        f.canvas().Cls();
        f.graphic.SetSelectedPoint(Variant(c.point));
        f.graphic.MeasuredPoint(c.point, true);
        EXPECT_TRUE(f.canvas().List().Empty()) << c.description;
        EXPECT_TRUE(f.graphic.PointTable()[1].selected) << c.description;
        for (const auto& entry : f.graphic.PointTable()) EXPECT_FALSE(entry.measured) << c.description;
    }
}

// Plane points fill rows from the lower edge upward, and each row runs the opposite way to the one
// before it, as the 7-point middle row going right to left shows.
TEST(PartGraphic, PlanePointsRunInSerpentineRows) {
    struct Case {
        const char* description;
        int16_t points;
        std::vector<std::pair<float, float>> expected;
    } cases[] = {
        // The plane: lower edge 2800..4600 at y 2600, upper edge 3400..5200 at y 1400.
        {"3 points: the two lower corners and the middle of the upper edge",
         3,
         {{2800, 2600}, {4600, 2600}, {4300, 1400}}},
        {"7 points: rows of 3, 2 and 2, the middle row right to left",
         7,
         {{2800, 2600}, {3700, 2600}, {4600, 2600}, {4900, 2000}, {3100, 2000}, {3400, 1400}, {5200, 1400}}},
        {"4 points: rows of 2 and 2", 4, {{2800, 2600}, {4600, 2600}, {5200, 1400}, {3400, 1400}}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Ready(2, c.points);
        f.graphic.GraphicDraw();
        // Each case draws its own plane, because positions are computed when the graphic draws.
        ExpectPositions(f.Positions(), c.expected, c.description);
    }
}

// With 30 points, the lower rows take the extra points.
TEST(PartGraphic, PlaneRowsAreAtMostFour) {
    Fixture f;
    f.Ready(2, 30);
    f.graphic.GraphicDraw();
    // Rows of 8, 8, 7 and 7 at y 2600, 2200, 1800 and 1400.
    std::map<float, int> perRow;
    // The map is keyed on exact float y, which works because every point of a row gets the same y.
    for (const auto& [x, y] : f.Positions()) ++perRow[y];
    // 8 + 8 + 7 + 7 = 30, with the lower rows holding the two extra points.
    EXPECT_EQ(perRow, (std::map<float, int>{{1400, 7}, {1800, 7}, {2200, 8}, {2600, 8}}));
}

TEST(PartGraphic, RoundFeaturesPlacePointsOnTheirCircles) {
    Fixture f;
    f.Ready(3, 4);
    f.graphic.GraphicDraw();
    // R = min(2400, 1200) / 2 = 600; clockwise on the screen from the right-hand side.
    ExpectPositions(f.Positions(), {{4600, 2000}, {4000, 2600}, {3400, 2000}, {4000, 1400}}, "circle");
    // A radial point has its one point where a circle's point 1 lies, R = 600 to the right of the
    // origin.
    Fixture radial;
    radial.Ready(12, 1);
    radial.graphic.GraphicDraw();
    ExpectPositions(radial.Positions(), {{4600, 2000}}, "radial point");
    Fixture ellipse;
    ellipse.Ready(4, 5);
    // Changing the count after the type still takes effect, because positions are computed when
    // the graphic draws.
    ellipse.graphic.SetPoints(8);
    ellipse.graphic.GraphicDraw();
    // Positions()[2] is point 3. With 8 points 45° apart, starting from the right as the circle's
    // do, point 3 is at 90°, which is straight up. So y = 2000 − 600 / 2.
    EXPECT_NEAR(ellipse.Positions()[2].second, 2000 - 300, 0.01) << "ellipse: counter-clockwise, half as high";
}

TEST(PartGraphic, SideViewsShareTheYOfTheirPoints) {
    Fixture f;
    f.Ready(5, 5);
    f.graphic.GraphicDraw();
    // R = min(480, 1200) = 480, xt = 4800, xl = 2800, xr = 4800 - 480 - 180 = 4140.
    ASSERT_TRUE(f.graphic.SideViewTable().has_value());
    const auto& side = *f.graphic.SideViewTable();
    const auto& table = f.graphic.PointTable();
    // Points 1 to 3 lie on the right-hand line of the side view and points 4 and 5 on the
    // left-hand line. Each keeps its top-view y.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(side[i].x, i <= 3 ? 4140.0f : 2800.0f) << "cylinder point " << i;
        EXPECT_EQ(side[i].y, table[i].y) << "cylinder point " << i;
    }
    // With n = 5 the step is 72°, so point 4 is at 2 × 72 = 144°. cos 144° ≈ −0.809, which puts x
    // near 4800 − 388.3 = 4411.7.
    EXPECT_NEAR(table[4].x, 4800 + 480 * std::cos(2 * 72 * 3.141592654 / 180), 0.01) << "(i - 2) × 360 / n";
    // Setting the same type again is enough to drop the side view.
    f.graphic.SetGraphicType(5);
    EXPECT_FALSE(f.graphic.SideViewTable().has_value()) << "setting the type drops the side view";
}

// A cone keeps whatever count SetPoints gives until it draws, and drawing resets the count to 6.
// The side table then holds 6 + 1 entries.
TEST(PartGraphic, ConeDrawsSixPointsWhateverItsCount) {
    Fixture f;
    f.Ready(7, 8);
    EXPECT_EQ(f.graphic.Points(), 8);
    f.graphic.GraphicDraw();
    EXPECT_EQ(f.graphic.Points(), 6);
    EXPECT_EQ(f.graphic.SideViewTable()->size(), 7u);
    // The small circle's points lie opposite: point 4 at 0° sits left of the centre.
    float r2 = 480 / 1.75f;
    EXPECT_NEAR(f.graphic.PointTable()[4].x, 4800 - r2, 0.01);
}

TEST(PartGraphic, WidthSharesPointsBetweenTheFaces) {
    Fixture f;
    f.Ready(8, 5);
    // Each face divides the width L into one more gap than it has points. The upper face gets 2040
    // / 4 = 510, so its points are 2980 + 510, +1020 and +1530. The lower face gets 2040 / 3 =
    // 680, so its points are 3660 and 4340.
    f.graphic.GraphicDraw();
    // L = 2040, xl = 2980; upper face 3 points 510 apart at y 1600, lower 2 points 680 apart at y 2400.
    ExpectPositions(f.Positions(), {{3490, 1600}, {4000, 1600}, {4510, 1600}, {3660, 2400}, {4340, 2400}}, "width");
}

// Reset drops the surface, the type and the point table. A type set afterwards starts from default
// flags, and its count is clamped from 0.
TEST(PartGraphic, ResetForgetsTheFeatureAndTheSurface) {
    Fixture f;
    f.Ready(2, 7);
    f.graphic.SetCrossHair(true);
    f.graphic.SetShowPlane(false);
    f.graphic.Reset();
    EXPECT_EQ(f.graphic.GraphicControl(), nullptr);
    EXPECT_TRUE(f.graphic.PointTable().empty());
    f.graphic.SetGraphicControl(f.surface);
    EXPECT_EQ(f.graphic.GraphicType(), 0) << "no type after a reset";
    f.graphic.SetGraphicType(2);
    EXPECT_FALSE(f.graphic.CrossHair());
    EXPECT_FALSE(f.graphic.ShowPoints());
    EXPECT_TRUE(f.graphic.ShowPlane());
    EXPECT_EQ(f.graphic.Points(), 3) << "0 clamped for a plane";
}

}  // namespace
}  // namespace quillmet
