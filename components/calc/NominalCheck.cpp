// NominalCheck: the per-type sanity rules of a nominal feature.
#include "components/calc/NominalCheck.h"

#include <cmath>

#include "agent/FeatureType.h"
#include "components/calc/FeatureGeometry.h"
#include "components/calc/MotionProgram.h"

namespace quillmet {
namespace {

namespace fg = featureGeometry;
using fg::Vec;

// Lengths, diameters, distances and cross-product magnitudes at or under this are treated as zero
// by Positive and Distinct.
constexpr double kSmallest = 1e-6;  // below this a length counts as none

// Any NaN or infinite coordinate, length, diameter, offset, arc or distance makes the whole
// nominal incomplete, so the type checks below only ever see finite numbers.
bool Finite(const FeatureData& d) {
    for (double value :
         {d.firstPosition.x,   d.firstPosition.y,   d.firstPosition.z, d.secondPosition.x, d.secondPosition.y,
          d.secondPosition.z,  d.thirdPosition.x,   d.thirdPosition.y, d.thirdPosition.z,  d.directionVector.x,
          d.directionVector.y, d.directionVector.z, d.surfaceNormal.x, d.surfaceNormal.y,  d.surfaceNormal.z,
          d.axisLength,        d.diameter,          d.diameter2,       d.offset,           d.offset2,
          d.arcLength,         d.altitude,          d.distTouch,       d.distSlice}) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// Strictly above kSmallest, so zero, negatives, NaN and values like 1e-7 all fail.
bool Positive(double value) { return value > kSmallest; }

// Two positions count as distinct only when the distance between them is above kSmallest.
bool Distinct(const FeatureVector& a, const FeatureVector& b) { return Positive((fg::ToVec(a) - fg::ToVec(b)).norm()); }

// An arc of 0 (not given) or 360 is the full circle; a partial one must be wide enough to hold
// points apart and must say where it starts.
bool ArcFits(const FeatureData& d, const Vec& centre, const Vec& axis) {
    // Both the arc and its start angle (offset2) must lie in 0 to 360 degrees, whatever the arc
    // turns out to be.
    if (d.arcLength < 0 || d.arcLength > 360 || d.offset2 < 0 || d.offset2 > 360) return false;
    if (d.arcLength == 0 || d.arcLength == 360) return true;
    // A partial arc under 5 degrees is refused; for example 4.9 fails while 5 passes.
    if (d.arcLength < 5) return false;
    Vec start = fg::ToVec(d.secondPosition) - centre;
    // The start vector is projected onto the plane across the axis; for a unit axis (0,0,1) and
    // start (3,0,2) this leaves (3,0,0), length 3, so it passes.
    start -= start.dot(axis) * axis;
    return Positive(start.norm());
}

}  // namespace

// Checks run from general to per type: finite values, a known minimum point count, the clear
// direction, then the type's own geometry; an unlisted type fails.
bool NominalComplete(const MotionSettings& s) {
    const FeatureData& d = s.data;
    // A type whose MinimumPoints is 0 is rejected outright.
    if (!Finite(d) || MinimumPoints(s.type) == 0) return false;
    // pointsNeeded of 0 or less falls back to the type's minimum; with a minimum of 3,
    // pointsNeeded 0 passes and pointsNeeded 2 fails.
    int32_t points = d.pointsNeeded > 0 ? d.pointsNeeded : MinimumPoints(s.type);
    if (points < MinimumPoints(s.type)) return false;
    // The clear direction may only be 0, 1 or -1.
    if (d.clearDirection != 0 && std::abs(d.clearDirection) != 1) return false;
    Vec planeNormal = fg::PlaneNormal(d.activePlane);
    Vec direction = fg::ToVec(d.directionVector);
    switch (s.type) {
        case featureType::kPoint: return fg::IsUnit(direction);
        case featureType::kRadialPoint: {
            Vec p = fg::ToVec(d.firstPosition);
            // The first position, with its component along the active plane's normal removed, must
            // be off that normal's line through the origin, so it has a radius to measure.
            return Positive((p - p.dot(planeNormal) * planeNormal).norm());
        }
        case featureType::kCircle: {
            // An unusable direction vector falls back to the active plane's normal as the circle's
            // axis.
            Vec axis = fg::Normalized(direction).value_or(planeNormal);
            return Positive(d.diameter) && ArcFits(d, fg::ToVec(d.firstPosition), axis);
        }
        case featureType::kCircularPlane:
            // The second diameter must lie between 0 and the first; diameters 20 and 10 pass, 10
            // and 20 fail.
            return fg::IsUnit(direction) && Positive(d.diameter) && d.diameter2 >= 0 && d.diameter2 <= d.diameter;
        case featureType::kCone:
        case featureType::kCylinder:
        case featureType::kStepCylinder: {
            // Distinct end positions here also keep the later normalization of their difference
            // from dividing by a near-zero length.
            if (!Distinct(d.firstPosition, d.thirdPosition) || !Positive(d.diameter)) return false;
            // Cone and step cylinder need a positive second diameter; a plain cylinder does not.
            if (s.type != featureType::kCylinder && !Positive(d.diameter2)) return false;
            // A cone needs two diameters, else it is a cylinder and has no angle.
            if (s.type == featureType::kCone && !Positive(std::abs(d.diameter - d.diameter2))) return false;
            // A step cylinder skips the arc check.
            if (s.type == featureType::kStepCylinder) return true;
            Vec axis = (fg::ToVec(d.thirdPosition) - fg::ToVec(d.firstPosition)).normalized();
            return ArcFits(d, fg::ToVec(d.firstPosition), axis);
        }
        // The second diameter must be positive and no larger than the first.
        case featureType::kEllipse: return Positive(d.diameter2) && d.diameter >= d.diameter2;
        case featureType::kLine: {
            // The line needs two distinct ends and a unit surface normal before the angle test.
            if (!Distinct(d.firstPosition, d.thirdPosition) || !fg::IsUnit(fg::ToVec(d.surfaceNormal))) return false;
            Vec along = (fg::ToVec(d.thirdPosition) - fg::ToVec(d.firstPosition)).normalized();
            // The probe must come at the line from the side, not along it.
            return std::abs(along.dot(fg::ToVec(d.surfaceNormal).normalized())) < 0.99;
        }
        case featureType::kOffsetPlane:
            // Only pairwise distinctness is checked here, so three points on one line still pass.
            return fg::IsUnit(direction) && Distinct(d.firstPosition, d.secondPosition) &&
                   Distinct(d.firstPosition, d.thirdPosition) && Distinct(d.secondPosition, d.thirdPosition);
        case featureType::kPlane: {
            Vec first = fg::ToVec(d.firstPosition);
            // The cross product's length is twice the triangle's area, so it is near zero when the
            // three points lie on one line or two coincide.
            Vec area = (fg::ToVec(d.secondPosition) - first).cross(fg::ToVec(d.thirdPosition) - first);
            return fg::IsUnit(direction) && Positive(area.norm());
        }
        case featureType::kSphere:
            // The offset must stay strictly inside the radius; with diameter 20, an offset of 9.9
            // passes and 10 fails.
            return Positive(d.diameter) && fg::IsUnit(direction) && std::abs(d.offset) < d.diameter / 2;
        case featureType::kWidth:
            return Positive(d.diameter) && fg::IsUnit(direction) && Distinct(d.firstPosition, d.thirdPosition);
        default: return false;
    }
}

}  // namespace quillmet
