// LineFeature: the strip's nearest points, and a bow along the line as its form error.
#include "sim/part/LineFeature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/part/JsonReading.h"

namespace quillmet::sim {

LineFeature::LineFeature(const nlohmann::json& d, double defaultForm, double defaultNoise)
    : PartFeature(d, defaultForm, defaultNoise) {
    Vec3 start = JsonReading::Point(d, "start"), end = JsonReading::Point(d, "end");
    Vec3 normal = JsonReading::Direction(d, "normal");
    Vec3 along = end - start;
    m_length = along.norm();
    if (m_length <= 0) throw std::invalid_argument("'end' must differ from 'start'");
    along /= m_length;
    // The check allows a cosine of up to 1e-6 between the line and the normal.
    if (std::abs(along.dot(normal)) > 1e-6) throw std::invalid_argument("'normal' must be perpendicular to the line");
    // The strip's v axis is normal × along, which lies in the face and runs across the line.
    m_strip = Frame::OfPlane(along, normal.cross(along));
    m_strip.origin = start;
    // The height defaults to 4 mm and is stored halved, so the strip spans ±m_halfHeight across
    // the line.
    m_halfHeight = JsonReading::Number(d, "height", 4.0) / 2;
    if (m_halfHeight <= 0) throw std::invalid_argument("'height' must be a positive number");
}

Vec3 LineFeature::Nearest(const Vec3& p) const {
    Vec3 q = m_strip.ToLocal(p);
    // Clamping the local coordinates to [0, length] and ±half height, and dropping the normal
    // component, gives the strip's nearest point.
    return m_strip.ToWorld(Vec3(std::clamp(q.x(), 0.0, m_length), std::clamp(q.y(), -m_halfHeight, m_halfHeight), 0));
}

SurfacePoint LineFeature::At(const TouchParameters& t) const {
    double v = t.v.value_or(0);
    if (t.u < 0 || t.u > m_length || std::abs(v) > m_halfHeight)
        throw std::invalid_argument("the point lies off the line " + m_name);
    return {m_strip.ToWorld(Vec3(t.u, v, 0)), m_strip.w};
}

double LineFeature::FormDeviation(const Vec3& surfacePoint) const {
    double s = m_strip.ToLocal(surfacePoint).x() / m_length;
    // s is the fraction of the length along the line, so the bow is +m_form/2 at both ends and
    // −m_form/2 at the middle (s = 0.5 gives cos π = −1).
    return m_form / 2 * std::cos(2 * std::numbers::pi * s);
}

}  // namespace quillmet::sim
