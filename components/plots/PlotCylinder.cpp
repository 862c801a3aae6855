// PlotCylinder: radial deviations about the axis, a curve per level.
#include "components/plots/PlotCylinder.h"

#include <algorithm>

#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

PlotShape PlotCylinder::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                              const std::string*) const {
    fg::Vec bottom = PositionOf(feature, FeaturePosition::First);
    fg::Vec top = PositionOf(feature, FeaturePosition::Third);
    // The axis runs from the bottom position to the top one, falling back to the feature's own
    // axis when they coincide.
    fg::Vec axis = fg::Normalized(top - bottom).value_or(FeatureAxis(feature));
    double radius = feature.Diameter() / 2;
    // This value is 5% of the distance between the ends, but at least 0.001; a length of 40 gives
    // 2.
    double tolerance = std::max(0.05 * (top - bottom).norm(), 1e-3);
    PlotShape shape = RoundPlotShape(
        points, bottom, axis, [radius](double) { return radius; }, tolerance);
    // The nominal radius sets the scale of the polar plot.
    shape.size = radius;
    return shape;
}

}  // namespace quillmet
