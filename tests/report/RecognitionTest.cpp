// Auto-feature recognition in whole runs on the simulated host with the demo part: the type the
// touched points are taken for, the table of types that fitted, and the rule that weighs a cone
// against a sphere or a cylinder on six points.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/FeatureRecognition.h"
#include "tests/report/CompletionFixture.h"

namespace quillmet {
namespace {

using testing::CompletionFixture;
using Candidate = FeatureRecognition::Candidate;

struct TouchAt {
    const char* feature;
    double u;
    std::optional<double> v;
};

// Points round a feature at one height (or none), evenly spaced from an angle.
std::vector<TouchAt> Around(const char* feature, int count, std::optional<double> v = std::nullopt) {
    std::vector<TouchAt> touches;
    for (int i = 0; i < count; ++i) touches.push_back({feature, 360.0 * i / count, v});
    return touches;
}

// Points at several levels (heights, or a sphere's elevations), turning on by an angle from level to
// level so that no two share an angle.
std::vector<TouchAt> Spread(const char* feature, std::vector<double> levels, int perLevel, int count = 0,
                            double turn = 47) {
    std::vector<TouchAt> touches;
    const int total = count > 0 ? count : perLevel * static_cast<int>(levels.size());
    for (int i = 0; i < total; ++i) {
        const size_t level = static_cast<size_t>(i / perLevel) % levels.size();
        touches.push_back(
            {feature, 360.0 * (i % perLevel) / perLevel + turn * static_cast<double>(level), levels[level]});
    }
    return touches;
}

class RecognitionTest : public CompletionFixture {
protected:
    // Touches the points, finishes at the machine and runs the auto-feature wizard without a report.
    void Recognise(const std::vector<TouchAt>& touches) {
        Host(true);
        for (const TouchAt& touch : touches) Touch(touch.feature, touch.u, touch.v);
        FinishAtMachine();
        Run("AUTOFEATURE /NOREPORT");
    }
    std::vector<int16_t> Legal() {
        std::vector<int16_t> legal;
        for (int16_t i = 0; i < 10; ++i) legal.push_back(agent->LegalFeature(i));
        return legal;
    }
};

TEST_F(RecognitionTest, ThePointsOfEachKindOfFeatureAreRecognised) {
    struct Row {
        const char* description;
        std::vector<TouchAt> touches;
        const char* name;
        int16_t type;
        std::vector<int16_t> legal;  // the types that fitted, in the order they are tried
    };
    // Every type fits points spread over a solid; a width does not fit a cone's points.
    const std::vector<int16_t> kAll{1, 7, 9, 2, 13, 11, 6, 5, 4};
    const std::vector<int16_t> kNoWidth{1, 7, 9, 2, 11, 6, 5, 4};
    // clang-format off
    const Row rows[] = {
        {"one point", {{"TOP", -80, -40}}, "POINT", featureType::kPoint, {1}},
        {"two points along the edge", {{"EDGE", 20, {}}, {"EDGE", 120, {}}}, "LINE", featureType::kLine, {1, 7}},
        {"three collinear points", {{"EDGE", 20, {}}, {"EDGE", 90, {}}, {"EDGE", 160, {}}}, "LINE", featureType::kLine, {1, 7, 9, 2}},
        {"three points on the face", {{"TOP", -80, -40}, {"TOP", 80, -40}, {"TOP", 0, 45}}, "PLANE", featureType::kPlane, {1, 7, 9, 2}},
        {"four points on the face, touched along its normal",
         {{"TOP", -80, -40}, {"TOP", 80, -40}, {"TOP", 0, 45}, {"TOP", 60, 30}}, "PLANE", featureType::kPlane, {1, 7, 9, 2, 11}},
        {"four points round the bore", Around("BORE1", 4), "CIRCLE", featureType::kCircle, {1, 7, 9, 2}},
        {"five points round the bore", Around("BORE1", 5), "CIRCLE", featureType::kCircle, {1, 7, 9, 2, 6, 5}},
        {"six points round the bore", Around("BORE1", 6), "CIRCLE", featureType::kCircle, {1, 7, 9, 2, 6, 5}},
        {"eight points round the bore", Around("BORE1", 8), "CIRCLE", featureType::kCircle, {1, 7, 9, 2, 6, 5}},
        {"nine points round the bore", Around("BORE1", 9), "CIRCLE", featureType::kCircle, {1, 7, 9, 2, 6, 5}},
        {"twenty-five points round the bore", Around("BORE1", 25), "CIRCLE", featureType::kCircle, {1, 7, 9, 2, 6, 5}},
        {"eight points round the elliptic bore", Around("ELLIPSE1", 8), "ELLIPSE", featureType::kEllipse, {1, 7, 9, 2, 6, 5}},
        // Axes a millimetre apart: the circle deviates by half a millimetre, within the tolerance.
        {"six points round the pocket a little out of round", Around("OVAL1", 6), "ELLIPSE", featureType::kEllipse,
         {1, 7, 9, 2, 6, 5}},
        {"nine points round the pocket a little out of round", Around("OVAL1", 9), "ELLIPSE", featureType::kEllipse,
         {1, 7, 9, 2, 6, 5}},
        {"five points round it: a circle within the tolerance", Around("OVAL1", 5), "CIRCLE", featureType::kCircle,
         {1, 7, 9, 2, 6, 5}},
        {"seven points on the ball at three levels", Spread("BALL", {0, 30, 60}, 3, 7), "SPHERE", featureType::kSphere, kAll},
        {"nine points on the ball", Spread("BALL", {0, 30, 60}, 3), "SPHERE", featureType::kSphere, kAll},
        {"six points in the cylinder bore at three heights", Spread("CYLBORE", {5, 17, 30}, 2), "CYLINDER",
         featureType::kCylinder, kAll},
        {"nine points in the cylinder bore", Spread("CYLBORE", {5, 17, 30}, 3), "CYLINDER", featureType::kCylinder, kAll},
        {"six points on the pin", Spread("PIN", {3, 12, 22}, 2), "CYLINDER", featureType::kCylinder, kAll},
        {"six points in the countersink", Spread("CSINK", {2, 6, 10}, 2), "CONE", featureType::kCone, kNoWidth},
        {"nine points in the countersink", Spread("CSINK", {2, 6, 10}, 3), "CONE", featureType::kCone, kNoWidth},
        // Here a cylinder passes within a fifth of the cone's EN of the six points: the cone still wins.
        {"six points in the countersink that a cylinder nearly fits", Spread("CSINK", {2, 6, 10}, 2, 0, 90), "CONE",
         featureType::kCone, kNoWidth},
    };
    // clang-format on
    for (const Row& row : rows) {
        Restart();
        Recognise(row.touches);
        EXPECT_EQ(agent->ResolvedTypeName(), row.name) << row.description;
        EXPECT_EQ(agent->ChosenFeatureType(), row.type) << row.description;
        EXPECT_EQ(agent->PointsTaken(), static_cast<int32_t>(row.touches.size())) << row.description;
        EXPECT_EQ(Completions(), std::vector<bool>{false}) << row.description;
        // The recognised feature is recorded under its own default name.
        const auto blocks = Blocks();
        ASSERT_EQ(blocks.size(), 1u) << row.description;
        EXPECT_TRUE(blocks[0].back().starts_with("SF _")) << row.description << ": " << blocks[0].back();
        // The table of what fitted, zeros after it; what was recognised is among it.
        std::vector<int16_t> legal = row.legal;
        legal.resize(10, 0);
        EXPECT_EQ(Legal(), legal) << row.description;
        EXPECT_NE(std::find(legal.begin(), legal.end(), row.type), legal.end()) << row.description;
    }
}

TEST_F(RecognitionTest, ThePointsGoToTheHostWithTheirProbeVectorsAndTheFeatureIsRebuilt) {
    Recognise({{"EDGE", 20, {}}, {"EDGE", 120, {}}});
    const auto commands = CommandsFrom("CB INTERNAL");
    // The edge is touched from the front: every probe vector is (0, -1, 0).
    const std::vector<std::string> expected{
        "CB INTERNAL  => 0",
        "BM INTERNAL,30,-2.00135478222689,30,0,-1,0  => 0",
        "BM INTERNAL,130,-1.99869849090805,30,0,-1,0  => 0",
        "B2 INTERNAL  => 0",  // the table of what fits
        "PO D  => 0",
        "B2 INTERNAL  => 0",  // two points: a line when it fits
        "PO D  => 0",
        "RB -1,INTERNAL  => 0",  // the line's own program on the points again
        "RB -2,INTERNAL  => 0",
        "XY | B2 INTERNAL  => 0",
        "CP  => 0",
        "SF _LINE1  => 0",
    };
    EXPECT_EQ(commands, expected);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0][1], "Measure_LINE1");
    EXPECT_TRUE(agent->SkipToReport());
}

