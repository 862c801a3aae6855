// MeasuredFeature: a feature the host built (or a point it recalled), with the values of its
// report rows, as it sits on the host's feature stack.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "agent/HostFeatureCode.h"
#include "agent/ReportNames.h"
#include "sim/fit/Shapes.h"

namespace quillmet::sim {

// The sim's rules for the rows of the result table (agent/ReportNames.h).
namespace row {
// Rows the operator tolerates without an actual or nominal: their value is a deviation.
inline bool ToleranceOnly(int d) {
    return d == reportData::kPosition || d == reportData::kForm || d == reportData::kParallelism ||
           d == reportData::kPerpendicularity || d == reportData::kRunout;
}
// Rows holding angles (degrees); all others hold lengths.
inline bool Angular(int d) { return d == reportData::kPolarAngle || d == reportData::kAngle; }
}  // namespace row

struct MeasuredFeature {
    enum class Shape { Point, Line, Plane, Circle, Ellipse, Sphere, Cylinder, Cone, Width };

    Shape shape = Shape::Point;
    int32_t code = hostCode::kPoint;  // host feature code (S4)
    std::string name;                 // given by "SF"
    // Actual values by row, in millimetres and degrees.
    std::array<double, reportData::kCount> values{};
    // Geometry for the compensation decision.
    Vec3 position = Vec3::Zero();
    Vec3 direction = Vec3::UnitZ();  // axis, normal or line direction
    Vec3 widthNormal = Vec3::UnitX();
    double rms = 0;             // of the fit's deviations (EN)
    std::vector<Vec3> points;   // probe centres it was built from
    std::vector<Vec3> vectors;  // their probe vectors
    bool stepPair = false;      // one of the two results of a step cylinder ("XC")
    // The same build from the same points, compensated in a direction "CP" found ("INT", "+Y", …);
    // empty for what "CP" leaves as it is (points, which it moves, and the step cylinder's pair).
    std::function<MeasuredFeature(const std::string& direction)> compensatedAs;
};

}  // namespace quillmet::sim
