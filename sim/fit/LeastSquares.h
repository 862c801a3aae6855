// LeastSquares: geometric (orthogonal distance) least-squares fits of the host's features, each
// started from an algebraic or closed-form estimate and refined by Levenberg-Marquardt.
#pragma once

#include <span>

#include "sim/fit/Frame.h"
#include "sim/fit/Shapes.h"

namespace quillmet::sim::LeastSquares {

// Every fit raises FitError: TooFewPoints below the feature's minimum, Degenerate when the points
// do not define it (collinear points for a circle, a fit that will not converge). Normals, where
// taken, are the probe vectors of the points (unit, from the surface towards the probe, or zero
// when unknown); they help to find an axis and to tell the two faces of a width apart.

Line2Fit FitLine2(std::span<const Vec2> points);      // 2 points
LineFit FitLine(std::span<const Vec3> points);        // 2 points
PlaneFit FitPlane(std::span<const Vec3> points);      // 3 points
Circle2Fit FitCircle2(std::span<const Vec2> points);  // 3 points
// A circle in the given plane (u, v its axes, w its normal): the points are projected into it
// and the centre lies at their mean height above it.
CircleFit FitCircleInPlane(std::span<const Vec3> points, const Frame& plane);
// A circle in the plane that fits the points best.
CircleFit FitCircle(std::span<const Vec3> points);
SphereFit FitSphere(std::span<const Vec3> points);                                          // 4 points
CylinderFit FitCylinder(std::span<const Vec3> points, std::span<const Vec3> normals = {});  // 5 points
ConeFit FitCone(std::span<const Vec3> points, std::span<const Vec3> normals = {});          // 6 points
Ellipse2Fit FitEllipse2(std::span<const Vec2> points);                                      // 5 points
EllipseFit FitEllipseInPlane(std::span<const Vec3> points, const Frame& plane);
EllipseFit FitEllipse(std::span<const Vec3> points);
// Two parallel planes (4 points, at least one on each face).
WidthFit FitWidth(std::span<const Vec3> points, std::span<const Vec3> normals = {});
// Two parallel lines in the given plane (3 points).
WidthFit FitWidthInPlane(std::span<const Vec3> points, std::span<const Vec3> normals, const Frame& plane);
// Two coaxial cylinders (8 points, at least 4 on each).
StepCylinderFit FitStepCylinder(std::span<const Vec3> points, std::span<const Vec3> normals = {});

// Orthogonal deviations of points from fitted features (positive outside, away from the axis or
// along the normal), for form errors and plots.
double DeviationFromCircle(const Vec3& p, const CircleFit& circle);
double DeviationFromSphere(const Vec3& p, const SphereFit& sphere);
double DeviationFromCylinder(const Vec3& p, const CylinderFit& cylinder);
double DeviationFromCone(const Vec3& p, const ConeFit& cone);
double DeviationFromEllipse(const Vec3& p, const EllipseFit& ellipse);
// The closest point of an ellipse with half axes a >= b, centred at the origin along x and y.
Vec2 ClosestOnEllipse(const Vec2& q, double a, double b);

}  // namespace quillmet::sim::LeastSquares
