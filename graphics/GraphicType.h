// GraphicType: the kinds of feature the wizard windows, the part graphic and the data-entry
// diagrams show. They are not the agent's feature type numbers.
#pragma once

#include <cstdint>

namespace quillmet::graphicType {

constexpr int16_t kPoint = 0;
constexpr int16_t kLine = 1;
constexpr int16_t kPlane = 2;
constexpr int16_t kCircle = 3;
constexpr int16_t kEllipse = 4;
constexpr int16_t kCylinder = 5;
constexpr int16_t kSphere = 6;
constexpr int16_t kCone = 7;
constexpr int16_t kWidth = 8;
constexpr int16_t kOffsetPlane = 9;
constexpr int16_t kStepCylinder = 10;
constexpr int16_t kCircularPlane = 11;
constexpr int16_t kRadialPoint = 12;
constexpr int16_t kAutoFeature = 13;

}  // namespace quillmet::graphicType
