// RevolvedFeature: nearest points through the profile in the half plane (radius, height), and a
// three-lobed roundness error, the commonest form of turned and bored surfaces.
#include "sim/part/RevolvedFeature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/part/JsonReading.h"

namespace quillmet::sim {
RevolvedFeature::RevolvedFeature(const nlohmann::json& d, double defaultForm, double defaultNoise)
    : PartFeature(d, defaultForm, defaultNoise) {
    Vec3 axis = JsonReading::Direction(d, "axis");
    Vec3 base;
    // Each kind builds m_profile as (height from base, radius) points; the surface is this
    // polyline swept about the axis, with no end discs.
    if (m_kind == "circle") {
        // A bore or boss of a face: described by its centre in the face and its depth.
        double depth = JsonReading::Positive(d, "depth");
        double r = JsonReading::Positive(d, "diameter") / 2;
        // The base sits depth below the given top centre, so the profile runs from z = 0 at the
        // bottom to z = depth at the top.
        base = JsonReading::Point(d, "centre") - axis * depth;
        m_profile = {{0, r}, {depth, r}};
        m_heightFromTop = true;
    } else if (m_kind == "cylinder") {
        base = JsonReading::Point(d, "base");
        double length = JsonReading::Positive(d, "length");
        double r = JsonReading::Positive(d, "diameter") / 2;
        m_profile = {{0, r}, {length, r}};
    } else if (m_kind == "cone") {
        base = JsonReading::Point(d, "base");
        double length = JsonReading::Positive(d, "length");
        double r0 = JsonReading::Number(d, "baseDiameter") / 2, r1 = JsonReading::Number(d, "topDiameter") / 2;
        // Equal diameters are refused; either end may narrow to diameter zero.
        if (r0 < 0 || r1 < 0 || r0 == r1)
            throw std::invalid_argument("'baseDiameter' and 'topDiameter' must differ and not be negative");
        m_profile = {{0, r0}, {length, r1}};
    } else {
        base = JsonReading::Point(d, "base");
        if (!d.contains("steps") || !d["steps"].is_array() || d["steps"].size() < 2)
            throw std::invalid_argument("'steps' must list at least two steps {diameter, length}");
        double z = 0;
        // Each step adds a wall from z to z + length, then a flat shoulder to the next radius;
        // e.g. diameters 20 and 10 with lengths 10 and 5 give (0,10), (10,10), (10,5), (15,5).
        for (const auto& step : d["steps"]) {
            double r = JsonReading::Positive(step, "diameter") / 2;
            double length = JsonReading::Positive(step, "length");
            m_profile.push_back({z, r});
            z += length;
            m_profile.push_back({z, r});
        }
    }
    m_frame = Frame::AroundAxis(base, axis);
    if (auto reference = JsonReading::OptionalDirection(d, "reference")) {
        // The reference is projected off the axis, and v = axis × u keeps the frame right-handed;
        // without a reference the frame keeps AroundAxis's u.
        Vec3 u = *reference - axis * axis.dot(*reference);
        if (u.norm() < 1e-9) throw std::invalid_argument("'reference' must not be along 'axis'");
        m_frame.u = u.normalized();
        m_frame.v = axis.cross(m_frame.u);
    }
}

Vec3 RevolvedFeature::Nearest(const Vec3& p) const {
    Vec3 q = m_frame.ToLocal(p);
    double rho = std::hypot(q.x(), q.y());
    // On the axis the azimuth is undefined, so the frame's u direction is used.
    Vec2 dir = rho > 0 ? Vec2(q.x() / rho, q.y() / rho) : Vec2(1, 0);
    Vec2 point(rho, q.z());  // (radius, height)
    Vec2 best(m_profile.front().r, m_profile.front().z);
    double bestDistance = (point - best).squaredNorm();
    for (size_t i = 0; i + 1 < m_profile.size(); ++i) {
        Vec2 a(m_profile[i].r, m_profile[i].z), b(m_profile[i + 1].r, m_profile[i + 1].z);
        Vec2 ab = b - a;
        // The point is projected onto each segment in the (radius, height) half plane and clamped
        // to the segment's ends; the closest foot over all segments wins.
        double t = std::clamp((point - a).dot(ab) / ab.squaredNorm(), 0.0, 1.0);
        Vec2 foot = a + ab * t;
        double dist = (point - foot).squaredNorm();
        if (dist < bestDistance) {
            bestDistance = dist;
            best = foot;
        }
    }
    // The foot's radius is turned back to the point's own azimuth.
    return m_frame.ToWorld(Vec3(best.x() * dir.x(), best.x() * dir.y(), best.y()));
}

std::optional<double> RevolvedFeature::RadiusAt(double z) const {
    std::optional<double> radius;
    for (size_t i = 0; i + 1 < m_profile.size(); ++i) {
        const ProfilePoint &a = m_profile[i], &b = m_profile[i + 1];
        // Shoulders, which do not rise, and segments that do not span z are skipped; where two
        // walls meet at z the larger radius wins, so z = 10 in the stepped example gives 10.
        if (b.z <= a.z || z < a.z || z > b.z) continue;
        double r = a.r + (b.r - a.r) * (z - a.z) / (b.z - a.z);
        radius = radius ? std::max(*radius, r) : r;
    }
    return radius;
}

SurfacePoint RevolvedFeature::At(const TouchParameters& t) const {
    double top = m_profile.back().z;
    // Circles count v down from the top and other kinds count it up from the base; without v the
    // touch goes to mid-height.
    double z = m_heightFromTop ? top - t.v.value_or(top / 2) : t.v.value_or(top / 2);
    // On a wall, not on a shoulder: the segment that rises through the height.
    for (size_t i = 0; i + 1 < m_profile.size(); ++i) {
        const ProfilePoint &a = m_profile[i], &b = m_profile[i + 1];
        // Unlike RadiusAt, the first wall spanning the height is used, so at a joint the lower
        // wall's radius is taken.
        if (b.z <= a.z || z < a.z || z > b.z) continue;
        double r = a.r + (b.r - a.r) * (z - a.z) / (b.z - a.z);
        double angle = t.u * std::numbers::pi / 180;
        Vec3 radial(std::cos(angle), std::sin(angle), 0);
        // The wall's outward normal in the half plane (radius, height) leans against its slope.
        Vec2 tangent = Vec2(b.r - a.r, b.z - a.z).normalized();
        // A clockwise quarter turn of the tangent gives the outward normal: a vertical wall gives
        // (1, 0), and a cone narrowing upward gives a normal that leans up.
        Vec2 outward(tangent.y(), -tangent.x());
        Vec3 normal = m_frame.DirectionToWorld(Vec3(radial.x() * outward.x(), radial.y() * outward.x(), outward.y()));
        // Internal features flip the normal towards the axis, out of the material and into the
        // bore.
        return {m_frame.ToWorld(Vec3(r * radial.x(), r * radial.y(), z)), m_internal ? Vec3(-normal) : normal};
    }
    throw std::invalid_argument("the height lies off the feature " + m_name);
}

double RevolvedFeature::Room(const SurfacePoint& s) const {
    if (!m_internal) return 1e9;
    double z = m_frame.ToLocal(s.point).z();
    // The room is the diameter at the point's height, or zero when that height lies off the walls.
    return 2 * RadiusAt(z).value_or(0);
}

double RevolvedFeature::FormDeviation(const Vec3& surfacePoint) const {
    Vec3 q = m_frame.ToLocal(surfacePoint);
    // The three lobes make cos 3θ peak at +m_form/2 at 0°, 120° and 240° from the frame's u axis.
    return m_form / 2 * std::cos(3 * std::atan2(q.y(), q.x()));
}

std::optional<Opening> RevolvedFeature::OpeningIn(const Frame& face) const {
    // Only internal features whose axis lies within about 2.6° of the face normal, in either
    // sense, cut an opening.
    if (!m_internal || std::abs(face.w.dot(m_frame.w)) < 0.999) return std::nullopt;
    // z is the axial height where the axis meets the face plane, solved from face.w · (origin + w
    // z − face.origin) = 0.
    double z = face.w.dot(face.origin - m_frame.origin) / face.w.dot(m_frame.w);
    auto r = RadiusAt(z);
    if (!r || *r <= 0) return std::nullopt;
    Vec3 centre = face.ToLocal(m_frame.origin + m_frame.w * z);
    Opening o;
    o.centre = Vec2(centre.x(), centre.y());
    // The opening is a circle with the radius at that height, even when the axis is slightly
    // tilted.
    o.a = o.b = *r;
    return o;
}

}  // namespace quillmet::sim
