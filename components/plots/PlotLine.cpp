// PlotLine: each point's distance across the line, along the surface normal, by its place along it.
#include "components/plots/PlotLine.h"

#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

// Where is the distance from the first position towards the third, and deviation is the distance
// along the unit surface normal. With first (0,0,0), third (10,0,0) and normal (0,0,2), point
// (4,1,0.3) gives where 4 and deviation 0.3.
PlotShape PlotLine::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                          const std::string*) const {
    PlotShape shape;
    shape.style = PlotShape::Style::Profile;
    fg::Vec first = PositionOf(feature, FeaturePosition::First);
    fg::Vec third = PositionOf(feature, FeaturePosition::Third);
    shape.size = (third - first).norm();
    auto along = fg::Normalized(third - first);
    auto normal = fg::Normalized(SurfaceNormalOf(feature));
    // Coinciding positions or a zero normal leave a sized shape with no samples.
    if (!along || !normal) return shape;
    for (const FeatureVector& point : points) {
        fg::Vec w = fg::ToVec(point) - first;
        shape.samples.push_back({w.dot(*along), 0, w.dot(*normal), 0});
    }
    RemoveMean(shape.samples);
    return shape;
}

}  // namespace quillmet
