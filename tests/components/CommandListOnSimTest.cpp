// Generated motion programs played line by line on the simulated host: every feature type of the
// demo part is touched where its nominal says and built with the part's geometry.
#include <gtest/gtest.h>

#include <functional>

#include "components/calc/Calvex.h"
#include "tests/sim/SimHostFixture.h"

namespace quillmet {
namespace {

using sim::Vec3;

// One feature to build on the simulated part: its type, compensation string and point count go to
// the calculation, the nominal setter fills in the data entry fields, and the rest is what the
// host must report afterwards. A false positionAlongAxis skips the Z comparison, a size of 0 skips
// the diameter check and a zero axis skips the axis check; noisyTolerance replaces the 1e-4
// tolerance only in the pass with noise and form error.
struct SimCase {
    const char* description;
    int16_t type;
    const char* compensation;
    int32_t points;
    std::function<void(FeatureCalculation&)> nominal;  // as the data entry page leaves it
    int32_t code;                                      // S4 after the build
    Vec3 position;                                     // s(2..4, 0)
    bool positionAlongAxis;                            // false: a cylinder's or cone's height is not checked
    double size;                                       // s(5, 0); 0 when not checked
    Vec3 axis;                                         // s(14..16, 0); zero when not checked
    double noisyTolerance = 0.01;                      // with the part's noise and form error
};

// Nominal of a full circle in the XY plane: centre, diameter, axis +z and a 360° arc; a case that
// wants less than a full arc calls this first and then overrides the arc length.
void Circle(FeatureCalculation& f, Vec3 centre, double diameter) {
    f.SetFirstPosition(centre.x(), centre.y(), centre.z());
    f.SetDiameter(diameter);
    f.SetDirectionVector(0, 0, 1);
    f.SetArcLength(360);
}

// Nominal of an axial feature from its bottom point (first position) to its top point (third
// position), axis +z; the second diameter is 30 for the countersink, 24 for the counterbore's wide
// step and 0 for plain cylinders.
void Axial(FeatureCalculation& f, Vec3 bottom, Vec3 top, double diameter, double diameter2) {
    f.SetFirstPosition(bottom.x(), bottom.y(), bottom.z());
    f.SetThirdPosition(top.x(), top.y(), top.z());
    f.SetDirectionVector(0, 0, 1);
    f.SetDiameter(diameter);
    f.SetDiameter2(diameter2);
    f.SetArcLength(360);
}

// The demo part (resources/parts/demo-block.json): a 200 × 120 × 40 block, its top face at z 40.
// clang-format off
const SimCase kCases[] = {
    {"bore BORE1", 2, "INT", 6, [](auto& f) { Circle(f, {40, 40, 35}, 20); }, 6, {40, 40, 35}, true, 20, {0, 0, 1}},
    {"boss BOSS1, round it", 2, "EXT", 5, [](auto& f) { Circle(f, {160, 30, 47.5}, 25); }, 4, {160, 30, 47.5}, true, 25,
     {0, 0, 1}},
    {"a quarter of BORE1", 2, "INT", 8,
     [](auto& f) {
         // Circle sets the arc to 360, so the 90° arc has to be set after it; the second position
         // (50, 40, 32) lies on the bore's wall, 10 out from the centre along +x.
         Circle(f, {40, 40, 32}, 20);
         f.SetSecondPosition(50, 40, 32);
         f.SetArcLength(90);
         f.SetOffset2(90);
     },
     // On a quarter of the wall the bore's three-lobed form shows in its size.
     6, {40, 40, 32}, true, 20, {0, 0, 1}, 0.03},
    {"ring face round BORE1", 3, "+z", 6,
     [](auto& f) {
         // A ring between diameters 40 and 24 about BORE1's centre on the top face; no arc length
         // is set for this type.
         f.SetFirstPosition(40, 40, 40);
         f.SetDirectionVector(0, 0, 1);
         f.SetDiameter(40);
         f.SetDiameter2(24);
     },
     2, {40, 40, 40}, true, 0, {0, 0, 1}},
    {"countersink CSINK", 4, "INT", 8, [](auto& f) { Axial(f, {75, 95, 30}, {75, 95, 38}, 14, 30); }, 15, {75, 95, 0}, false, 0,
     {0, 0, 1}},
    {"deep bore CYLBORE", 5, "INT", 8, [](auto& f) { Axial(f, {30, 95, 10}, {30, 95, 35}, 18, 0); }, 12, {30, 95, 0}, false, 18,
     {0, 0, 1}},
    {"pin PIN, round it", 5, "EXT", 6, [](auto& f) { Axial(f, {185, 10, 45}, {185, 10, 60}, 10, 0); }, 10, {185, 10, 0}, false,
     10, {0, 0, 1}},
    {"elliptic pocket ELLIPSE1", 6, "INT", 8,
     [](auto& f) {
         // The 30 given here is what the test later expects as the major diameter; the axis is not
         // checked for this case.
         f.SetFirstPosition(100, 40, 35);
         f.SetDiameter(30);
         f.SetDiameter2(18);
         f.SetOffset(0);
     },
     18, {100, 40, 35}, true, 0, {0, 0, 0}},
    {"front edge EDGE", 7, "-y", 4,
     [](auto& f) {
         // The edge runs from x 20 to x 180 along the front face y 0, so the expected position is
         // its midpoint (100, 0, 30) and the expected axis is +x.
         f.SetFirstPosition(20, 0, 30);
         f.SetThirdPosition(180, 0, 30);
         f.SetSurfaceNormal(0, -1, 0);
     },
     3, {100, 0, 30}, true, 0, {1, 0, 0}},
    {"offset plane: the top face and the counterbore's shoulder", 8, "+z", 3,
     [](auto& f) {
         // Two points on the top face at z 40 and one on the shoulder at z 25, which is the offset
         // of -15; with type 8 and positionAlongAxis false, none of the three position coordinates
         // is compared, only the code and the axis.
         f.SetFirstPosition(60, 10, 40);
         f.SetSecondPosition(80, 20, 40);
         f.SetThirdPosition(129.5, 95, 25);
         f.SetDirectionVector(0, 0, 1);
         f.SetOffset(0);
         f.SetOffset2(-15);
     },
     2, {0, 0, 40}, false, 0, {0, 0, 1}},
    {"top face between the openings", 9, "+z", 4,
     [](auto& f) {
         // The expected point (70, 15, 40) is the middle of the rectangle the three corners span,
         // x 50 to 90 and y 5 to 25, not the mean of the three points.
         f.SetFirstPosition(50, 5, 40);
         f.SetSecondPosition(90, 5, 40);
         f.SetThirdPosition(50, 25, 40);
         f.SetDirectionVector(0, 0, 1);
     },
     2, {70, 15, 40}, true, 0, {0, 0, 1}},
    {"point on the top face", 1, "0,0,npr", 1,
     [](auto& f) {
         f.SetFirstPosition(70, 20, 40);
         f.SetDirectionVector(0, 0, 1);
     },
     1, {70, 20, 40}, true, 0, {0, 0, 0}},
    {"radial point on the right face", 10, "rnpr", 1, [](auto& f) { f.SetFirstPosition(200, 1, 20); }, 1, {200, 1, 20}, true, 0,
     {0, 0, 0}},
    {"ball BALL", 11, "EXT", 6,
     [](auto& f) {
         f.SetFirstPosition(165, 95, 70);
         f.SetDiameter(25.4);
         f.SetDirectionVector(0, 0, 1);
         f.SetOffset(0);
     },
     7, {165, 95, 70}, true, 25.4, {0, 0, 0}},
    {"spherical cup CUP", 11, "INT", 6,
     [](auto& f) {
         f.SetFirstPosition(12, 12, 40);
         f.SetDiameter(16);
         f.SetDirectionVector(0, 0, 1);
         f.SetOffset(-4);
     },
     9, {12, 12, 40}, true, 16, {0, 0, 0}},
    {"counterbore STEPBORE, narrow step first", 12, "INT", 8, [](auto& f) { Axial(f, {120, 95, 20}, {120, 95, 32}, 14, 24); },
     12, {120, 95, 0}, false, 14, {0, 0, 1}},
    {"slot SLOT1", 13, "INT", 4,
     [](auto& f) {
         // The slot's ends are x 75 and 125, so its expected centre is x 100; the direction vector
         // +y is also the axis the test expects.
         f.SetFirstPosition(75, 66, 36);
         f.SetThirdPosition(125, 66, 36);
         f.SetDirectionVector(0, 1, 0);
         f.SetDiameter(10);
     },
     22, {100, 66, 36}, true, 10, {0, 1, 0}},
    {"rib RIB1, over it", 13, "EXT", 4,
     [](auto& f) {
         // The rib runs from y 56 to 76 at x 185, so the expected centre is y 66 and the expected
         // axis is the direction vector +x.
         f.SetFirstPosition(185, 56, 44);
         f.SetThirdPosition(185, 76, 44);
         f.SetDirectionVector(1, 0, 0);
         f.SetDiameter(6);
     },
     20, {185, 66, 44}, true, 6, {1, 0, 0}},
};
// clang-format on

class CommandListOnSim : public sim::testing::SimHostTest {
protected:
    // Generates the case's program and posts every line that is sent, one at a time.
    void Play(const SimCase& c) {
        // A fresh Calvex per case, so nothing from the previous case's program or nominal carries
        // over; the settings come first and the nominal is applied after them, so a nominal setter
        // has the last word on anything it touches.
        Calvex calc;
        calc.NewFeature(c.type);
        calc.SetActivePlane("XY");
        calc.SetAutoMode(true);
        calc.SetProbeCompState(true);
        calc.SetProbeCompType(c.compensation);
        // The program's coordinates are rounded to as many decimals as the host shows for lengths.
        calc.SetLinearResolution(mlb->S6A(CoreData::kLengthDecimals));
        calc.SetClearance(3);  // inside the slot, the machine's 5 would leave no room
        calc.SetAltitude(90);  // a clearance plane over everything on the part
        c.nominal(calc);
        // MakeCommandList is only reached with data the calculation accepts; a zero return is
        // success.
        ASSERT_TRUE(calc.CheckData());
        ASSERT_EQ(calc.MakeCommandList(c.points), 0);
        int32_t touched = 0;
        CommandRecord record;
        // The cursor has to be put back before the first record, or GetNextRecord would start
        // wherever the build left it.
        calc.ResetCommandList();
        while (calc.GetNextRecord(record)) {
            if (!record.IsSent()) continue;
            // On a failing line the message carries the line and the host's last trace entry; the
            // ASSERT only leaves Play, so the caller checks HasFatalFailure.
            ASSERT_EQ(Run(record.text), 0) << record.text << ": " << host->Trace().back().message;
            if (record.flags & recordFlag::kTakesPoint) ++touched;
        }
        // Only sent records flagged as taking a point are counted, and that count must equal the
        // points asked of MakeCommandList.
        EXPECT_EQ(touched, c.points);
    }
};

// Every case is played twice, first on the exact host and then with the part's noise and form
// error switched on before each case.
TEST_F(CommandListOnSim, EveryTypeIsMeasuredWithThePartsGeometry) {
    for (bool exact : {true, false}) {
        for (const SimCase& c : kCases) {
            SCOPED_TRACE(std::string(c.description) + (exact ? ", exact" : ", with the part's noise and form"));
            if (exact) {
                Exact();
            } else {
                host->SetNoiseScale(1);
                host->SetFormScale(1);
            }
            const double tolerance = exact ? 1e-4 : c.noisyTolerance;
            Play(c);
            // Play's fatal failures end only Play; this stops the whole test at the first one,
            // since later checks would read the previous case's results.
            if (HasFatalFailure()) return;
            EXPECT_EQ(mlb->S4(), c.code);
            for (int i = 0; i < 3; ++i) {
                if (!c.positionAlongAxis && i == 2) continue;  // the axis point lies where the host puts it
                if (c.type == 8 && i < 2) continue;            // a plane's point is wherever its points are
                EXPECT_NEAR(mlb->s(2 + i, 0), c.position[i], tolerance) << "position "
                                                                        << "XYZ"[i];
            }
            if (c.size > 0) {
                EXPECT_NEAR(mlb->Actual(reportData::kDiameter), c.size, tolerance) << "size";
            }
            if (c.type == 6) {
                EXPECT_NEAR(mlb->Actual(reportData::kMajorDiameter), 30, tolerance) << "the ellipse's major diameter";
            }
            // The angle gets its own tolerances, 1e-3 exact and 0.1 with noise, independent of the
            // case's tolerance.
            if (c.type == 4) {
                EXPECT_NEAR(mlb->Actual(reportData::kAngle), 90, exact ? 1e-3 : 0.1) << "the countersink's angle";
            }
            // A zero axis means not checked: the ellipse, both points, the ball and the cup.
            if (c.axis.norm() > 0) {
                // An axis has no sense of its own: compare it up to its sign.
                double sign = mlb->Actual(reportData::kI) * c.axis.x() + mlb->Actual(reportData::kJ) * c.axis.y() +
                                          mlb->Actual(reportData::kK) * c.axis.z() <
                                      0
                                  ? -1
                                  : 1;
                // Example: for an expected (0, 0, 1) and a reported K of -1 the dot product is -1,
                // so the sign is -1 and s(16, 0) = -1 compares as 1.
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(sign * mlb->s(14 + i, 0), c.axis[i], tolerance) << "axis "
                                                                                << "IJK"[i];
            }
            // After the build the counterbore reports its narrow step, 14; after the host command
            // XC the reported diameter must be the wide step's 24.
            if (c.type == 12) {
                ASSERT_EQ(Run("XC"), 0);
                EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 24, tolerance) << "the wide step";
            }
        }
    }
}

}  // namespace
}  // namespace quillmet
