// Shapes: the geometric features the host fits, as plain values, with the quality of their fit.
#pragma once

#include <cmath>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace quillmet::sim {

using Vec2 = Eigen::Vector2d;
using Vec3 = Eigen::Vector3d;

// How well the points follow the fitted feature. form is the width of the zone holding every
// point's orthogonal deviation (peak to valley; for a 3-D line twice the largest distance); rms
// the root mean square of the deviations.
struct FitQuality {
    double form = 0;
    double rms = 0;
};

struct Line2Fit : FitQuality {
    Vec2 point = Vec2::Zero();  // the points' centroid, on the line
    Vec2 direction = Vec2::UnitX();
};

struct LineFit : FitQuality {
    Vec3 point = Vec3::Zero();       // the points' centroid, on the line
    Vec3 direction = Vec3::UnitX();  // from the first point towards the last
};

struct PlaneFit : FitQuality {
    Vec3 point = Vec3::Zero();  // the centroid projected onto the plane
    Vec3 normal = Vec3::UnitZ();
};

struct Circle2Fit : FitQuality {
    Vec2 centre = Vec2::Zero();
    double radius = 0;
};

struct CircleFit : FitQuality {
    Vec3 centre = Vec3::Zero();
    Vec3 normal = Vec3::UnitZ();  // the circle's plane
    double radius = 0;
};

struct SphereFit : FitQuality {
    Vec3 centre = Vec3::Zero();
    double radius = 0;
};

struct CylinderFit : FitQuality {
    Vec3 point = Vec3::Zero();  // on the axis, level with the points' centroid
    Vec3 axis = Vec3::UnitZ();
    double radius = 0;
};

// A cone opening along its axis: the radius grows by tan(halfAngle) per unit along the axis.
struct ConeFit : FitQuality {
    Vec3 point = Vec3::Zero();  // on the axis, level with the points' centroid
    Vec3 axis = Vec3::UnitZ();
    double radius = 0;     // at point
    double halfAngle = 0;  // radians, positive
    Vec3 Apex() const { return point - axis * (radius / std::tan(halfAngle)); }
};

struct Ellipse2Fit : FitQuality {
    Vec2 centre = Vec2::Zero();
    double major = 0;  // half axes, major >= minor
    double minor = 0;
    double angle = 0;  // of the major axis from the first plane axis, radians in (-pi/2, pi/2]
};

struct EllipseFit : FitQuality {
    Vec3 centre = Vec3::Zero();
    Vec3 normal = Vec3::UnitZ();
    Vec3 majorDirection = Vec3::UnitX();
    double major = 0;
    double minor = 0;
};

// Two parallel faces (planes, or lines within a plane): a slot or a rib.
struct WidthFit : FitQuality {
    Vec3 point = Vec3::Zero();    // on the middle plane
    Vec3 normal = Vec3::UnitX();  // across the width, from the first face towards the second
    double width = 0;
    bool firstGroupHasFirstPoint = true;
};

// Two coaxial cylinders of different diameters.
struct StepCylinderFit : FitQuality {
    CylinderFit first;  // the step holding the first point
    CylinderFit second;
};

}  // namespace quillmet::sim
