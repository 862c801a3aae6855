// MeasuredFeature: a feature the host built (or a point it recalled), with the values of its
// report rows, as it sits on the host's feature stack.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/fit/Shapes.h"

namespace quillmet::sim {

// Rows of the host's report table (the data indices of the report).
namespace row {
constexpr int kPolarRadius = 0, kPolarAngle = 1, kX = 2, kY = 3, kZ = 4, kDiameter = 5, kRadius = 6, kAngle = 7,
              kDistance = 8, kPosition = 9, kPerpendicularity = 10, kParallelism = 11, kRunout = 12, kForm = 13,
              kI = 14, kJ = 15, kK = 16, kMajor = 17;
constexpr int kCount = 18;
// Rows the operator tolerates without an actual or nominal: their value is a deviation.
inline bool ToleranceOnly(int d) {
    return d == kPosition || d == kForm || d == kParallelism || d == kPerpendicularity || d == kRunout;
}
// Rows holding angles (degrees); all others hold lengths.
inline bool Angular(int d) { return d == kPolarAngle || d == kAngle; }
}  // namespace row

struct MeasuredFeature {
    enum class Shape { Point, Line, Plane, Circle, Ellipse, Sphere, Cylinder, Cone, Width };

    Shape shape = Shape::Point;
    int32_t code = 1;  // host feature code (S4)
    std::string name;  // given by "SF"
    // Actual values by row, in millimetres and degrees.
    std::array<double, row::kCount> values{};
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
