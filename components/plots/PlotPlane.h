// PlotPlane: the scan plot "Grivane.PlotPlane": the deviations from the face over its area (planes, ring faces, offset
// planes).
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotPlane : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotPlane"; }
    const char* ClassName() const override { return "PlotPlane"; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
