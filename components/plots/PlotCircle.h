// PlotCircle: the scan plot "Grivane.PlotCircle": the radial deviations round the circle, over its arc.
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotCircle : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotCircle"; }
    const char* ClassName() const override { return "PlotCircle"; }
    bool TakesText() const override { return true; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
