// FeatureSamples: measured features for the calculation object's tests: points taken on a known
// shape, the values a feature program copies in from the host's fit, and the shape's surface.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "agent/FeatureCalculation.h"
#include "agent/FeatureType.h"

namespace quillmet::test {

using Vec = Eigen::Vector3d;

struct FeatureSample {
    std::string description;
    int16_t type = 0;
    std::string plane = "XY";
    std::string compensation;  // the probe compensation text the programs settle on
    std::vector<Vec> points;
    // What the feature program copies into the calculation object after the host's fit.
    std::function<void(FeatureCalculation&)> programCopies;
    // Distance of a point from the nominal surface (0 on it).
    std::function<double(const Vec&)> surfaceDistance;
    // True when a probe centre at p would be inside the material.
    std::function<bool(const Vec&)> inMaterial;
};

inline Vec Polar(double radius, double degrees, double z) {
    double a = degrees * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a), z};
}

inline void AddPoints(FeatureCalculation& calc, const std::vector<Vec>& points) {
    for (const Vec& p : points) calc.AddPoint(p.x(), p.y(), p.z());
}

// Settles a measured sample in the calculation object as the engine leaves it before step 6.
inline void Settle(FeatureCalculation& calc, const FeatureSample& sample) {
    calc.NewFeature(sample.type);
    calc.SetActivePlane(sample.plane);
    calc.SetProbeCompType(sample.compensation);
    calc.SetProbeCompState(true);
    AddPoints(calc, sample.points);
    if (sample.programCopies) sample.programCopies(calc);
    calc.ComputeFeatureData();
}

// One measured feature of every type, each on its own place of an imagined part.
std::vector<FeatureSample> MeasuredSamples();
// The sample with that description; throws for an unknown one.
const FeatureSample& SampleNamed(const std::string& description);

}  // namespace quillmet::test
