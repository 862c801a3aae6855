// FeatureType: the agent's feature type numbers, named once. The wizard's option buttons, the
// calculation object's NewFeature and the agent's FeatureType all use them; the window's graphic
// types and the host's feature codes (agent/HostFeatureCode.h) are other numbers.
#pragma once

#include <cstdint>

namespace quillmet::featureType {

constexpr int16_t kUnknown = 0;  // auto-feature: recognised from the points
constexpr int16_t kPoint = 1;
constexpr int16_t kCircle = 2;
constexpr int16_t kCircularPlane = 3;
constexpr int16_t kCone = 4;
constexpr int16_t kCylinder = 5;
constexpr int16_t kEllipse = 6;
constexpr int16_t kLine = 7;
constexpr int16_t kOffsetPlane = 8;
constexpr int16_t kPlane = 9;
constexpr int16_t kRadialPoint = 10;
constexpr int16_t kSphere = 11;
constexpr int16_t kStepCylinder = 12;
constexpr int16_t kWidth = 13;
constexpr int16_t kCount = 14;  // the size of a table indexed by feature type

}  // namespace quillmet::featureType
