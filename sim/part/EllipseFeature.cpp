// EllipseFeature: nearest points through the ellipse of the cross-section.
#include "sim/part/EllipseFeature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/fit/LeastSquares.h"
#include "sim/part/JsonReading.h"

namespace quillmet::sim {

EllipseFeature::EllipseFeature(const nlohmann::json& d, double defaultForm, double defaultNoise)
    : PartFeature(d, defaultForm, defaultNoise) {
    // The major direction loses its component along the axis. The plane's second direction is the
    // axis crossed with it, and the given major and minor sizes are halved to semi-axes.
    Vec3 axis = JsonReading::Direction(d, "axis");
    Vec3 major = JsonReading::Direction(d, "majorAxis");
    major = major - axis * axis.dot(major);
    if (major.norm() < 1e-9) throw std::invalid_argument("'majorAxis' must not be along 'axis'");
    m_frame = Frame::OfPlane(major, axis.cross(major.normalized()));
    m_frame.origin = JsonReading::Point(d, "centre");
    m_a = JsonReading::Positive(d, "major") / 2;
    m_b = JsonReading::Positive(d, "minor") / 2;
    if (m_b > m_a) throw std::invalid_argument("'minor' must not exceed 'major'");
    m_depth = JsonReading::Positive(d, "depth");
}

Vec3 EllipseFeature::Nearest(const Vec3& p) const {
    Vec3 q = m_frame.ToLocal(p);
    // Depth is clamped to [-m_depth, 0], so the feature runs from its centre plane down by
    // m_depth.
    Vec2 foot = LeastSquares::ClosestOnEllipse(Vec2(q.x(), q.y()), m_a, m_b);
    return m_frame.ToWorld(Vec3(foot.x(), foot.y(), std::clamp(q.z(), -m_depth, 0.0)));
}

SurfacePoint EllipseFeature::At(const TouchParameters& t) const {
    // u is the parametric angle in degrees, not the polar angle, and the depth defaults to halfway
    // down.
    double depth = t.v.value_or(m_depth / 2);
    if (depth < 0 || depth > m_depth) throw std::invalid_argument("the depth lies off the feature " + m_name);
    double angle = t.u * std::numbers::pi / 180;
    Vec2 p(m_a * std::cos(angle), m_b * std::sin(angle));
    // The gradient of x²/a² + y²/b², pointing outwards. It is reversed for an internal feature.
    Vec2 n = Vec2(p.x() / (m_a * m_a), p.y() / (m_b * m_b)).normalized();
    Vec3 normal = m_frame.DirectionToWorld(Vec3(n.x(), n.y(), 0));
    return {m_frame.ToWorld(Vec3(p.x(), p.y(), -depth)), m_internal ? Vec3(-normal) : normal};
}

// An internal ellipse offers its minor diameter as room; an external one a large constant.
double EllipseFeature::Room(const SurfacePoint&) const { return m_internal ? 2 * m_b : 1e9; }

double EllipseFeature::FormDeviation(const Vec3& surfacePoint) const {
    Vec3 q = m_frame.ToLocal(surfacePoint);
    // A three-lobed deviation of amplitude m_form/2, so its peak to valley is m_form.
    return m_form / 2 * std::cos(3 * std::atan2(q.y() / m_b, q.x() / m_a));
}

std::optional<Opening> EllipseFeature::OpeningIn(const Frame& face) const {
    // Only an internal ellipse opens into a face, and only when the face is nearly perpendicular
    // to its axis and its centre lies within 1e-6 of the face's plane.
    if (!m_internal || std::abs(face.w.dot(m_frame.w)) < 0.999) return std::nullopt;
    if (std::abs(face.w.dot(face.origin - m_frame.origin)) > 1e-6) return std::nullopt;
    Vec3 c = face.ToLocal(m_frame.origin);
    Opening o;
    o.centre = Vec2(c.x(), c.y());
    o.direction = Vec2(face.u.dot(m_frame.u), face.v.dot(m_frame.u)).normalized();
    o.a = m_a;
    o.b = m_b;
    return o;
}

}  // namespace quillmet::sim
