// PlotCone: deviations from the cone's radius at each point's height, a curve per level.
#include "components/plots/PlotCone.h"

#include <algorithm>

#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

PlotShape PlotCone::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                          const std::string*) const {
    fg::Vec bottom = PositionOf(feature, FeaturePosition::First);
    fg::Vec top = PositionOf(feature, FeaturePosition::Third);
    double length = (top - bottom).norm();
    fg::Vec axis = fg::Normalized(top - bottom).value_or(FeatureAxis(feature));
    double r1 = feature.Diameter() / 2;
    double r2 = feature.Diameter2() / 2;
    // The radius changes linearly along the axis from bottom to top; with r1 5, r2 3 and length
    // 10, t = 5 gives 4, and a zero length keeps r1.
    auto radiusAt = [=](double t) { return length > 0 ? r1 + (r2 - r1) * t / length : r1; };
    // The value passed after radiusAt is 5% of the cone's length, but never under 0.001.
    PlotShape shape = RoundPlotShape(points, bottom, axis, radiusAt, std::max(0.05 * length, 1e-3));
    // The plot is scaled to the larger of the two radii.
    shape.size = std::max(r1, r2);
    return shape;
}

}  // namespace quillmet
