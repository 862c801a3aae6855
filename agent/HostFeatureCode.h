// HostFeatureCode: the host's feature codes, the measured feature's type as MLB.S4 reports it and as
// "ST" declares it, named once. They are not the agent's feature type numbers.
#pragma once

#include <cstdint>

namespace quillmet::hostCode {

constexpr int32_t kPoint = 1;
constexpr int32_t kPlane = 2;
constexpr int32_t kLine = 3;
// Round and sized features come in threes from their first code: external, either side, internal.
constexpr int32_t kEitherSide = 1;  // added to a first code
constexpr int32_t kInternal = 2;    // added to a first code
constexpr int32_t kCircleFirst = 4;
constexpr int32_t kCircleLast = 6;
constexpr int32_t kSphereFirst = 7;
constexpr int32_t kSphereLast = 9;
constexpr int32_t kCylinderFirst = 10;
constexpr int32_t kCylinderExternal = 10;  // a step cylinder's second diameter
constexpr int32_t kCylinderInternal = 12;  // a step cylinder's third position
constexpr int32_t kCylinderLast = 12;
constexpr int32_t kConeFirst = 13;
constexpr int32_t kConeLast = 15;
constexpr int32_t kEllipseFirst = 16;
constexpr int32_t kEllipseLast = 18;
constexpr int32_t kDistance = 19;
constexpr int32_t kWidthFirst = 20;
constexpr int32_t kWidthLast = 22;
constexpr int32_t kParallelLinesLast = 28;
constexpr int32_t kRelationAngle = 5001;
constexpr int32_t kRelationPerpendicularity = 5003;

}  // namespace quillmet::hostCode
