// Every kind of feature measured on the simulator comes out with the part's geometry: exactly
// without noise and form error, and within them with the demo part's noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

// One touch on a named feature, passed as {u, v, w} to TouchFeature. Around and Levels use u as an
// angle and v as a height; the slot and rib rows also give w.
struct At {
    double u;
    std::optional<double> v, w;
};

// One feature kind: where to touch, the lines that build it, and the registers the build must
// leave.
struct FeatureCase {
    const char* description;
    const char* feature;
    std::vector<At> touches;
    std::vector<std::string> build;  // posted as one unit after the points are taken
    int32_t code;                    // S4
    Vec3 position;                   // s(2..4, 0)
    double size;                     // s(5, 0)
    Vec3 axis;                       // s(14..16, 0), zero when not checked
    const char* compensation;        // what "CP" answers, before the build's own compensation
};

// One touch per angle, all at the same v. For example, Around({0, 90}, 5) gives {0, 5} and {90,
// 5}.
std::vector<At> Around(std::initializer_list<double> angles, double v) {
    std::vector<At> at;
    for (double a : angles) at.push_back({a, v, std::nullopt});
    return at;
}

// For each height, touches every angle shifted by that height, so that levels do not share angles;
// the points are grouped level by level. For example, Levels({0, 90}, {5, 15}) gives {5, 5}, {95,
// 5}, {15, 15}, {105, 15}.
std::vector<At> Levels(std::initializer_list<double> angles, std::initializer_list<double> heights) {
    std::vector<At> at;
    for (double h : heights)
        for (double a : angles) at.push_back({a + h, h, std::nullopt});
    return at;
}

// clang-format off
const FeatureCase kCases[] = {
    {"bore, compensated", "BORE1", Around({0, 45, 90, 135, 180, 225, 270, 315}, 5), {"XY", "CM INT", "BC INTERNAL"}, 6,
     {40, 40, 35}, 20, {0, 0, 1}, "INT"},
    {"bore, uncompensated: the probe centres", "BORE1", Around({10, 100, 190, 280}, 5), {"XY", "CM OFF", "BC INTERNAL"}, 6,
     {40, 40, 35}, 16, {0, 0, 1}, "INT"},
    {"bore on a third of its wall", "BORE1", Around({0, 20, 40, 60, 80, 100, 120}, 10), {"XY", "CM INT", "BC INTERNAL"}, 6,
     {40, 40, 30}, 20, {0, 0, 1}, "INT"},
    {"boss, plane chosen by the host", "BOSS1", Around({0, 72, 144, 216, 288}, 5), {"CM EXT", "BC INTERNAL,AP"}, 4,
     {160, 30, 50}, 25, {0, 0, 1}, "EXT"},
    {"ellipse", "ELLIPSE1", Around({0, 40, 80, 120, 160, 200, 240, 280, 320}, 5), {"XY", "CM INT", "BD INTERNAL"}, 18,
     {100, 40, 35}, 18, {0, 0, 1}, "INT"},
    {"deep bore as a cylinder", "CYLBORE", Levels({0, 90, 180, 270}, {5, 15, 30}), {"CM INT", "BI INTERNAL,PLNE"}, 12,
     {30, 95, 0}, 18, {0, 0, 1}, "INT"},
    {"pin", "PIN", Levels({0, 120, 240}, {3, 20}), {"CM EXT", "BI INTERNAL"}, 10, {185, 10, 0}, 10, {0, 0, 1}, "EXT"},
    {"countersink", "CSINK", Levels({0, 60, 120, 180, 240, 300}, {3, 9}), {"CM INT", "BK INTERNAL"}, 15, {75, 95, 0}, 0,
     {0, 0, 1}, "INT"},
    {"ball", "BALL", {{0, 0.0}, {90, 0.0}, {180, 0.0}, {270, 0.0}, {45, 45.0}, {225, 45.0}, {0, 90.0}},
     {"CM EXT", "BS INTERNAL"}, 7, {165, 95, 70}, 25.4, {0, 0, 0}, "EXT"},
    {"spherical cup", "CUP", {{0, 30.0}, {90, 30.0}, {180, 30.0}, {270, 30.0}, {45, 70.0}, {0, 90.0}}, {"CM INT", "BS INTERNAL"},
     9, {12, 12, 40}, 16, {0, 0, 0}, "INT"},
    {"slot", "SLOT1", {{0, -20.0, 3.0}, {0, 20.0, 5.0}, {1, -15.0, 4.0}, {1, 15.0, 4.0}}, {"XY", "CM INT", "BW INTERNAL"}, 22,
     {100, 66, 36}, 10, {0, 1, 0}, "INT"},
    {"rib", "RIB1", {{0, -10.0, 3.0}, {0, 10.0, 5.0}, {1, -12.0, 5.0}, {1, 12.0, 3.0}}, {"CM EXT", "BW INTERNAL,AP"}, 20,
     {185, 66, 44}, 6, {1, 0, 0}, "EXT"},
    {"top face, clear of every opening", "TOP", {{-90, 0.0}, {-40, 10.0}, {40, 0.0}, {-30, -45.0}}, {"BP INTERNAL, +Z"}, 2,
     {70, 51.25, 40}, 0,
     {0, 0, 1}, "+Z"},
    {"front edge", "EDGE", {{20}, {80}, {140}, {170}}, {"XY", "B2 INTERNAL, -Y"}, 3, {112.5, 0, 30}, 0, {1, 0, 0}, "-Y"},
};
// clang-format on

