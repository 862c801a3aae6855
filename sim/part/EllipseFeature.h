// EllipseFeature: an elliptic bore or boss of a face.
#pragma once

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

class EllipseFeature : public PartFeature {
public:
    EllipseFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    Vec3 Nearest(const Vec3& p) const override;
    SurfacePoint At(const TouchParameters& t) const override;
    double Room(const SurfacePoint& s) const override;
    double FormDeviation(const Vec3& surfacePoint) const override;
    std::optional<Opening> OpeningIn(const Frame& face) const override;

private:
    Frame m_frame;    // origin the centre at the top, u the major axis, w out of the face
    double m_a, m_b;  // half axes
    double m_depth;
};

}  // namespace quillmet::sim
