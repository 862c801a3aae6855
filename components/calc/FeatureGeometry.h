// FeatureGeometry: the vector arithmetic and small fits the calculation object and the plots share:
// working planes, plane bases, compensation texts as directions, and least-squares fits that
// complete a nominal when the host did not copy one in.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "agent/FeatureCalculation.h"

namespace quillmet::featureGeometry {

using Vec = Eigen::Vector3d;

inline Vec ToVec(const FeatureVector& v) { return {v.x, v.y, v.z}; }
inline FeatureVector ToFeatureVector(const Vec& v) { return {v.x(), v.y(), v.z()}; }

// The normal of a working plane: XY +Z, YZ +X, ZX +Y; +Z for any other text (the host's choice).
Vec PlaneNormal(std::string_view plane);

// True when the vector's length is 1 within the precision the data entry page shows.
bool IsUnit(const Vec& v);
// The unit vector, or nullopt for a (nearly) zero vector.
std::optional<Vec> Normalized(const Vec& v);

// Two unit axes u, v perpendicular to the unit axis with u × v = axis. u is the part axis that
// follows the axis's dominant one (X for a Z axis, Y for X, Z for Y), made perpendicular, so that
// the working planes get their usual axes (XY: X and Y; YZ: Y and Z; ZX: Z and X).
void PlaneBasis(const Vec& axis, Vec& u, Vec& v);

// The angle in degrees of the direction w around the axis, measured from u towards v.
double AngleAround(const Vec& w, const Vec& u, const Vec& v);
// The unit direction at the angle (degrees) from u towards v.
Vec DirectionAt(double degrees, const Vec& u, const Vec& v);

// The direction a compensation text names: "+x" … "-z" and the point forms "npr,0,0" (+X),
// "pr,0,0" (-X) … "0,0,pr" (-Z), any case. Nothing for "int", "ext", "off" and the like.
std::optional<Vec> CompensationAxis(std::string_view text);
// Round features: true for "INT" and "RPR", false for "EXT" and "RNPR", nothing otherwise.
std::optional<bool> CompensationInternal(std::string_view text);

struct PlaneFit {
    Vec point;
    Vec normal;
};
// Least squares through the centroid; nothing for fewer than 3 points or collinear points.
std::optional<PlaneFit> FitPlane(std::span<const Vec> points);

struct LineFit {
    Vec point;
    Vec direction;
};
// Least squares line; nothing for fewer than 2 points or all points at one place.
std::optional<LineFit> FitLine(std::span<const Vec> points);

struct CircleFit {
    Vec centre;  // in the plane of the points' mean height along the axis
    double radius = 0;
};
// Circle of the points projected along the unit axis (algebraic fit refined geometrically).
std::optional<CircleFit> FitCircle(std::span<const Vec> points, const Vec& axis);

struct SphereFit {
    Vec centre;
    double radius = 0;
};
std::optional<SphereFit> FitSphere(std::span<const Vec> points);

}  // namespace quillmet::featureGeometry
