// The calculation object: feature data and the inch rule, points, completing a nominal from
// measured points, and refusing nominals that are incomplete or impossible.
#include <gtest/gtest.h>

#include <memory>

#include "components/ComponentRegistration.h"
#include "components/calc/Calvex.h"
#include "components/plots/PlotGeometry.h"
#include "platform/automation/ClassRegistry.h"
#include "tests/components/FeatureSamples.h"

namespace quillmet {
namespace {

using test::Vec;

Vec First(const FeatureCalculation& calc) { return PositionOf(calc, FeaturePosition::First); }
Vec Second(const FeatureCalculation& calc) { return PositionOf(calc, FeaturePosition::Second); }
Vec Third(const FeatureCalculation& calc) { return PositionOf(calc, FeaturePosition::Third); }
// Reads the three components through out-parameters and packs them into a Vec, so they can be
// compared as vectors.
Vec Direction(const FeatureCalculation& calc) {
    double i, j, k;
    calc.GetDirectionVector(i, j, k);
    return {i, j, k};
}
Vec Normal(const FeatureCalculation& calc) { return SurfaceNormalOf(calc); }

const test::FeatureSample& Sample(const std::string& description) { return test::SampleNamed(description); }

// Compares the length of the difference, so the tolerance bounds the distance between the two
// points. A failure prints both vectors as rows.
#define EXPECT_NEAR_VEC(actual, expected, tolerance)     \
    EXPECT_LT(((actual) - (expected)).norm(), tolerance) \
        << "actual " << (actual).transpose() << ", expected " << (expected).transpose()

// Registration has to come first for CreateObject to find the class. A second creation, under a
// differently cased identifier, must not return the first object.
TEST(Calvex, IsCreatedByClassIdentifierAsTheTypedInterface) {
    RegisterComponents();
    auto object = CreateObject("calvex.calvex");
    auto calc = std::dynamic_pointer_cast<FeatureCalculation>(object);
    ASSERT_TRUE(calc);
    EXPECT_TRUE(calc->Initialize());
    EXPECT_NE(CreateObject("Calvex.Calvex"), object) << "every creation is a new object";
}

// In inch mode, altitude and the track speeds are stored in millimetres and divided by 25.4 in
// FeatureData: 25.4 becomes 1, 50.8 becomes 2 and 12.7 becomes 0.5. The diameter passes through
// unchanged. Writing back multiplies: altitude 2 becomes 50.8 and track speed 1 becomes 25.4.
TEST(Calvex, KeepsMillimetresAndGivesHostUnitsInFeatureDataInInchMode) {
    Calvex calc;
    calc.NewFeature(featureType::kCircle);
    calc.SetInchMode(true);
    calc.SetAltitude(25.4);
    calc.SetTrackSpeed(50.8);
    calc.SetTrackSpeed2(12.7);
    calc.SetDiameter(1.5);
    FeatureData data = calc.GetFeatureData();
    EXPECT_DOUBLE_EQ(data.altitude, 1);
    EXPECT_DOUBLE_EQ(data.trackSpeed, 2);
    EXPECT_DOUBLE_EQ(data.trackSpeed2, 0.5);
    EXPECT_DOUBLE_EQ(data.diameter, 1.5) << "lengths of the geometry stay in host units";
    data.altitude = 2;
    data.trackSpeed = 1;
    calc.SetFeatureData(data);
    EXPECT_DOUBLE_EQ(calc.Altitude(), 50.8);
    EXPECT_DOUBLE_EQ(calc.TrackSpeed(), 25.4);
    EXPECT_DOUBLE_EQ(calc.TrackSpeed2(), 12.7);
    // Outside inch mode, the stored millimetres come out as they are.
    calc.SetInchMode(false);
    EXPECT_DOUBLE_EQ(calc.GetFeatureData().altitude, 50.8);
}

// The rows put fullArc at true for Offset2 0, 180 and 270, and at false for 90 and 179.9.
TEST(Calvex, FullArcFollowsOffset2) {
    struct Case {
        double offset2;
        bool fullArc;
    };
    const Case cases[] = {{0, true}, {90, false}, {179.9, false}, {180, true}, {270, true}};
    Calvex calc;
    calc.NewFeature(featureType::kCircle);
    for (const Case& c : cases) {
        calc.SetOffset2(c.offset2);
        EXPECT_EQ(calc.GetFeatureData().fullArc, c.fullArc) << "Offset2 " << c.offset2;
    }
}

TEST(Calvex, NewFeatureStartsAFreshFeatureAndKeepsTheSessionSettings) {
    struct Case {
        int16_t type;
        int32_t points;
    };
    const Case cases[] = {
        {featureType::kUnknown, 1},       {featureType::kPoint, 1},       {featureType::kCircle, 3},
        {featureType::kCircularPlane, 3}, {featureType::kCone, 6},        {featureType::kCylinder, 5},
        {featureType::kEllipse, 5},       {featureType::kLine, 2},        {featureType::kOffsetPlane, 3},
        {featureType::kPlane, 3},         {featureType::kRadialPoint, 1}, {featureType::kSphere, 4},
        {featureType::kStepCylinder, 6},  {featureType::kWidth, 3}};
    Calvex calc;
    for (const Case& c : cases) {
        // Every pass dirties the object again, so each row checks a real reset rather than
        // defaults left over from the previous row.
        calc.SetActivePlane("ZX");
        calc.SetAltitude(40);
        calc.SetDiameter(12);
        calc.SetFirstPosition(1, 2, 3);
        calc.AddPoint(1, 2, 3);
        calc.AppendRecord(1, "CB INTERNAL");
        calc.NewFeature(c.type);
        FeatureData data = calc.GetFeatureData();
        EXPECT_EQ(calc.FeatureType(), c.type);
        EXPECT_EQ(data.pointsNeeded, c.points) << "type " << c.type;
        EXPECT_EQ(calc.PointCount(), 0);
        EXPECT_EQ(calc.RecordCount(), 0);
        EXPECT_EQ(data.diameter, 0);
        EXPECT_EQ(data.firstPosition, FeatureVector{});
        EXPECT_EQ(data.clearDirection, 1);
        EXPECT_EQ(data.activePlane, "ZX") << "the working plane is the session's";
        EXPECT_EQ(data.altitude, 40);
        EXPECT_EQ(calc.TypeIsStepCylinder(), c.type == featureType::kStepCylinder);
    }
}

// Points are numbered from 1. Index 0 and any index past the count fail. DeletePoint removes the
// last point, returns how many remain, and returns 0 on an empty list.
TEST(Calvex, PointsCountFromOneAndDeleteFromTheEnd) {
    Calvex calc;
    EXPECT_EQ(calc.DeletePoint(), 0) << "deleting with no points leaves none";
    EXPECT_EQ(calc.AddPoint(1, 2, 3), 1);
    EXPECT_EQ(calc.AddPoint(4, 5, 6), 2);
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(calc.GetPoint(0, x, y, z));
    EXPECT_FALSE(calc.GetPoint(3, x, y, z));
    ASSERT_TRUE(calc.GetPoint(2, x, y, z));
    EXPECT_EQ(Vec(x, y, z), Vec(4, 5, 6));
    EXPECT_EQ(calc.DeletePoint(), 1);
    EXPECT_FALSE(calc.GetPoint(2, x, y, z));
    ASSERT_TRUE(calc.GetPoint(1, x, y, z));
    EXPECT_EQ(Vec(x, y, z), Vec(1, 2, 3));
}

// Angles round to the nearest second. 12.5125° is 12° plus 30.75', which gives 30'45". For
// 0.999999° the rounding carries up into whole degrees, giving 1°00'00". For 90.0002°, the 0.72"
// rounds up to 01". A negative angle keeps its sign on the degrees.
TEST(Calvex, GivesTheConeAngleInDegreesMinutesAndSeconds) {
    struct Case {
        double degrees;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {30, "30°00'00\""},        {12.5125, "12°30'45\""}, {0.999999, "1°00'00\""},
        {-7.25, "-7°15'00\""},     {0, "0°00'00\""},        {90.0002, "90°00'01\""},
    };
    // clang-format on
    Calvex calc;
    // The cone's angle is read from Offset.
    calc.NewFeature(featureType::kCone);
    for (const Case& c : cases) {
        calc.SetOffset(c.degrees);
        EXPECT_EQ(calc.GetDMSConeAngle(), c.text) << c.degrees;
    }
}

// Walks every type below kCount. BestFit is true only for a circle, cylinder or sphere with a mode
// of 1 or more; modes -1 and 0 never apply.
TEST(Calvex, BestFitAppliesToCirclesSpheresAndCylindersWithAFitOtherThanLeastSquares) {
    Calvex calc;
    for (int16_t type = 0; type < featureType::kCount; ++type) {
        calc.NewFeature(type);
        for (int16_t mode = -1; mode <= 3; ++mode) {
            calc.SetBestfitMode(mode);
            bool expected = mode >= 1 && (type == featureType::kCircle || type == featureType::kCylinder ||
                                          type == featureType::kSphere);
            EXPECT_EQ(calc.BestFit(), expected) << "type " << type << ", mode " << mode;
        }
    }
}

// Every measured sample: what ComputeFeatureData makes of the points and the program's copies
// passes CheckData, and the program can be generated from it.
TEST(Calvex, AcceptsWhatComputeFeatureDataMadeOfMeasuredPoints) {
    // Auto mode is switched on before MakeCommandList, which is passed the sample's full point
    // count and must return 0.
    for (const auto& sample : test::MeasuredSamples()) {
        Calvex calc;
        test::Settle(calc, sample);
        EXPECT_TRUE(calc.CheckData()) << sample.description;
        calc.SetAutoMode(true);
        EXPECT_EQ(calc.MakeCommandList(static_cast<int32_t>(sample.points.size())), 0) << sample.description;
    }
}

// A full bore reports an arc of 360 and Offset2 0, the pairing that FullArcFollowsOffset2 ties to
// fullArc. The partial boss has its 75° arc in both ArcLength and Offset2, with its start at
// Offset 5.
TEST(Calvex, CompletesRoundFeaturesWithTheirArcs) {
    Calvex bore;
    test::Settle(bore, Sample("bore in the top face"));
    EXPECT_NEAR_VEC(First(bore), Vec(10, 20, -5), 1e-9);
    EXPECT_EQ(Direction(bore), Vec(0, 0, 1)) << "the axis is turned to the working plane's normal";
    EXPECT_EQ(bore.ArcLength(), 360);
    EXPECT_EQ(bore.Offset2(), 0);
    EXPECT_TRUE(bore.GetFeatureData().fullArc);
    EXPECT_NEAR_VEC(Second(bore), Vec(10, 20, -5) + test::Polar(10, 10, 0), 1e-9)
        << "a full circle starts at the first point";

    Calvex boss;
    test::Settle(boss, Sample("partial boss"));
    EXPECT_NEAR(boss.ArcLength(), 75, 1e-9);
    EXPECT_NEAR(boss.Offset2(), 75, 1e-9);
    EXPECT_NEAR(boss.Offset(), 5, 1e-9) << "the arc starts at its first point";
    EXPECT_FALSE(boss.GetFeatureData().fullArc);
    EXPECT_NEAR_VEC(Second(boss), Vec(-40, 0, 10) + test::Polar(15, 5, 0), 1e-9);
}

// The cylinder runs from z -25 to -5, so its axis length is 20. The cone's diameters of 12 and 18
// over a height of 3 (z -4 to -1) widen the radius by 3 over 3, a 45° half angle and so 90°
// included. The counterbore's steps at z -5 and -15 give an axis length of 10.
TEST(Calvex, CompletesAxialFeaturesFromThePointsSpreadAlongTheAxis) {
    Calvex cylinder;
    test::Settle(cylinder, Sample("cylinder bore"));
    EXPECT_NEAR_VEC(First(cylinder), Vec(50, 40, -25), 1e-9);
    EXPECT_NEAR_VEC(Third(cylinder), Vec(50, 40, -5), 1e-9);
    EXPECT_NEAR_VEC(Direction(cylinder), Vec(0, 0, 1), 1e-12);
    EXPECT_NEAR(cylinder.AxisLength(), 20, 1e-9);
    EXPECT_EQ(cylinder.ArcLength(), 360);

    Calvex cone;
    test::Settle(cone, Sample("conical bore"));
    EXPECT_NEAR_VEC(First(cone), Vec(-60, -60, -4), 1e-9);
    EXPECT_NEAR_VEC(Third(cone), Vec(-60, -60, -1), 1e-9);
    EXPECT_NEAR(cone.Diameter(), 12, 1e-9);
    EXPECT_NEAR(cone.Diameter2(), 18, 1e-9);
    EXPECT_NEAR(cone.Offset(), 90, 1e-9) << "the included angle";
    EXPECT_EQ(cone.GetDMSConeAngle(), "90°00'00\"");

    Calvex step;
    test::Settle(step, Sample("counterbore"));
    EXPECT_NEAR_VEC(First(step), Vec(-20, 60, -5), 1e-9) << "the first step at its points' height";
    EXPECT_NEAR_VEC(Third(step), Vec(-20, 60, -15), 1e-9);
    EXPECT_NEAR(step.AxisLength(), 10, 1e-9);
}

// The line runs from y -30 to 20, so its length is 50 and its direction is +Y. The plane's corners
// at x 20 and 80 give Offset 60, and at y 30 and 70 give Offset2 40.
TEST(Calvex, CompletesLinesPlanesAndWidths) {
    Calvex line;
    test::Settle(line, Sample("edge line on a side face"));
    EXPECT_NEAR_VEC(First(line), Vec(-100, -30, -10), 1e-9) << "the ends in the order the points were taken";
    EXPECT_NEAR_VEC(Third(line), Vec(-100, 20, -10), 1e-9);
    EXPECT_NEAR_VEC(Direction(line), Vec(0, 1, 0), 1e-12);
    EXPECT_NEAR(line.AxisLength(), 50, 1e-9);
    EXPECT_NEAR_VEC(Normal(line), Vec(-1, 0, 0), 1e-12) << "the face the compensation names";

    Calvex plane;
    test::Settle(plane, Sample("top face"));
    EXPECT_NEAR_VEC(Direction(plane), Vec(0, 0, 1), 1e-12) << "turned to the compensation side";
    EXPECT_NEAR_VEC(First(plane), Vec(20, 30, 0), 1e-9);
    EXPECT_NEAR_VEC(Second(plane), Vec(80, 30, 0), 1e-9);
    EXPECT_NEAR_VEC(Third(plane), Vec(20, 70, 0), 1e-9);
    EXPECT_NEAR(plane.Offset(), 60, 1e-9);
    EXPECT_NEAR(plane.Offset2(), 40, 1e-9);

    Calvex slot;
    test::Settle(slot, Sample("slot"));
    // The test orders the slot's ends by x because it does not pin which end comes first.
    Vec ends[] = {First(slot), Third(slot)};
    EXPECT_NEAR(std::min(ends[0].x(), ends[1].x()), -55, 1e-9);
    EXPECT_NEAR(std::max(ends[0].x(), ends[1].x()), -25, 1e-9);
    EXPECT_NEAR(ends[0].y(), 90, 1e-9) << "on the mid-plane";
    EXPECT_NEAR(ends[0].z(), -4, 1e-9);
}

TEST(Calvex, CompletesEllipsesSpheresAndPoints) {
    Calvex ellipse;
    test::Settle(ellipse, Sample("elliptic pocket"));
    EXPECT_NEAR(ellipse.Offset(), 30, 1e-3) << "the major axis's angle that fits the points";

    Calvex ball;
    test::Settle(ball, Sample("ball"));
    EXPECT_NEAR_VEC(Direction(ball), Vec(0, 0, 1), 1e-12);
    // The bounds only check that the ring height is positive and stays under 12.5.
    EXPECT_GT(ball.Offset(), 0) << "the ring at the points' mean height above the centre";
    EXPECT_LT(ball.Offset(), 12.5);

    Calvex point;
    test::Settle(point, Sample("point on the top face"));
    EXPECT_EQ(Direction(point), Vec(0, 0, 1));

    Calvex radial;
    test::Settle(radial, Sample("radial point in a bore"));
    EXPECT_NEAR(radial.Diameter(), 100, 1e-9);
    EXPECT_NEAR(radial.Offset(), 53.130102, 1e-6);
}

// Without the program's copies, the circle, plane, line and sphere are fitted from the points
// alone and still pass CheckData. The bore's fit gives centre (10, 20, -5) and diameter 20.
TEST(Calvex, FitsWhatTheHostDidNotCopyIn) {
    // Without the program's copies, circles, planes, lines and spheres come from the points.
    for (const char* description : {"bore in the top face", "top face", "edge line on a side face", "ball"}) {
        test::FeatureSample sample = Sample(description);
        sample.programCopies = nullptr;
        Calvex calc;
        test::Settle(calc, sample);
        EXPECT_TRUE(calc.CheckData()) << description;
    }
    test::FeatureSample bore = Sample("bore in the top face");
    bore.programCopies = nullptr;
    Calvex calc;
    test::Settle(calc, bore);
    EXPECT_NEAR_VEC(First(calc), Vec(10, 20, -5), 1e-9);
    EXPECT_NEAR(calc.Diameter(), 20, 1e-9);
}

// Editing one value recomputes the values derived from it. Moving the line's end from z -10 to z
// 20 gives length 30 along +Z. Moving the plane's second corner to x 120 gives Offset 100, which
// is 120 - 20. A second diameter of 18, that is 12 + 2·3, keeps the cone at 90°. A second diameter
// of 12 gives 0° and fails CheckData.
TEST(Calvex, KeepsReadOnlyValuesInStepWithTheEditedOnes) {
    Calvex line;
    test::Settle(line, Sample("edge line on a side face"));
    line.SetThirdPosition(-100, -30, 20);  // the operator swings the line upright
    EXPECT_NEAR_VEC(Direction(line), Vec(0, 0, 1), 1e-12);
    EXPECT_NEAR(line.AxisLength(), 30, 1e-12);

    Calvex plane;
    test::Settle(plane, Sample("top face"));
    plane.SetSecondPosition(120, 30, 0);
    EXPECT_NEAR(plane.Offset(), 100, 1e-12);
    EXPECT_NEAR_VEC(Direction(plane), Vec(0, 0, 1), 1e-12) << "the normal keeps its side";

    Calvex cone;
    test::Settle(cone, Sample("conical bore"));
    cone.SetDiameter2(12 + 2 * 3);  // the same cone
    EXPECT_NEAR(cone.Offset(), 90, 1e-9);
    cone.SetDiameter2(12);
    EXPECT_NEAR(cone.Offset(), 0, 1e-9);
    EXPECT_FALSE(cone.CheckData()) << "a cone with equal diameters has no angle";

    Calvex radial;
    test::Settle(radial, Sample("radial point in a bore"));
    // A diameter of 60 means radius 30, and at 90° that puts the point at x 0, y 30.
    radial.SetOffset(90);
    radial.SetDiameter(60);
    EXPECT_NEAR_VEC(First(radial), Vec(0, 30, -2), 1e-9) << "the polar position moves, the height stays";
}

// Each row breaks one thing of a sound nominal, which CheckData must refuse.
TEST(Calvex, RefusesIncompleteOrImpossibleNominals) {
    struct Case {
        const char* description;
        const char* sample;
        std::function<void(FeatureCalculation&)> spoil;
    };
    // clang-format off
    const Case cases[] = {
        {"circle without a diameter", "bore in the top face", [](auto& f) { f.SetDiameter(0); }},
        {"circle with a negative diameter", "bore in the top face", [](auto& f) { f.SetDiameter(-20); }},
        {"arc beyond a full turn", "partial boss", [](auto& f) { f.SetArcLength(400); }},
        {"arc too narrow to hold points", "partial boss", [](auto& f) { f.SetArcLength(2); }},
        {"partial arc without a start", "partial boss", [](auto& f) { f.SetSecondPosition(-40, 0, 10); }},
        {"plane normal not a unit vector", "top face", [](auto& f) { f.SetDirectionVector(0, 0, 2); }},
        {"plane corners in a row", "top face", [](auto& f) { f.SetThirdPosition(140, 30, 0); }},
        {"line of no length", "edge line on a side face", [](auto& f) { f.SetThirdPosition(-100, -30, -10); }},
        {"line approached along itself", "edge line on a side face", [](auto& f) { f.SetSurfaceNormal(0, 1, 0); }},
        {"line normal of zero", "edge line on a side face", [](auto& f) { f.SetSurfaceNormal(0, 0, 0); }},
        {"cylinder of no length", "cylinder bore", [](auto& f) { f.SetThirdPosition(50, 40, -25); }},
        {"cylinder without a diameter", "cylinder bore", [](auto& f) { f.SetDiameter(0); }},
        {"cone without its second diameter", "conical bore", [](auto& f) { f.SetDiameter2(0); }},
        {"ellipse minor axis above the major", "elliptic pocket", [](auto& f) { f.SetDiameter2(50); }},
        {"ellipse without a minor axis", "elliptic pocket", [](auto& f) { f.SetDiameter2(0); }},
        {"sphere ring outside the sphere", "ball", [](auto& f) { f.SetOffset(13); }},
        {"sphere pole of zero", "ball", [](auto& f) { f.SetDirectionVector(0, 0, 0); }},
        {"step cylinder without its second diameter", "counterbore", [](auto& f) { f.SetDiameter2(0); }},
        {"width of nothing", "slot", [](auto& f) { f.SetDiameter(0); }},
        {"offset plane with two positions alike", "offset plane", [](auto& f) { f.SetThirdPosition(-70, 10, -5); }},
        {"point approached along no vector", "point on the top face", [](auto& f) { f.SetDirectionVector(0, 0, 0); }},
        {"radial point on the axis", "radial point in a bore", [](auto& f) { f.SetDiameter(0); }},
        {"ring face inner diameter above the outer", "ring face", [](auto& f) { f.SetDiameter2(99); }},
        {"a position that is not a number", "bore in the top face", [](auto& f) { f.SetFirstPosition(NAN, 0, 0); }},
        {"too few points for a cone", "conical bore", [](auto& f) {
             // 5 is below the 6 points NewFeature gives a cone.
             FeatureData d = f.GetFeatureData();
             d.pointsNeeded = 5;
             f.SetFeatureData(d);
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each row starts from a freshly settled object, so only its own spoil is in play. The
        // ASSERT stops the test if a sample fails before it is spoiled.
        Calvex calc;
        test::Settle(calc, Sample(c.sample));
        ASSERT_TRUE(calc.CheckData()) << c.description << ": the sample itself is sound";
        c.spoil(calc);
        EXPECT_FALSE(calc.CheckData()) << c.description;
    }
    // Not settled from any sample: a bare unknown-type feature must fail CheckData.
    Calvex unknown;
    unknown.NewFeature(featureType::kUnknown);
    EXPECT_FALSE(unknown.CheckData()) << "an unrecognised feature has no nominal";
}

}  // namespace
}  // namespace quillmet
