// Frame: construction from an axis or a plane.
#include "sim/fit/Frame.h"

namespace quillmet::sim {

Frame Frame::AroundAxis(const Vec3& origin, const Vec3& axis) {
    Frame f;
    f.origin = origin;
    f.w = axis.normalized();
    Vec3 a = f.w.cwiseAbs();
    // The helper is the unit axis along which w has its smallest component (ties go to x, then y),
    // so it is never near parallel to w and the projection below stays well conditioned.
    Vec3 helper = (a.x() <= a.y() && a.x() <= a.z()) ? Vec3::UnitX() : (a.y() <= a.z() ? Vec3::UnitY() : Vec3::UnitZ());
    f.u = (helper - f.w * f.w.dot(helper)).normalized();
    // w and u are unit and perpendicular, so v is unit and the frame is right-handed.
    f.v = f.w.cross(f.u);
    return f;
}

Frame Frame::OfPlane(const Vec3& u, const Vec3& v) {
    Frame f;
    f.u = u.normalized();
    f.v = v.normalized();
    f.w = f.u.cross(f.v);
    return f;
}

}  // namespace quillmet::sim
