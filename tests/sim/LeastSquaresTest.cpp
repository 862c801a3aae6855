// The least-squares fits recover known geometry from clean and noisy points, full and partial.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "tests/sim/FitTestSupport.h"

namespace quillmet::sim {
namespace {

using testing::AroundAxis;
using testing::OnSphere;
using testing::Radians;

// The angle comes from atan2 of the cross product's length and the dot product's absolute value.
// That makes it scale-free, so the vectors need not be unit. It is also blind to sign and lies in
// [0, π/2]: for (1,0,0) and (-1,0,0) the cross is 0 and |dot| is 1, giving 0.
double AngleBetweenLines(const Vec3& a, const Vec3& b) { return std::atan2(a.cross(b).norm(), std::abs(a.dot(b))); }

// The direction must be unit, or the projection removed from d is scaled wrongly. For example, p =
// (3,4,0), linePoint at the origin and direction (1,0,0) give d = (3,4,0), minus (3,0,0), so the
// distance is 4.
double DistanceFromLine(const Vec3& p, const Vec3& linePoint, const Vec3& direction) {
    Vec3 d = p - linePoint;
    return (d - direction * direction.dot(d)).norm();
}

// One row of geometry: where on the feature the points lie, how many, with how much noise, and
// how close the fit must come (lengths in mm, angles in radians).
struct Case {
    // Used as the SCOPED_TRACE label, so a failing expectation names its row.
    const char* description;
    // In degrees; a span of 360 or more is treated as a closed round (see the ellipse sampling
    // below).
    double startDeg, spanDeg;
    int count;
    // Noise figure handed to the point generators; rows with 0 are exact and get tolerances near
    // rounding.
    double noise;
    // Tolerances: each test scales them (×2, ×3, ×10, ×20, ×50) to suit the fit it checks.
    double length, angle;
    // Seed for the noise; each row has its own, so rows draw different noise.
    uint64_t random;
};

// clang-format off
const Case kRoundCases[] = {
    {"full, clean", 0, 360, 12, 0, 1e-9, 1e-10, 1},
    {"full, noisy", 10, 360, 48, 0.002, 0.003, 2e-4, 2},
    {"half, clean", 20, 180, 9, 0, 1e-9, 1e-10, 3},
    {"quarter, clean", 200, 90, 8, 0, 1e-8, 1e-9, 4},
    {"third, noisy", 45, 120, 40, 0.001, 0.006, 1e-3, 5},
};
// clang-format on

TEST(LeastSquaresTest, CircleInPlaneAndChosenPlane) {
    // A tilted, off-origin axis, so a fit that assumed Z or a centre at the origin would fail.
    Vec3 axis = Vec3(0.1, -0.2, 1).normalized();
    Frame tilted = Frame::AroundAxis(Vec3(120, -40, 35), axis);
    for (const Case& c : kRoundCases) {
        SCOPED_TRACE(c.description);
        auto set = AroundAxis(tilted, 12.5, 0, c.startDeg, c.spanDeg, 0, c.count, c.noise, c.random, false, 1);
        CircleFit fit = LeastSquares::FitCircle(set.points);
        // The fit's centre must coincide with the frame's origin, where the expected radius 12.5
        // is also measured.
        EXPECT_NEAR((fit.centre - tilted.origin).norm(), 0, c.length);
        EXPECT_NEAR(fit.radius, 12.5, c.length);
        // AngleBetweenLines ignores sign, so a normal fitted either way along the axis passes.
        EXPECT_LE(AngleBetweenLines(fit.normal, axis), c.angle * 10);
        // Clean rows must leave almost no form; noisy rows must show a form larger than the row's
        // noise figure.
        if (c.noise == 0)
            EXPECT_LT(fit.form, 1e-9);
        else
            EXPECT_GT(fit.form, c.noise);

        // The same points in the working plane XY: the centre lies at their mean height.
        Frame xy = Frame::OfPlane(Vec3::UnitX(), Vec3::UnitY());
        // The flat frame sits at z = 2 with axis Z, so these points all have z = 2 and the fitted
        // centre must keep that height.
        Frame flat = Frame::AroundAxis(Vec3(-5, 7, 2), Vec3::UnitZ());
        auto flatSet = AroundAxis(flat, 30, 0, c.startDeg, c.spanDeg, 0, c.count, c.noise, c.random, false, 1);
        CircleFit inPlane = LeastSquares::FitCircleInPlane(flatSet.points, xy);
        EXPECT_NEAR((inPlane.centre - flat.origin).norm(), 0, c.length * 3);
        EXPECT_NEAR(inPlane.radius, 30, c.length * 3);
        // Compared exactly: the in-plane fit must take the given plane's normal as it is.
        EXPECT_EQ(inPlane.normal, Vec3::UnitZ());
    }
}

TEST(LeastSquaresTest, CylinderFromEveryStart) {
    Vec3 axis = Vec3(0.3, 0.1, 1).normalized();
    Frame f = Frame::AroundAxis(Vec3(50, 60, -10), axis);
    for (const Case& c : kRoundCases) {
        for (bool withNormals : {true, false}) {
            SCOPED_TRACE(std::string(c.description) + (withNormals ? ", with normals" : ", without normals"));
            // Six more points than the circle rows, so even the quarter row has 14 points for the
            // cylinder's extra unknowns.
            auto set = AroundAxis(f, 8, 0, c.startDeg, c.spanDeg, 30, c.count + 6, c.noise, c.random, true);
            CylinderFit fit = withNormals ? LeastSquares::FitCylinder(set.points, set.normals)
                                          : LeastSquares::FitCylinder(set.points);
            EXPECT_NEAR(fit.radius, 8, c.length * 2);
            EXPECT_LE(AngleBetweenLines(fit.axis, axis), c.angle * 10);
            // fit.point only has to lie on the axis somewhere along it, so it is measured by
            // distance to the true axis line rather than to f.origin.
            EXPECT_LE(DistanceFromLine(fit.point, f.origin, axis), c.length * 3);
        }
    }
}

TEST(LeastSquaresTest, ConeOpensAlongItsAxis) {
    Vec3 axis = Vec3(-0.2, 0.1, 1).normalized();
    Frame f = Frame::AroundAxis(Vec3(10, 20, 30), axis);
    const double half = Radians(30);
    for (const Case& c : kRoundCases) {
        SCOPED_TRACE(c.description);
        // Generated with radius 10 at the frame's origin widening by tan(half) per mm along the
        // axis, the shape the apex formula below assumes.
        auto set = AroundAxis(f, 10, std::tan(half), c.startDeg, c.spanDeg, 12, c.count + 6, c.noise, c.random, false);
        ConeFit fit = LeastSquares::FitCone(set.points, set.normals);
        EXPECT_NEAR(fit.halfAngle, half, c.angle * 20);
        EXPECT_LE(AngleBetweenLines(fit.axis, axis), c.angle * 20);
        // Needed because AngleBetweenLines cannot tell the axis from its reverse.
        EXPECT_GT(fit.axis.dot(axis), 0) << "the axis points towards the opening";
        // The apex is the cone's one fixed point.
        Vec3 apex = f.origin - axis * (10 / std::tan(half));
        // With half = 30°, tan(half) ≈ 0.577, so the apex lies 10 / 0.577 ≈ 17.32 mm back along
        // the axis from f.origin. Its tolerance is loose because apex errors grow as the cone's
        // error is carried that far.
        EXPECT_LE((fit.Apex() - apex).norm(), c.length * 30);
    }
}

TEST(LeastSquaresTest, SphereWholeAndCap) {
    struct SphereCase {
        const char* description;
        // Band of the sphere in degrees, as the descriptions read: 0 to 40 is the 40-degree cap.
        double from, to;
        int count;
        double noise, tolerance;
    };
    // clang-format off
    const SphereCase cases[] = {
        {"whole, clean", 5, 175, 20, 0, 1e-9},
        {"hemisphere, noisy", 0, 90, 60, 0.002, 0.004},
        {"cap of 40 degrees, clean", 0, 40, 15, 0, 1e-8},
        {"four points", 30, 150, 4, 0, 1e-8},
    };
    // clang-format on
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Far from the origin, with one seed for every row; only the band, count and noise change
        // between rows.
        auto set = OnSphere(Vec3(-300, 200, 700), 12.7, c.from, c.to, c.count, c.noise, 9);
        SphereFit fit = LeastSquares::FitSphere(set.points);
        EXPECT_NEAR((fit.centre - Vec3(-300, 200, 700)).norm(), 0, c.tolerance);
        EXPECT_NEAR(fit.radius, 12.7, c.tolerance);
    }
}

TEST(LeastSquaresTest, EllipseInPlane) {
    const Frame xy = Frame::OfPlane(Vec3::UnitX(), Vec3::UnitY());
    for (const Case& c : kRoundCases) {
        SCOPED_TRACE(c.description);
        NoiseSource rng(c.random);
        std::vector<Vec3> points;
        const double a = 20, b = 12, angle = Radians(30);
        // Raises any row below six points to six; none of the current rows is that small.
        int count = std::max(c.count, 6);
        for (int i = 0; i < count; ++i) {
            double t =
                Radians(c.startDeg + c.spanDeg * (c.spanDeg >= 360 ? double(i) / count : double(i) / (count - 1)));
            Vec2 local(a * std::cos(t), b * std::sin(t));
            // The gradient of x²/a² + y²/b² at parameter t, normalized, so the noise pushes each
            // point across the curve rather than along it.
            Vec2 normal = Vec2(std::cos(t) / a, std::sin(t) / b).normalized();
            local += normal * rng.Normal(c.noise);
            // Rotates the ellipse by 30°; the points are then moved to centre (5, −3) in the plane
            // z = 8.
            Vec2 world(std::cos(angle) * local.x() - std::sin(angle) * local.y(),
                       std::sin(angle) * local.x() + std::cos(angle) * local.y());
            points.emplace_back(world.x() + 5, world.y() - 3, 8);
        }
        EllipseFit fit = LeastSquares::FitEllipseInPlane(points, xy);
        EXPECT_NEAR((fit.centre - Vec3(5, -3, 8)).norm(), 0, c.length * 5);
        EXPECT_NEAR(fit.major, a, c.length * 5);
        EXPECT_NEAR(fit.minor, b, c.length * 5);
        // Sign-blind comparison, so a major direction fitted either way passes.
        EXPECT_LE(AngleBetweenLines(fit.majorDirection, Vec3(std::cos(angle), std::sin(angle), 0)), c.angle * 50);
    }
}

TEST(LeastSquaresTest, PlaneLineAndWidth) {
    NoiseSource rng(11);
    Vec3 normal = Vec3(0.05, -0.1, 1).normalized();
    Frame f = Frame::AroundAxis(Vec3(100, 50, 25), normal);
    std::vector<Vec3> plane, line3, slot;
    std::vector<Vec3> slotNormals;
    for (int i = 0; i < 25; ++i) {
        // A 5 × 5 grid, u from 0 to 40 in steps of 10 and v from 0 to 32 in steps of 8; for
        // example, i = 7 gives u = 20, v = 8.
        double u = (i % 5) * 10.0, v = (i / 5) * 8.0;
        plane.push_back(f.ToWorld(Vec3(u, v, rng.Normal(0.001))));
    }
    // Exact points along u, hence the 1e-12 direction tolerance below.
    for (int i = 0; i < 10; ++i) line3.push_back(f.ToWorld(Vec3(i * 5.0, 0, 0)));
    // A slot 10 wide across u: faces at u = -5 and u = +5, normals pointing into the slot.
    for (int i = 0; i < 8; ++i) {
        bool left = i % 2 == 0;
        // Even i lie on the face at u = −5, odd i on u = +5. The depth w cycles through 0, −2, −4,
        // so each face is sampled over an area and not just along a line.
        slot.push_back(f.ToWorld(Vec3(left ? -5 : 5, i * 3.0, -(i % 3) * 2.0)));
        slotNormals.push_back(f.DirectionToWorld(Vec3(left ? 1 : -1, 0, 0)));
    }
    PlaneFit p = LeastSquares::FitPlane(plane);
    EXPECT_LE(AngleBetweenLines(p.normal, normal), 2e-4);
    // The fitted point need not be the frame's origin; only its offset along the true normal is
    // checked.
    EXPECT_NEAR(normal.dot(p.point - f.origin), 0, 0.001);
    EXPECT_GT(p.normal.z(), 0) << "oriented with its largest component positive";

    LineFit l = LeastSquares::FitLine(line3);
    EXPECT_LE(AngleBetweenLines(l.direction, f.u), 1e-12);
    EXPECT_GT(l.direction.dot(f.u), 0) << "from the first point towards the last";
    EXPECT_LT(l.form, 1e-9);

    for (bool withNormals : {true, false}) {
        SCOPED_TRACE(withNormals ? "slot with normals" : "slot without normals");
        WidthFit w = withNormals ? LeastSquares::FitWidth(slot, slotNormals) : LeastSquares::FitWidth(slot);
        // The slot points are exact, so the width must be 10 to rounding with and without probe
        // vectors.
        EXPECT_NEAR(w.width, 10, 1e-9);
        EXPECT_LE(AngleBetweenLines(w.normal, f.u), 1e-9);
        EXPECT_GT(w.normal.dot(f.u), 0) << "from the first point's face towards the other";
        // The fitted point lies on the mid-plane u = 0, halfway between the faces at −5 and +5.
        EXPECT_NEAR(f.u.dot(w.point - f.origin), 0, 1e-9);
    }

    // The fewest points: two on one face and one on the other, whose probe vectors give the
    // direction across that the points alone leave open.
    const std::vector<Vec3> fewest = {slot[0], slot[2], slot[1]};
    // slot[0] and slot[2] are even indices on the u = −5 face and slot[1] is on the other, so the
    // first point's face has two points.
    const std::vector<Vec3> fewestNormals = {slotNormals[0], slotNormals[2], slotNormals[1]};
    WidthFit w3 = LeastSquares::FitWidth(fewest, fewestNormals);
    EXPECT_NEAR(w3.width, 10, 1e-9);
    EXPECT_LE(AngleBetweenLines(w3.normal, f.u), 1e-9);

    // The same slot seen in its plane (u, v): two lines.
    Frame plane2 = Frame::OfPlane(f.u, f.v);
    // The points carry depths w of 0, −2 and −4, but are fitted as seen in the (u, v) plane, so
    // the result must still be the exact width.
    WidthFit w2 = LeastSquares::FitWidthInPlane(slot, slotNormals, plane2);
    EXPECT_NEAR(w2.width, 10, 1e-9);
    EXPECT_LE(AngleBetweenLines(w2.normal, f.u), 1e-9);
}

TEST(LeastSquaresTest, StepCylinderSeparatesItsSteps) {
    Vec3 axis = Vec3(0, 0.1, 1).normalized();
    Frame f = Frame::AroundAxis(Vec3(0, 0, 0), axis);
    for (double noise : {0.0, 0.001}) {
        SCOPED_TRACE(noise == 0 ? "clean" : "noisy");
        auto big = AroundAxis(f, 10, 0, 0, 360, 10, 12, noise, 21, true);
        // A second frame 15 mm further along the same axis holds the smaller step.
        Frame below = Frame::AroundAxis(f.ToWorld(Vec3(0, 0, 15)), axis);
        auto small = AroundAxis(below, 6, 0, 15, 360, 10, 12, noise, 22, true);
        // The small step's points go first, so the fit must report it as fit.first.
        std::vector<Vec3> points = small.points, normals = small.normals;
        points.insert(points.end(), big.points.begin(), big.points.end());
        normals.insert(normals.end(), big.normals.begin(), big.normals.end());
        StepCylinderFit fit = LeastSquares::FitStepCylinder(points, normals);
        // The noise value doubles as a flag: 0.0 picks the rounding tolerance.
        double tolerance = noise ? 0.003 : 1e-9;
        EXPECT_NEAR(fit.first.radius, 6, tolerance) << "the first point's step comes first";
        EXPECT_NEAR(fit.second.radius, 10, tolerance);
        EXPECT_LE(AngleBetweenLines(fit.first.axis, axis), noise ? 1e-3 : 1e-10);
    }
    // The fewest points: three on each step.
    auto big = AroundAxis(f, 10, 0, 0, 360, 10, 3, 0, 23, true);
    // Three points on each step, with normals, the fewest the step-cylinder fit is tested to
    // accept.
    auto small = AroundAxis(Frame::AroundAxis(f.ToWorld(Vec3(0, 0, 15)), axis), 6, 0, 15, 360, 10, 3, 0, 24, true);
    std::vector<Vec3> points = small.points, normals = small.normals;
    points.insert(points.end(), big.points.begin(), big.points.end());
    normals.insert(normals.end(), big.normals.begin(), big.normals.end());
    StepCylinderFit fit = LeastSquares::FitStepCylinder(points, normals);
    EXPECT_NEAR(fit.first.radius, 6, 1e-7) << "three points a step";
    EXPECT_NEAR(fit.second.radius, 10, 1e-7) << "three points a step";
}

TEST(LeastSquaresTest, RefusesTooFewAndDegeneratePoints) {
    struct Refusal {
        const char* description;
        std::function<void()> fit;
        FitError::Reason reason;
    };
    // Six points on the line x = y in the plane z = 0.
    std::vector<Vec3> collinear = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}};
    std::vector<Vec3> coplanar = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // Six copies of one point, so every direction and spread is zero.
    std::vector<Vec3> same(6, Vec3(1, 2, 3));
    // clang-format off
    const Refusal refusals[] = {
        {"circle of two points", [&] { LeastSquares::FitCircle(std::span(collinear).first(2)); }, FitError::Reason::TooFewPoints},
        {"sphere of three points", [&] { LeastSquares::FitSphere(std::span(collinear).first(3)); }, FitError::Reason::TooFewPoints},
        {"cone of five points", [&] { LeastSquares::FitCone(std::span(collinear).first(5)); }, FitError::Reason::TooFewPoints},
        {"plane of collinear points", [&] { LeastSquares::FitPlane(collinear); }, FitError::Reason::Degenerate},
        {"circle of collinear points", [&] { LeastSquares::FitCircleInPlane(collinear, Frame{}); }, FitError::Reason::Degenerate},
        {"sphere of coplanar points", [&] { LeastSquares::FitSphere(coplanar); }, FitError::Reason::Degenerate},
        {"line of one point repeated", [&] { LeastSquares::FitLine(same); }, FitError::Reason::Degenerate},
        {"cylinder of one point repeated", [&] { LeastSquares::FitCylinder(same); }, FitError::Reason::Degenerate},
        {"width of collinear points", [&] { LeastSquares::FitWidth(collinear); }, FitError::Reason::Degenerate},
        {"width of three points without probe vectors", [&] { LeastSquares::FitWidth(std::span(coplanar).first(3)); },
         FitError::Reason::TooFewPoints},
        {"step cylinder of five points", [&] { LeastSquares::FitStepCylinder(std::span(collinear).first(5), {}); },
         FitError::Reason::TooFewPoints},
    };
    // clang-format on
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.description);
        try {
            // Any return counts as a failure; an exception other than FitError escapes the catch
            // and fails the test through gtest.
            r.fit();
            ADD_FAILURE() << "fitted";
        } catch (const FitError& e) {
            // Checks the refusal's reason, not just that it refused; e.what() is printed when the
            // reasons differ.
            EXPECT_EQ(e.WhyNot(), r.reason) << e.what();
        }
    }
}

}  // namespace
}  // namespace quillmet::sim
