// LineFeature: an edge line measured on a face: a narrow strip of the face along the line.
#pragma once

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

class LineFeature : public PartFeature {
public:
    LineFeature(const nlohmann::json& description, double defaultForm, double defaultNoise);

    Vec3 Nearest(const Vec3& p) const override;
    SurfacePoint At(const TouchParameters& t) const override;
    double FormDeviation(const Vec3& surfacePoint) const override;

private:
    Frame m_strip;  // origin the start, u along the line, w the face normal
    double m_length;
    double m_halfHeight;
};

}  // namespace quillmet::sim