TEST_F(RecognitionTest, AnEllipseIsNamedOnlyWhenItFitsMarkedlyBetterThanTheCircle) {
    using Fits = FeatureRecognition::RoundFits;
    struct Row {
        const char* description;
        int32_t points;
        Fits fits;
        const char* expected;
    };
    // clang-format off
    const Row rows[] = {
        {"noise: the ellipse a little closer", 9, {0.004, 0.003, 0.002}, "CIRCLE"},
        {"noise that an ellipse halves, with axes barely apart", 6, {0.004, 0.0015, 0.003}, "CIRCLE"},
        {"a millimetre between the axes", 9, {0.5, 0.004, 1.0}, "ELLIPSE"},
        {"far out of round", 8, {6.0, 0.004, 12.0}, "ELLIPSE"},
        {"axes apart but the ellipse no closer", 9, {0.5, 0.4, 1.0}, "CIRCLE"},
        {"five points: a circle within the tolerance", 5, {0.5, 0.0, 1.0}, "CIRCLE"},
        {"five points: a circle beyond it", 5, {1.5, 0.0, 3.0}, "ELLIPSE"},
        {"only the circle fitted", 9, {0.5, std::nullopt, 0}, "CIRCLE"},
        {"only the ellipse fitted", 9, {std::nullopt, 0.01, 1.0}, "ELLIPSE"},
        {"neither fitted", 9, {std::nullopt, std::nullopt, 0}, ""},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(FeatureRecognition::CircleOrEllipse(row.points, row.fits, 1.0), row.expected) << row.description;
}

TEST_F(RecognitionTest, OnSixPointsTheConeTakesOverUnlessTheSphereFitsFarCloser) {
    struct Row {
        const char* description;
        std::vector<Candidate> candidates;
        int32_t points;
        const char* expected;
    };
    const Candidate sphere{featureType::kSphere, 1.2, 0.5, "SPHERE", 0};
    const Candidate closeSphere{featureType::kSphere, 0.001, 0.0004, "SPHERE", 0};
    const Candidate cylinder{featureType::kCylinder, 0.0018, 0.0005, "CYLINDER", 0};
    const Candidate closeCylinder{featureType::kCylinder, 0.0002, 0.00008, "CYLINDER", 0};
    const Candidate cone{featureType::kCone, 0.002, 0.0008, "CONE", 90};
    const Candidate closeCone{featureType::kCone, 0.0009, 0.0004, "CONE", 90};
    // clang-format off
    const Row rows[] = {
        {"the smallest EN wins", {sphere, cylinder, closeCone}, 9, "CONE"},
        {"the smallest EN wins on six points too", {sphere, cylinder, closeCone}, 6, "CONE"},
        {"beyond six points the cylinder keeps its lead", {sphere, cylinder, cone}, 7, "CYLINDER"},
        {"beyond six points a far closer cylinder too", {sphere, closeCylinder, cone}, 7, "CYLINDER"},
        {"on six points the cone takes over from a closer cylinder", {sphere, cylinder, cone}, 6, "CONE"},
        {"and from a far closer one, which nearly passes through them as well", {sphere, closeCylinder, cone}, 6,
         "CONE"},
        {"a sphere with at most half the cone's EN stays", {closeSphere, cylinder, cone}, 6, "SPHERE"},
        {"a sphere that fits less than twice as closely gives way",
         {{featureType::kSphere, 0.001, 0.0005, "SPHERE", 0}, cylinder, cone}, 6, "CONE"},
        {"beyond six points the sphere keeps its lead", {{featureType::kSphere, 0.001, 0.0005, "SPHERE", 0}, cone}, 7,
         "SPHERE"},
        {"without a cone the sphere and the cylinder compare alone", {sphere, closeCylinder}, 6, "CYLINDER"},
        {"without a sphere the form errors compare",
         {{featureType::kCylinder, 0.0009, 0.0009, "CYLINDER", 0}, {featureType::kCone, 0.002, 0.0001, "CONE", 90}},
         7, "CYLINDER"},
        {"the first wins on a tie", {closeSphere, {featureType::kCylinder, 0.5, 0.0004, "CYLINDER", 0}}, 5, "SPHERE"},
        {"nothing fitted", {}, 6, ""},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(FeatureRecognition::ChooseCandidate(row.candidates, row.points), row.expected) << row.description;
}

}  // namespace
}  // namespace quillmet
