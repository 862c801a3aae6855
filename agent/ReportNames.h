// ReportNames: the host's feature codes (the measured feature's type as MLB.S4 reports it) and the
// rows and columns of the host's report value table MLB.s(row, column), named once.
#pragma once

#include <cstdint>

namespace quillmet {

// Host feature codes. Round and sized features come in threes (external, either, internal).
namespace hostCode {
constexpr int32_t kPoint = 1;
constexpr int32_t kPlane = 2;
constexpr int32_t kLine = 3;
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
constexpr int32_t kParallelLinesLast = 28;
constexpr int32_t kRelationAngle = 5001;
constexpr int32_t kRelationPerpendicularity = 5003;
}  // namespace hostCode

// Rows of the report value table (the report's data indices).
namespace reportData {
constexpr int16_t kRadiusVector = 0;
constexpr int16_t kAngle = 1;
constexpr int16_t kX = 2;
constexpr int16_t kY = 3;
constexpr int16_t kZ = 4;
constexpr int16_t kDiameter = 5;
constexpr int16_t kRadius = 6;
constexpr int16_t kConeAngle = 7;
constexpr int16_t kDistance = 8;
constexpr int16_t kPosition = 9;  // the true position, from X, Y, Z and the size
constexpr int16_t kI = 14;
constexpr int16_t kJ = 15;
constexpr int16_t kK = 16;
constexpr int16_t kMinorDiameter = 17;
constexpr int16_t kCount = 18;
}  // namespace reportData

// Columns of the report value table and of the report's title places.
namespace reportColumn {
constexpr int16_t kActual = 0;
constexpr int16_t kNominal = 1;
constexpr int16_t kPlus = 2;   // plus tolerance or upper limit
constexpr int16_t kMinus = 3;  // minus tolerance or lower limit
constexpr int16_t kDeviation = 4;
constexpr int16_t kOutOfTolerance = 5;
constexpr int16_t kBlank = 6;  // a title place only; the table has no such column
constexpr int16_t kValueCount = 6;
}  // namespace reportColumn

}  // namespace quillmet