class FeatureMeasureTest : public testing::SimHostTest {};

// Every case runs twice on one shared host: first exact with a tolerance of 1e-6, then with noise
// and form at scale 1 and a tolerance of 0.01. Each case drops what it builds with PO D, so the
// next case starts with no feature left.
TEST_F(FeatureMeasureTest, EveryKindComesOutWithThePartsGeometry) {
    for (bool exact : {true, false}) {
        for (const FeatureCase& c : kCases) {
            SCOPED_TRACE(std::string(c.description) + (exact ? ", exact" : ", with the part's noise and form"));
            // The scales are set in every case because the host carries them over from case to
            // case and from pass to pass.
            if (exact)
                Exact();
            else
                host->SetNoiseScale(1), host->SetFormScale(1);
            const double tolerance = exact ? 1e-6 : 0.01;
            ASSERT_EQ(Run("CB INTERNAL"), 0);
            // A touch without v or w passes them on as nullopt.
            for (const At& at : c.touches) host->Operate(operatorAction::TouchFeature{c.feature, {at.u, at.v, at.w}});
            TakePoints(c.touches.size());
            // The host's judgement of the compensation, on an uncompensated build of the same kind.
            std::vector<std::string> plain = c.build;
            for (std::string& line : plain) {
                // rfind at position 0 is a prefix test.
                if (line.rfind("CM ", 0) == 0) line = "CM OFF";
                if (line.find(", ") != std::string::npos) line = line.substr(0, line.find(','));
            }
            ASSERT_EQ(RunUnit(plain), 0) << host->Trace().back().message;
            // Kept so the CM OFF row can show that CP changed the diameter.
            const double uncompensated = mlb->Actual(reportData::kDiameter);
            // CP answers in S0D: "INT", "EXT" or a direction such as "+Z" or "-Y", as the rows
            // expect.
            ASSERT_EQ(Run("CP"), 0);
            EXPECT_EQ(mlb->S0D(), c.compensation);
            // The host leaves the feature compensated as it judged: as the build compensated in
            // that direction gives it.
            std::array<double, 7> judged{};
            for (int i = 0; i < 4; ++i) judged[size_t(i)] = mlb->s(2 + i, 0);
            for (int i = 0; i < 3; ++i) judged[size_t(4 + i)] = mlb->s(14 + i, 0);
            // False only for a build that contains "CM OFF"; in the table that is the
            // uncompensated bore.
            const bool compensatedBuild =
                std::none_of(c.build.begin(), c.build.end(), [](const std::string& line) { return line == "CM OFF"; });
            // For a compensated build, CP's diameter must already be the nominal size; for the CM
            // OFF build the test only requires that CP changed it.
            if (c.size > 0) {
                if (compensatedBuild)
                    EXPECT_NEAR(judged[3], c.size, tolerance) << "the diameter after CP";
                else
                    EXPECT_NE(judged[3], uncompensated) << "CP compensates";
            }
            // Drops the plain build's feature before the real build.
            ASSERT_EQ(Run("PO D"), 0);

            ASSERT_EQ(RunUnit(c.build), 0) << host->Trace().back().message;
            // The real build must reproduce CP's position, size and axis to 1e-9, so CP
            // compensates just as a build with that CM line would.
            if (compensatedBuild) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(mlb->s(2 + i, 0), judged[size_t(i)], 1e-9) << "row " << 2 + i << " as after CP";
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(mlb->s(14 + i, 0), judged[size_t(4 + i)], 1e-9) << "row " << 14 + i << " as after CP";
            }
            EXPECT_EQ(mlb->S4(), c.code);
            for (int i = 0; i < 3; ++i) {
                // Skips the along-axis coordinate of codes 10 to 15 whose expected axis is a unit
                // coordinate axis. For example, the pin (code 10, axis 0,0,1) has its Z skipped
                // while X and Y are checked.
                if (c.axis.norm() > 0 && c.axis[i] != 0 && c.axis.cwiseAbs().maxCoeff() == 1 &&
                    (c.code >= 10 && c.code <= 15))
                    continue;  // along the axis of a cylinder or cone the position is where the points lie
                // "XYZ"[i] names the coordinate in the failure message.
                EXPECT_NEAR(mlb->s(2 + i, 0), c.position[i], tolerance) << "position "
                                                                        << "XYZ"[i];
            }
            // Plane, edge and countersink rows carry size 0 and get no diameter check.
            if (c.size > 0) {
                EXPECT_NEAR(mlb->Actual(reportData::kDiameter), c.size, tolerance);
            }
            // Ball and cup have a zero axis and get no axis check.
            if (c.axis.norm() > 0) {
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(mlb->s(14 + i, 0), c.axis[i], tolerance) << "axis "
                                                                         << "IJK"[i];
            }
            // Form deviation must be below 1e-6 when exact and below 0.01 with the part's noise
            // and form.
            EXPECT_LT(mlb->s(reportData::kForm, reportColumn::kDeviation), exact ? 1e-6 : 0.01) << "form error";
            ASSERT_EQ(Run("PO D"), 0);
        }
    }
}

