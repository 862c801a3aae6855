// RecordedPoint: the probing line the motion list records for a point the operator probed with the
// hand control: a search towards the point, or, for points and radial points with probe
// compensation, a touch along the compensation's vector.
#pragma once

#include <string>

namespace quillmet::recordedPoint {

// The vector of a point's compensation text ("NPR,0,0" gives "1,0,0", "0,0,PR" gives "0,0,-1");
// empty for any other text. Compared without case.
std::string PointVector(const std::string& probeCompType);

// The direction of a radial point at (x, y, z) in the working plane ("XY" drops z, "YZ" x, "ZX" y),
// away from the axis, or towards it for "RPR"; unit length, six decimals with trailing zeros
// removed. Empty when the point lies on the axis.
std::string RadialVector(double x, double y, double z, const std::string& plane, const std::string& probeCompType);

}  // namespace quillmet::recordedPoint
