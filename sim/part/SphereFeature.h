// SphereFeature: a ball or a spherical cup, covering the zone around its pole up to a polar angle.
#pragma once

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

class SphereFeature : public PartFeature {
public:
    SphereFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    Vec3 Nearest(const Vec3& p) const override;
    SurfacePoint At(const TouchParameters& t) const override;
    double Room(const SurfacePoint& s) const override;
    double FormDeviation(const Vec3& surfacePoint) const override;
    std::optional<Opening> OpeningIn(const Frame& face) const override;

private:
    Frame m_frame;  // origin the centre, w the pole
    double m_radius;
    double m_cover;  // polar angle of the rim, radians (pi: the whole sphere)
};

}  // namespace quillmet::sim