// The ellipse is 30 by 18: BD reports the major diameter and, as the radius, half the minor
// diameter, 9. The 18 matches the size in kCases.
TEST_F(FeatureMeasureTest, EllipseAndConeReportTheirSecondSizeAndAngle) {
    Exact();
    Touch("ELLIPSE1", {0, 40, 80, 120, 160, 200, 240, 280, 320}, 5);
    TakePoints(9);
    ASSERT_EQ(RunUnit({"XY", "CM INT", "BD INTERNAL"}), 0);
    EXPECT_NEAR(mlb->Actual(reportData::kMajorDiameter), 30, 1e-6) << "major diameter";
    EXPECT_NEAR(mlb->Actual(reportData::kRadius), 9, 1e-6) << "half the minor diameter";
    EXPECT_NEAR(mlb->Actual(reportData::kAngle), 0, 1e-6) << "the major axis lies along X";

    ASSERT_EQ(Run("CB INTERNAL"), 0);
    // Fifteen touches: heights 2, 6 and 10, five angles each, shifted by ten times the height (at
    // h = 6: 60, 132, 204, 276, 348).
    for (double h : {2.0, 6.0, 10.0})
        for (double a : {0.0, 72.0, 144.0, 216.0, 288.0})
            host->Operate(operatorAction::TouchFeature{"CSINK", {a + h * 10, h}});
    TakePoints(15);
    ASSERT_EQ(RunUnit({"CM INT", "BK INTERNAL"}), 0);
    EXPECT_NEAR(mlb->Actual(reportData::kAngle), 90, 1e-6) << "included angle";
    // The diameter belongs to the height of the reported position: 10 at the base, 2 more per mm up.
    double z = mlb->Actual(reportData::kZ);
    // A 90 degree included angle makes the radius grow 1 per mm of height, so the diameter grows 2
    // per mm: 10 at z 28 and 14 at z 30.
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 10 + 2 * (z - 28), 1e-6);
    // The host still answers a plain query after the two builds.
    ASSERT_EQ(Run("RV -1"), 0);
}

