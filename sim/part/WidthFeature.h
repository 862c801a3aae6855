// WidthFeature: a slot (internal) or a rib (external): two parallel faces a width apart.
#pragma once

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

class WidthFeature : public PartFeature {
public:
    WidthFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    Vec3 Nearest(const Vec3& p) const override;
    SurfacePoint At(const TouchParameters& t) const override;
    double Room(const SurfacePoint& s) const override;
    double FormDeviation(const Vec3& surfacePoint) const override;
    std::optional<Opening> OpeningIn(const Frame& face) const override;

private:
    Frame m_frame;  // origin the centre at the top, u across the width, v along the length, w up
    double m_halfWidth, m_halfLength, m_depth;
};

}  // namespace quillmet::sim
