// Frame: a right-handed orthonormal frame (origin, u, v, w) for working in a plane or around an axis.
#pragma once

#include "sim/fit/Shapes.h"

namespace quillmet::sim {

struct Frame {
    Vec3 origin = Vec3::Zero();
    Vec3 u = Vec3::UnitX();
    Vec3 v = Vec3::UnitY();
    Vec3 w = Vec3::UnitZ();

    // A frame whose w is the given direction; u is chosen stably from the axis least aligned with it.
    static Frame AroundAxis(const Vec3& origin, const Vec3& w);
    // The frame of a working plane: u and v the plane's axes in order, w its normal.
    static Frame OfPlane(const Vec3& u, const Vec3& v);

    Vec3 ToLocal(const Vec3& p) const {
        Vec3 d = p - origin;
        return {u.dot(d), v.dot(d), w.dot(d)};
    }
    Vec3 ToWorld(const Vec3& local) const { return origin + u * local.x() + v * local.y() + w * local.z(); }
    Vec3 DirectionToWorld(const Vec3& local) const { return u * local.x() + v * local.y() + w * local.z(); }
};

}  // namespace quillmet::sim
