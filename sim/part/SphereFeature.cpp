// SphereFeature: nearest points on the covered zone or its rim.
#include "sim/part/SphereFeature.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/part/JsonReading.h"

namespace quillmet::sim {

// The axis defaults to +Z when none is given, and 'cover' is read in degrees with a default of
// 180, the whole sphere. Only values above 0 and up to 180 are accepted, and they are stored in
// radians: a cover of 90 is a hemisphere with m_cover = pi/2.
SphereFeature::SphereFeature(const nlohmann::json& d, double defaultForm, double defaultNoise)
    : PartFeature(d, defaultForm, defaultNoise) {
    m_frame = Frame::AroundAxis(JsonReading::Point(d, "centre"),
                                JsonReading::OptionalDirection(d, "axis").value_or(Vec3::UnitZ()));
    m_radius = JsonReading::Positive(d, "diameter") / 2;
    double cover = JsonReading::Number(d, "cover", 180);
    if (cover <= 0 || cover > 180)
        throw std::invalid_argument("'cover' must be an angle above 0 and up to 180 degrees");
    m_cover = cover * std::numbers::pi / 180;
}

Vec3 SphereFeature::Nearest(const Vec3& p) const {
    Vec3 q = m_frame.ToLocal(p);
    double rho = q.norm();
    // At the exact centre there is no direction, so the pole is used and the result is the pole
    // point.
    Vec3 dir = rho > 0 ? Vec3(q / rho) : Vec3::UnitZ();
    // The clamp keeps acos from returning NaN when rounding puts the z component slightly beyond
    // ±1.
    double polar = std::acos(std::clamp(dir.z(), -1.0, 1.0));
    // Inside the covered zone the nearest point is the radial projection onto the sphere.
    if (polar <= m_cover) return m_frame.ToWorld(dir * m_radius);
    // Beyond the rim: the rim's point at the same azimuth.
    double horizontal = std::hypot(dir.x(), dir.y());
    // A point on the axis has no azimuth, so the local x direction is used.
    Vec2 azimuth = horizontal > 0 ? Vec2(dir.x() / horizontal, dir.y() / horizontal) : Vec2(1, 0);
    Vec3 rim(std::sin(m_cover) * azimuth.x(), std::sin(m_cover) * azimuth.y(), std::cos(m_cover));
    return m_frame.ToWorld(rim * m_radius);
}

SurfacePoint SphereFeature::At(const TouchParameters& t) const {
    double azimuth = t.u * std::numbers::pi / 180;
    double elevation = t.v.value_or(0) * std::numbers::pi / 180;
    // Elevation is measured from the equator. With a cover of 90, elevations from 0 to 90 are
    // accepted; the 1e-12 lets a point exactly on the rim pass despite rounding.
    double polar = std::numbers::pi / 2 - elevation;
    if (polar < 0 || polar > m_cover + 1e-12)
        throw std::invalid_argument("the elevation lies off the sphere " + m_name);
    Vec3 n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
    Vec3 normal = m_frame.DirectionToWorld(n);
    // For an internal cup the normal points towards the centre.
    return {m_frame.ToWorld(n * m_radius), m_internal ? Vec3(-normal) : normal};
}

double SphereFeature::Room(const SurfacePoint&) const { return m_internal ? 2 * m_radius : 1e9; }

double SphereFeature::FormDeviation(const Vec3& surfacePoint) const {
    Vec3 q = m_frame.ToLocal(surfacePoint);
    // Three lobes around the axis with amplitude m_form/2, scaled by the distance from the axis
    // over the radius. The deviation is zero at the pole and full at the equator: at azimuth 0 on
    // the equator it is m_form/2.
    return m_form / 2 * std::cos(3 * std::atan2(q.y(), q.x())) * std::hypot(q.x(), q.y()) / m_radius;
}

std::optional<Opening> SphereFeature::OpeningIn(const Frame& face) const {
    // A spherical cup opens into the face where its rim lies.
    if (!m_internal || std::abs(face.w.dot(m_frame.w)) < 0.999 || m_cover >= std::numbers::pi) return std::nullopt;
    // The rim circle's centre lies radius·cos(cover) along the axis; for a hemisphere it is the
    // centre itself.
    Vec3 rimCentre = m_frame.origin + m_frame.w * (m_radius * std::cos(m_cover));
    // The rim's plane must coincide with the face's plane to within 1e-6.
    if (std::abs(face.w.dot(face.origin - rimCentre)) > 1e-6) return std::nullopt;
    Vec3 c = face.ToLocal(rimCentre);
    Opening o;
    o.centre = Vec2(c.x(), c.y());
    o.a = o.b = m_radius * std::sin(m_cover);
    return o;
}

}  // namespace quillmet::sim
