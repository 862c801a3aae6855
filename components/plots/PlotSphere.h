// PlotSphere: the scan plot "Grivane.PlotSphere": the deviations from the sphere round its pole axis, one curve per
// latitude.
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotSphere : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotSphere"; }
    const char* ClassName() const override { return "PlotSphere"; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
