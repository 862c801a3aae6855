// PlaneFeature: a rectangular face, with the openings other features cut into it.
#pragma once

#include <vector>

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

class PlaneFeature : public PartFeature {
public:
    PlaneFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    Vec3 Nearest(const Vec3& p) const override;
    SurfacePoint At(const TouchParameters& t) const override;
    double FormDeviation(const Vec3& surfacePoint) const override;

    const Frame& Face() const { return m_face; }
    // Names of the features whose openings cut the face (resolved by the part).
    const std::vector<std::string>& HoleNames() const { return m_holeNames; }
    void AddOpening(const Opening& opening) { m_openings.push_back(opening); }

private:
    Frame m_face;  // origin the centre, w the normal
    double m_halfU, m_halfV;
    std::vector<std::string> m_holeNames;
    std::vector<Opening> m_openings;
};

}  // namespace quillmet::sim
