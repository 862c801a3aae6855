// PartFeature: one nominal feature of the simulated part: its surface (as a distance function, so
// that a probe touch lands on whatever surface it meets), its touch parameters, and its form error.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/fit/Frame.h"
#include "sim/fit/Shapes.h"

namespace quillmet::sim {

// A point of a surface with its normal, pointing out of the material (where a probe can be).
struct SurfacePoint {
    Vec3 point = Vec3::Zero();
    Vec3 normal = Vec3::UnitZ();
};

// Where a touch is aimed on a feature. What the three numbers mean depends on the kind:
//   plane       u, v: mm from the face's centre along its u and v axes
//   line        u: mm along the line from its start; v: mm across the strip
//   circle, cylinder, cone, step cylinder
//               u: angle in degrees about the axis from its reference direction; v: mm along the
//               axis from the feature's base (circles: depth below the top, default mid-depth)
//   ellipse     u: angle parameter in degrees from the major axis; v: depth below the top
//   sphere      u: azimuth in degrees; v: elevation in degrees from the equator towards the pole
//   width       u: face, 0 the first, 1 the second; v: mm along the length from the centre;
//               w: depth below the top (default mid-depth)
struct TouchParameters {
    double u = 0;
    std::optional<double> v;
    std::optional<double> w;
};

// The outline of an opening that a feature cuts into a face (a bore in the top face), in the
// face's own coordinates.
struct Opening {
    enum class Shape { Ellipse, Rectangle };
    Shape shape = Shape::Ellipse;
    Vec2 centre = Vec2::Zero();
    Vec2 direction = Vec2::UnitX();  // of the first half size
    double a = 0, b = 0;             // half sizes
    bool Contains(const Vec2& q) const;
    // The outline's point nearest to q, and its distance.
    Vec2 NearestOnOutline(const Vec2& q) const;
    double DistanceToOutline(const Vec2& q) const { return (q - NearestOnOutline(q)).norm(); }
};

class PartFeature {
public:
    virtual ~PartFeature();

    const std::string& Name() const { return m_name; }
    const std::string& Kind() const { return m_kind; }
    bool Internal() const { return m_internal; }
    double Form() const { return m_form; }    // peak to valley, mm
    double Noise() const { return m_noise; }  // standard deviation of a touch, mm
    // The feature as it was described (for the console's part view).
    const nlohmann::json& Description() const { return m_description; }

    // The point of the surface nearest to p.
    virtual Vec3 Nearest(const Vec3& p) const = 0;
    double Distance(const Vec3& p) const { return (p - Nearest(p)).norm(); }
    // The nominal surface point at touch parameters; raises std::invalid_argument for parameters
    // outside the feature.
    virtual SurfacePoint At(const TouchParameters& t) const = 0;
    // How far a probe can back off from the surface along its normal before it meets the far side
    // (a bore's diameter); infinite for open surfaces.
    virtual double Room(const SurfacePoint&) const { return 1e9; }
    // The deviation of the real surface from the nominal at a surface point, along its normal
    // (positive: material added); between -Form()/2 and Form()/2.
    virtual double FormDeviation(const Vec3& surfacePoint) const = 0;
    // The opening the feature cuts into the face of frame f (w its normal), if it does.
    virtual std::optional<Opening> OpeningIn(const Frame&) const { return std::nullopt; }

    // Builds a feature from its description; raises std::invalid_argument naming the key at fault.
    static std::unique_ptr<PartFeature> FromJson(const nlohmann::json& description, double defaultForm,
                                                 double defaultNoise);

protected:
    PartFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    std::string m_name;
    std::string m_kind;
    bool m_internal = false;
    double m_form = 0;
    double m_noise = 0;
    nlohmann::json m_description;
};

}  // namespace quillmet::sim
