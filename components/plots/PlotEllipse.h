// PlotEllipse: the scan plot "Grivane.PlotEllipse": the deviations from the ellipse round it.
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotEllipse : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotEllipse"; }
    const char* ClassName() const override { return "PlotEllipse"; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
