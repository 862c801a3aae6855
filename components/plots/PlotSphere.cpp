// PlotSphere: deviations from the sphere's radius round its pole axis, a curve per latitude.
#include "components/plots/PlotSphere.h"

#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

PlotShape PlotSphere::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                            const std::string*) const {
    fg::Vec centre = PositionOf(feature, FeaturePosition::First);
    fg::Vec pole = FeatureAxis(feature);
    double radius = feature.Diameter() / 2;
    PlotShape shape;
    shape.style = PlotShape::Style::Polar;
    shape.size = radius;
    // Deviations measured along the sphere's radius; the angle and level about the pole place them.
    PlotShape around = RoundPlotShape(
        points, centre, pole, [](double) { return 0.0; }, 0.05 * radius + 1e-3);
    size_t next = 0;
    for (const FeatureVector& p : points) {
        fg::Vec w = fg::ToVec(p) - centre;
        if ((w - w.dot(pole) * pole).norm() < 1e-12) continue;  // the pole itself has no angle
        PlotSample sample = around.samples[next++];
        sample.deviation = w.norm() - radius;
        shape.samples.push_back(sample);
    }
    RemoveMean(shape.samples);
    return shape;
}

}  // namespace quillmet
