// RevolvedFeature: a surface of revolution given by its profile of (height, radius) points: a bore
// or boss (circle), a cylinder, a cone, a step cylinder with its shoulders.
#pragma once

#include <vector>

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

class RevolvedFeature : public PartFeature {
public:
    RevolvedFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    Vec3 Nearest(const Vec3& p) const override;
    SurfacePoint At(const TouchParameters& t) const override;
    double Room(const SurfacePoint& s) const override;
    double FormDeviation(const Vec3& surfacePoint) const override;
    std::optional<Opening> OpeningIn(const Frame& face) const override;

private:
    struct ProfilePoint {
        double z, r;
    };
    // The radius of the walls at a height (the widest where a shoulder lies there); nullopt beyond.
    std::optional<double> RadiusAt(double z) const;

    Frame m_frame;                        // origin the base, w the axis, u the zero angle
    std::vector<ProfilePoint> m_profile;  // from the base upwards
    bool m_heightFromTop = false;         // circles are touched at a depth below their top
};

}  // namespace quillmet::sim
