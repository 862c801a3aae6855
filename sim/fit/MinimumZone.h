// MinimumZone: the Chebyshev fits of round features: minimum circumscribed (MCC), maximum
// inscribed (MIC) and minimum radial separation (MRS) circles, spheres and cylinders.
#pragma once

#include <span>

#include "sim/fit/Frame.h"
#include "sim/fit/Shapes.h"

namespace quillmet::sim::MinimumZone {

enum class Criterion {
    Circumscribed,     // the smallest feature holding every point
    Inscribed,         // the largest feature holding no point
    RadialSeparation,  // the thinnest zone between two concentric features; radius in its middle
};

// Each starts from the least-squares fit and raises FitError like it; an inscribed feature that
// the points do not enclose (a partial arc) is Degenerate. form is the zone's radial width.
Circle2Fit FitCircle2(std::span<const Vec2> points, Criterion criterion);
CircleFit FitCircleInPlane(std::span<const Vec3> points, const Frame& plane, Criterion criterion);
CircleFit FitCircle(std::span<const Vec3> points, Criterion criterion);
SphereFit FitSphere(std::span<const Vec3> points, Criterion criterion);
CylinderFit FitCylinder(std::span<const Vec3> points, std::span<const Vec3> normals, Criterion criterion);

}  // namespace quillmet::sim::MinimumZone
