// WidthFeature: nearest points on the two faces; each face waves gently along its length.
#include "sim/part/WidthFeature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/part/JsonReading.h"

namespace quillmet::sim {

// 'normal' gives the direction across the width and 'axis' the direction up; they must be
// perpendicular to within 1e-6. The cross product up × across completes the frame as the direction
// along the length.
WidthFeature::WidthFeature(const nlohmann::json& d, double defaultForm, double defaultNoise)
    : PartFeature(d, defaultForm, defaultNoise) {
    Vec3 across = JsonReading::Direction(d, "normal");
    Vec3 up = JsonReading::Direction(d, "axis");
    if (std::abs(across.dot(up)) > 1e-6) throw std::invalid_argument("'normal' must be perpendicular to 'axis'");
    m_frame.origin = JsonReading::Point(d, "centre");
    m_frame.u = across;
    m_frame.w = up;
    m_frame.v = up.cross(across);
    m_halfWidth = JsonReading::Positive(d, "width") / 2;
    m_halfLength = JsonReading::Positive(d, "length") / 2;
    m_depth = JsonReading::Positive(d, "depth");
}

Vec3 WidthFeature::Nearest(const Vec3& p) const {
    Vec3 q = m_frame.ToLocal(p);
    // The point is clamped onto the faces' extent: half the length either way along v, and from
    // the top (0) down to the full depth.
    double y = std::clamp(q.y(), -m_halfLength, m_halfLength), z = std::clamp(q.z(), -m_depth, 0.0);
    Vec3 first(-m_halfWidth, y, z), second(m_halfWidth, y, z);
    // The nearer of the two faces wins; a tie goes to the face on the −u side.
    return m_frame.ToWorld((q - first).squaredNorm() <= (q - second).squaredNorm() ? first : second);
}

SurfacePoint WidthFeature::At(const TouchParameters& t) const {
    // Face 0 is the −u face and face 1 the +u face; any other value is rejected.
    if (t.u != 0 && t.u != 1) throw std::invalid_argument("the face of " + m_name + " must be 0 or 1");
    // Without values the touch lies at the middle of the length and at half the depth.
    double along = t.v.value_or(0), depth = t.w.value_or(m_depth / 2);
    if (std::abs(along) > m_halfLength || depth < 0 || depth > m_depth)
        throw std::invalid_argument("the point lies off the feature " + m_name);
    double side = t.u == 0 ? -1 : 1;
    // A slot's faces look into the slot, a rib's out of it.
    Vec3 normal = m_frame.u * (m_internal ? -side : side);
    // Depth is measured downwards from the top, so the local z is −depth.
    return {m_frame.ToWorld(Vec3(side * m_halfWidth, along, -depth)), normal};
}

// A slot's room is its width; a rib has no bound on the side it faces.
double WidthFeature::Room(const SurfacePoint&) const { return m_internal ? 2 * m_halfWidth : 1e9; }

double WidthFeature::FormDeviation(const Vec3& surfacePoint) const {
    Vec3 q = m_frame.ToLocal(surfacePoint);
    // One full sine period over the length, zero at the ends and the middle and ±m_form/2 at the
    // quarter points, with opposite signs on the two faces.
    return m_form / 2 * std::sin(std::numbers::pi * q.y() / m_halfLength) * (q.x() < 0 ? 1 : -1);
}

std::optional<Opening> WidthFeature::OpeningIn(const Frame& face) const {
    // Only a slot whose up direction is parallel to the face normal, with the face's plane through
    // its top centre, opens into the face.
    if (!m_internal || std::abs(face.w.dot(m_frame.w)) < 0.999) return std::nullopt;
    if (std::abs(face.w.dot(face.origin - m_frame.origin)) > 1e-6) return std::nullopt;
    Vec3 c = face.ToLocal(m_frame.origin);
    Opening o;
    o.shape = Opening::Shape::Rectangle;
    o.centre = Vec2(c.x(), c.y());
    // The slot's across direction expressed in the face's u and v; a is the half width across it
    // and b the half length.
    o.direction = Vec2(face.u.dot(m_frame.u), face.v.dot(m_frame.u)).normalized();
    o.a = m_halfWidth;
    o.b = m_halfLength;
    return o;
}

}  // namespace quillmet::sim
