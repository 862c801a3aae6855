// PlotCone: the scan plot "Grivane.PlotCone": the deviations from the cone's radius at each height, one curve per
// level.
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotCone : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotCone"; }
    const char* ClassName() const override { return "PlotCone"; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
