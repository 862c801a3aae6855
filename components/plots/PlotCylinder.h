// PlotCylinder: the scan plot "Grivane.PlotCylinder": the radial deviations round the axis, one curve per level.
#pragma once

#include "components/plots/FormPlot.h"

namespace quillmet {

class PlotCylinder : public FormPlot {
protected:
    const char* ClassId() const override { return "Grivane.PlotCylinder"; }
    const char* ClassName() const override { return "PlotCylinder"; }
    PlotShape Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                    const std::string* text) const override;
};

}  // namespace quillmet
