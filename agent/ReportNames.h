// ReportNames: the rows and columns of the host's result table MLB.s(row, column), which is also
// the report's value table (its rows are the report's data indices), named once.
#pragma once

#include <cstdint>

namespace quillmet {

// Rows of the result table (the report's data indices).
namespace reportData {
constexpr int16_t kPolarRadius = 0;
constexpr int16_t kPolarAngle = 1;
constexpr int16_t kX = 2;
constexpr int16_t kY = 3;
constexpr int16_t kZ = 4;
constexpr int16_t kDiameter = 5;  // or the width; an ellipse's minor diameter
constexpr int16_t kRadius = 6;
constexpr int16_t kAngle = 7;  // a cone's angle, an ellipse's or a line's direction
constexpr int16_t kDistance = 8;
constexpr int16_t kPosition = 9;  // the true position, from X, Y, Z and the size
constexpr int16_t kPerpendicularity = 10;
constexpr int16_t kParallelism = 11;
constexpr int16_t kRunout = 12;
constexpr int16_t kForm = 13;
constexpr int16_t kI = 14;
constexpr int16_t kJ = 15;
constexpr int16_t kK = 16;
constexpr int16_t kMajorDiameter = 17;  // an ellipse's
constexpr int16_t kCount = 18;
}  // namespace reportData

// Columns of the result table and of the report's title places.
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
