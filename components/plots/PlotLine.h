// PlotLine: the scan plot "Grivane.PlotLine": the deviations across the line along its length.
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotLine : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotLine"; }
    const char* ClassName() const override { return "PlotLine"; }
    bool TakesText() const override { return true; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
