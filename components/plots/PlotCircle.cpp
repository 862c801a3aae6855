// PlotCircle: radial deviations about the circle's centre, drawn over the nominal arc.
#include "components/plots/PlotCircle.h"

#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

PlotShape PlotCircle::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                            const std::string* text) const {
    fg::Vec centre = PositionOf(feature, FeaturePosition::First);
    fg::Vec axis = FeatureAxis(feature);
    double radius = feature.Diameter() / 2;
    PlotShape shape = RoundPlotShape(
        points, centre, axis, [radius](double) { return radius; }, INFINITY);
    shape.size = radius;
    // The report says which arc it shows; without its word the feature's own arc counts.
    bool partial = text ? *text == "PartialArc" : feature.ArcLength() > 0 && feature.ArcLength() < 360;
    if (partial && feature.ArcLength() > 0 && feature.ArcLength() < 360) {
        fg::Vec u, v;
        fg::PlaneBasis(axis, u, v);
        fg::Vec start = PositionOf(feature, FeaturePosition::Second) - centre;
        shape.arcStart = fg::AngleAround(start - start.dot(axis) * axis, u, v);
        shape.arcSpan = feature.ArcLength();
    }
    return shape;
}

}  // namespace quillmet