// Sixteen touches at heights 3, 8, 14 and 22, with alternate levels turned by 45 degrees. SC first
// reports a code 12 result of diameter 14; each XC switches between it and a code 10 result of
// diameter 24 with K of 1.
TEST_F(FeatureMeasureTest, StepCylinderGivesBothStepsAndSwitchesBetweenThem) {
    Exact();
    // The lower, narrower step first.
    for (double a : {0.0, 90.0, 180.0, 270.0}) host->Operate(operatorAction::TouchFeature{"STEPBORE", {a, 3.0}});
    for (double a : {0.0, 90.0, 180.0, 270.0}) host->Operate(operatorAction::TouchFeature{"STEPBORE", {a + 45, 8.0}});
    for (double a : {0.0, 90.0, 180.0, 270.0}) host->Operate(operatorAction::TouchFeature{"STEPBORE", {a, 14.0}});
    for (double a : {0.0, 90.0, 180.0, 270.0}) host->Operate(operatorAction::TouchFeature{"STEPBORE", {a + 45, 22.0}});
    TakePoints(16);
    ASSERT_EQ(RunUnit({"CM INT", "SC INTERNAL"}), 0) << host->Trace().back().message;
    EXPECT_EQ(mlb->S4(), 12);
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 14, 1e-6);
    ASSERT_EQ(Run("XC"), 0);
    EXPECT_EQ(mlb->S4(), 10);
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 24, 1e-6);
    EXPECT_NEAR(mlb->Actual(reportData::kK), 1, 1e-9);
    ASSERT_EQ(Run("XC"), 0);
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 14, 1e-6);
    // A rebuild drops both results.
    ASSERT_EQ(RunUnit({"PO D", "PO D", "CM OFF", "SC INTERNAL"}), 0);
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 10, 1e-6);
    // Two more PO D lines drop the rebuild's two results, so a third finds no feature.
    ASSERT_EQ(RunUnit({"PO D", "PO D"}), 0);
    EXPECT_EQ(Run("PO D"), status::kNoFeature) << "nothing left";
}

// Two touches on the top face and one straight down onto the shoulder at z 25. The offsets in the
// OP line bring the shoulder point back up, so the plane reports K 1 and Z 40, the top face's
// height in kCases.
TEST_F(FeatureMeasureTest, OffsetPlaneTakesEachPointBackByItsOffset) {
    Exact();
    host->Operate(operatorAction::TouchFeature{"TOP", {-40, -40.0}});
    host->Operate(operatorAction::TouchFeature{"TOP", {60, 40.0}});
    // Straight down onto the counterbore's shoulder, 15 below the top face.
    host->Operate(operatorAction::TouchAt{{129.5, 95, 25}, {0, 0, 1}});
    TakePoints(3);
    ASSERT_EQ(Run("OP INTERNAL,+z,0,0,-15,+z"), 0) << host->Trace().back().message;
    // 2 is the plane code, as for "BP INTERNAL" in kCases.
    EXPECT_EQ(mlb->S4(), 2);
    EXPECT_NEAR(mlb->Actual(reportData::kI), 0, 1e-9);
    EXPECT_NEAR(mlb->Actual(reportData::kK), 1, 1e-9);
    EXPECT_NEAR(mlb->Actual(reportData::kZ), 40, 1e-6) << "compensated and offset back to the top face";
}

// Noise is off but form is kept, so the fits differ only by the bore's lobes; there are 18
// touches, 20 degrees apart.
TEST_F(FeatureMeasureTest, BestFitCirclesOfALobedBore) {
    // The bore's three-lobed form: the circumscribed circle lies outside the least-squares one,
    // the inscribed inside, the minimum zone between them.
    host->SetNoiseScale(0);
    Touch("BORE1", {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340}, 5);
    TakePoints(18);
    // The part model's form amplitude sets the expected diameters and the deviation.
    double form = host->State().part.Find("BORE1")->Form();
    struct Fit {
        const char* mode;
        double diameter;
    };
    // The order of this array matters: each mode's index is the value CM must report in s8.
    const Fit fits[] = {{"CM INT,LSQ", 20}, {"CM INT,MCC", 20 + form}, {"CM INT,MIC", 20 - form}, {"CM INT,MRS", 20}};
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.mode);
        ASSERT_EQ(RunUnit({"XY", f.mode, "BC INTERNAL"}), 0);
        EXPECT_NEAR(mlb->Actual(reportData::kDiameter), f.diameter, 1e-4);
        EXPECT_NEAR(mlb->s(reportData::kForm, reportColumn::kDeviation), form, 1e-4);
        ASSERT_EQ(Run("CM"), 0);
        // &f - fits is the row index: LSQ 0, MCC 1, MIC 2, MRS 3. This agrees with "CM OFF,MIC"
        // giving 2 in CommandTableTest.
        EXPECT_EQ(mlb->s8(), &f - fits) << "the best fit in force";
        // Drops each fit before the next build.
        ASSERT_EQ(Run("PO D"), 0);
    }
}

}  // namespace
}  // namespace quillmet::sim
