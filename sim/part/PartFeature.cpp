// PartFeature: the common part of every feature, openings, and the factory by kind.
#include "sim/part/PartFeature.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sim/fit/LeastSquares.h"
#include "sim/part/EllipseFeature.h"
#include "sim/part/JsonReading.h"
#include "sim/part/LineFeature.h"
#include "sim/part/PlaneFeature.h"
#include "sim/part/RevolvedFeature.h"
#include "sim/part/SphereFeature.h"
#include "sim/part/WidthFeature.h"

namespace quillmet::sim {

bool Opening::Contains(const Vec2& q) const {
    Vec2 d = q - centre;
    // x and y are q's coordinates along direction and at right angles to it; these are the same
    // axes that NearestOnOutline uses.
    double x = direction.dot(d), y = direction.x() * d.y() - direction.y() * d.x();
    // The comparisons are strict, so a point on the outline counts as outside the opening.
    if (shape == Shape::Rectangle) return std::abs(x) < a && std::abs(y) < b;
    return (x * x) / (a * a) + (y * y) / (b * b) < 1;
}

Vec2 Opening::NearestOnOutline(const Vec2& q) const {
    Vec2 across(-direction.y(), direction.x());
    Vec2 d = q - centre;
    Vec2 local(direction.dot(d), across.dot(d));
    Vec2 foot;
    if (shape == Shape::Rectangle) {
        // dx and dy are how far q lies past each half size and are negative inside; the larger of
        // two negatives marks the nearer side, e.g. dx = −1, dy = −3 leaves through x.
        double dx = std::abs(local.x()) - a, dy = std::abs(local.y()) - b;
        if (dx <= 0 && dy <= 0) {
            // Inside: out through the nearer side.
            foot =
                dx > dy ? Vec2(std::copysign(a, local.x()), local.y()) : Vec2(local.x(), std::copysign(b, local.y()));
        } else {
            // Outside the rectangle, clamping to it gives the nearest point of its boundary.
            foot = Vec2(std::clamp(local.x(), -a, a), std::clamp(local.y(), -b, b));
        }
    } else if (a >= b) {
        foot = LeastSquares::ClosestOnEllipse(local, a, b);
    } else {
        // ClosestOnEllipse is always given the larger half axis first, so a tall ellipse is solved
        // with x and y swapped and the result is swapped back.
        Vec2 s = LeastSquares::ClosestOnEllipse(Vec2(local.y(), local.x()), b, a);
        foot = Vec2(s.y(), s.x());
    }
    // The foot is mapped back from the opening's own axes into the face's coordinates.
    return centre + foot.x() * direction + foot.y() * across;
}

PartFeature::~PartFeature() = default;

PartFeature::PartFeature(const nlohmann::json& description, double defaultForm, double defaultNoise)
    : m_name(JsonReading::Text(description, "name")),
      m_kind(JsonReading::Text(description, "kind")),
      m_internal(JsonReading::Boolean(description, "internal", false)),
      m_form(JsonReading::Number(description, "form", defaultForm)),
      m_noise(JsonReading::Number(description, "noise", defaultNoise)),
      m_description(description) {
    // A missing or non-text name already raises in Text; this check rejects only an empty one.
    if (m_name.empty()) throw std::invalid_argument("'name' must not be empty");
    if (m_form < 0) throw std::invalid_argument("'form' must not be negative");
    if (m_noise < 0) throw std::invalid_argument("'noise' must not be negative");
}

// Kinds are compared case-sensitively; circle, cylinder, cone and stepCylinder all build the same
// class, which branches on m_kind.
std::unique_ptr<PartFeature> PartFeature::FromJson(const nlohmann::json& d, double defaultForm, double defaultNoise) {
    std::string kind = JsonReading::Text(d, "kind");
    if (kind == "plane") return std::make_unique<PlaneFeature>(d, defaultForm, defaultNoise);
    if (kind == "line") return std::make_unique<LineFeature>(d, defaultForm, defaultNoise);
    if (kind == "circle" || kind == "cylinder" || kind == "cone" || kind == "stepCylinder")
        return std::make_unique<RevolvedFeature>(d, defaultForm, defaultNoise);
    if (kind == "ellipse") return std::make_unique<EllipseFeature>(d, defaultForm, defaultNoise);
    if (kind == "sphere") return std::make_unique<SphereFeature>(d, defaultForm, defaultNoise);
    if (kind == "width") return std::make_unique<WidthFeature>(d, defaultForm, defaultNoise);
    throw std::invalid_argument(
        "'kind' must be one of plane, line, circle, ellipse, sphere, cylinder, cone, width, "
        "stepCylinder; got '" +
        kind + "'");
}

}  // namespace quillmet::sim
