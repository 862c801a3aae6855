// The minimum-zone fits find the circumscribed, inscribed and minimum-separation features of
// lobed round forms, where each has a known answer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/MinimumZone.h"
#include "tests/sim/FitTestSupport.h"

namespace quillmet::sim {
namespace {

using MinimumZone::Criterion;
using testing::Radians;

// A three-lobed form R + A cos(3a): its zone is centred, the circumscribed radius R + A, the
// inscribed R - A, the zone 2A wide.
struct Expectation {
    const char* description;
    Criterion criterion;
    double radius;
};
constexpr double kR = 20, kA = 0.01;
// clang-format off
const Expectation kExpectations[] = {
    {"MCC", Criterion::Circumscribed, kR + kA},
    {"MIC", Criterion::Inscribed, kR - kA},
    {"MRS", Criterion::RadialSeparation, kR},
};
// clang-format on

std::vector<Vec2> Lobed(const Vec2& centre, int count, double phaseDeg) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        double a = 2 * std::numbers::pi * i / count + Radians(phaseDeg);
        double r = kR + kA * std::cos(3 * a);
        points.push_back(centre + r * Vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

TEST(MinimumZoneTest, CircleOfLobedForm) {
    const Vec2 centre(300, -120);
    auto points = Lobed(centre, 36, 0);
    // The least-squares circle of the same points lies between the zone's circles.
    Circle2Fit lsq = LeastSquares::FitCircle2(points);
    EXPECT_NEAR(lsq.radius, kR, kA);
    for (const Expectation& e : kExpectations) {
        SCOPED_TRACE(e.description);
        Circle2Fit fit = MinimumZone::FitCircle2(points, e.criterion);
        EXPECT_NEAR((fit.centre - centre).norm(), 0, 1e-7);
        EXPECT_NEAR(fit.radius, e.radius, 1e-7);
        EXPECT_NEAR(fit.form, 2 * kA, 1e-7);
    }
}

TEST(MinimumZoneTest, CircumscribedCircleOfAnOffCentreCloud) {
    // The smallest circle around three points of an acute triangle passes through all three.
    std::vector<Vec2> points = {{0, 0}, {10, 0}, {4, 7}, {5, 2}, {3, 1}};
    Circle2Fit fit = MinimumZone::FitCircle2(points, Criterion::Circumscribed);
    for (int i : {0, 1, 2}) EXPECT_NEAR((points[size_t(i)] - fit.centre).norm(), fit.radius, 1e-9);
    for (int i : {3, 4}) EXPECT_LT((points[size_t(i)] - fit.centre).norm(), fit.radius);
}

TEST(MinimumZoneTest, SphereAndCylinderOfLobedForm) {
    // Three-lobed sections stacked along an axis, and rings of a lobed sphere.
    Vec3 axis = Vec3(0.2, -0.1, 1).normalized();
    Frame f = Frame::AroundAxis(Vec3(40, 50, 60), axis);
    std::vector<Vec3> cylinder, sphere;
    for (int level = 0; level < 4; ++level)
        for (const Vec2& p : Lobed(Vec2::Zero(), 24, level * 7.0))
            cylinder.push_back(f.ToWorld(Vec3(p.x(), p.y(), level * 10.0)));
    for (int ring = -2; ring <= 2; ++ring) {
        double polar = Radians(90 + ring * 20.0);
        for (const Vec2& p : Lobed(Vec2::Zero(), 24, ring * 5.0)) {
            double r = p.norm();
            Vec2 d = p / r;
            sphere.push_back(f.origin + r * Vec3(std::sin(polar) * d.x(), std::sin(polar) * d.y(), std::cos(polar)));
        }
    }
    for (const Expectation& e : kExpectations) {
        SCOPED_TRACE(e.description);
        CylinderFit c = MinimumZone::FitCylinder(cylinder, {}, e.criterion);
        EXPECT_NEAR(c.radius, e.radius, 1e-6);
        EXPECT_NEAR(c.form, 2 * kA, 1e-6);
        EXPECT_LT(std::atan2(c.axis.cross(axis).norm(), c.axis.dot(axis)), 1e-6);
        SphereFit s = MinimumZone::FitSphere(sphere, e.criterion);
        EXPECT_NEAR(s.radius, e.radius, 1e-6);
        EXPECT_NEAR((s.centre - f.origin).norm(), 0, 1e-6);
    }
}

TEST(MinimumZoneTest, InscribedCircleOfAnOpenArcIsRefused) {
    std::vector<Vec2> arc;
    for (int i = 0; i < 10; ++i) arc.push_back(20 * Vec2(std::cos(Radians(i * 10.0)), std::sin(Radians(i * 10.0))));
    EXPECT_THROW(MinimumZone::FitCircle2(arc, Criterion::Inscribed), FitError);
    // Circumscribed and minimum separation stay finite on the same arc.
    EXPECT_NO_THROW(MinimumZone::FitCircle2(arc, Criterion::RadialSeparation));
}

}  // namespace
}  // namespace quillmet::sim
