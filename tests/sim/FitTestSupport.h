// Point sets on known geometry for the fit tests and benchmarks: evenly spread over the asked part
// of the feature, with normal noise along the surface normal when asked.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "sim/NoiseSource.h"
#include "sim/fit/Frame.h"

namespace quillmet::sim::testing {

inline double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

struct PointSet {
    std::vector<Vec3> points;
    std::vector<Vec3> normals;  // unit, out of the material towards the probe
};

// Around an axis: angle from start over span degrees, heights from 0 to length; radius(z) gives
// the radius at height z, slope its change per unit height (cones).
inline PointSet AroundAxis(const Frame& f, double radiusAt0, double slope, double startDeg, double spanDeg,
                           double length, int count, double noise, uint64_t random, bool internal = false,
                           int levels = 3) {
    NoiseSource rng(random);
    PointSet set;
    bool full = spanDeg >= 360;
    for (int i = 0; i < count; ++i) {
        double t = full ? double(i) / count : (count > 1 ? double(i) / (count - 1) : 0);
        double a = Radians(startDeg + spanDeg * t);
        double z = levels > 1 ? length * double(i % levels) / (levels - 1) : 0;
        double r = radiusAt0 + slope * z;
        Vec3 radial(std::cos(a), std::sin(a), 0);
        // The surface normal of a cone leans along the axis by its slope.
        Vec3 outward = Vec3(radial.x(), radial.y(), -slope).normalized();
        Vec3 n = f.DirectionToWorld(internal ? Vec3(-outward) : outward);
        Vec3 p = f.ToWorld(Vec3(r * radial.x(), r * radial.y(), z)) + f.DirectionToWorld(outward) * rng.Normal(noise);
        set.points.push_back(p);
        set.normals.push_back(n);
    }
    return set;
}

inline PointSet OnSphere(const Vec3& centre, double radius, double fromPolarDeg, double toPolarDeg, int count,
                         double noise, uint64_t random) {
    NoiseSource rng(random);
    PointSet set;
    // A spiral from one polar angle to the other covers the zone evenly.
    for (int i = 0; i < count; ++i) {
        double t = count > 1 ? double(i) / (count - 1) : 0;
        double polar = Radians(fromPolarDeg + (toPolarDeg - fromPolarDeg) * t);
        double azimuth = Radians(137.50776 * i);
        Vec3 n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
        set.points.push_back(centre + n * (radius + rng.Normal(noise)));
        set.normals.push_back(n);
    }
    return set;
}

}  // namespace quillmet::sim::testing
