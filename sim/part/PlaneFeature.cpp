// PlaneFeature: nearest points on a face with holes, and a gentle waviness as its form error.
#include "sim/part/PlaneFeature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/part/JsonReading.h"

namespace quillmet::sim {

PlaneFeature::PlaneFeature(const nlohmann::json& d, double defaultForm, double defaultNoise)
    : PartFeature(d, defaultForm, defaultNoise) {
    Vec3 normal = JsonReading::Direction(d, "normal");
    Vec3 u = JsonReading::Direction(d, "uAxis");
    // Removing u's component along the normal puts uAxis into the face, so a slightly tilted uAxis
    // is still accepted.
    u = u - normal * normal.dot(u);
    if (u.norm() < 1e-9) throw std::invalid_argument("'uAxis' must not be along 'normal'");
    // The v axis is normal × u, which keeps u, v and the normal at right angles.
    m_face = Frame::OfPlane(u, normal.cross(u.normalized()));
    m_face.origin = JsonReading::Point(d, "centre");
    // A missing size reads as a null value, which the check below rejects with the same message.
    const auto& size = d.contains("size") ? d["size"] : nlohmann::json();
    if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
        size[0].get<double>() <= 0 || size[1].get<double>() <= 0)
        throw std::invalid_argument("'size' must be two positive numbers [along uAxis, across]");
    m_halfU = size[0].get<double>() / 2;
    m_halfV = size[1].get<double>() / 2;
    // Hole names are only collected here; PartModel resolves them into openings once all features
    // exist.
    if (d.contains("holes")) {
        if (!d["holes"].is_array()) throw std::invalid_argument("'holes' must be a list of feature names");
        for (const auto& h : d["holes"]) {
            if (!h.is_string()) throw std::invalid_argument("'holes' must be a list of feature names");
            m_holeNames.push_back(h.get<std::string>());
        }
    }
}

Vec3 PlaneFeature::Nearest(const Vec3& p) const {
    Vec3 q = m_face.ToLocal(p);
    // Clamping to the rectangle gives the nearest face point when no opening covers it.
    Vec2 inPlane(std::clamp(q.x(), -m_halfU, m_halfU), std::clamp(q.y(), -m_halfV, m_halfV));
    // Over an opening the nearest material is its outline.
    for (const Opening& o : m_openings)
        if (o.Contains(inPlane)) {
            inPlane = o.NearestOnOutline(inPlane);
            // Only the first opening that contains the point moves it.
            break;
        }
    return m_face.ToWorld(Vec3(inPlane.x(), inPlane.y(), 0));
}

SurfacePoint PlaneFeature::At(const TouchParameters& t) const {
    double v = t.v.value_or(0);
    if (std::abs(t.u) > m_halfU || std::abs(v) > m_halfV)
        throw std::invalid_argument("the point lies outside the face " + m_name);
    for (const Opening& o : m_openings)
        if (o.Contains(Vec2(t.u, v))) throw std::invalid_argument("the point lies in an opening of the face " + m_name);
    return {m_face.ToWorld(Vec3(t.u, v, 0)), m_face.w};
}

double PlaneFeature::FormDeviation(const Vec3& surfacePoint) const {
    Vec3 q = m_face.ToLocal(surfacePoint);
    // Over the face both arguments run from −π to π, giving one full wave along each axis; at u =
    // halfU/2, v = 0 the deviation is +m_form/2, and at the centre it is zero.
    return m_form / 2 * std::sin(std::numbers::pi * q.x() / m_halfU) * std::cos(std::numbers::pi * q.y() / m_halfV);
}

}  // namespace quillmet::sim
