// PlotPlane: each point's height above the face, over the face: the parallelogram of a plane, the
// ring of a circular plane, the three positions of an offset plane.
#include "components/plots/PlotPlane.h"

#include <algorithm>

#include "agent/FeatureType.h"
#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

PlotShape PlotPlane::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                           const std::string*) const {
    PlotShape shape;
    shape.style = PlotShape::Style::Area;
    fg::Vec first = PositionOf(feature, FeaturePosition::First);
    double i, j, k;
    feature.GetDirectionVector(i, j, k);
    auto normal = fg::Normalized(fg::Vec(i, j, k));
    if (!normal) return shape;
    int16_t type = feature.FeatureType();
    fg::Vec u, v;
    fg::PlaneBasis(*normal, u, v);
    if (type == featureType::kCircularPlane) {
        shape.round = true;
        shape.size = feature.Diameter();
    } else if (type == featureType::kPlane) {
        fg::Vec width = PositionOf(feature, FeaturePosition::Second) - first;
        fg::Vec depth = PositionOf(feature, FeaturePosition::Third) - first;
        if (auto along = fg::Normalized(width - width.dot(*normal) * *normal)) {
            u = *along;
            v = normal->cross(u);
        }
        shape.size = width.norm();
        shape.size2 = depth.dot(v);
    }
    // An offset plane's points each belong to their own step: its position there is nominal.
    const fg::Vec nominal[] = {first, PositionOf(feature, FeaturePosition::Second),
                               PositionOf(feature, FeaturePosition::Third)};
    for (size_t n = 0; n < points.size(); ++n) {
        fg::Vec p = fg::ToVec(points[n]);
        fg::Vec base = type == featureType::kOffsetPlane && n < 3 ? nominal[n] : first;
        fg::Vec w = p - first;
        shape.samples.push_back({w.dot(u), w.dot(v), (p - base).dot(*normal), 0});
    }
    if (type == featureType::kOffsetPlane) {
        // Over the box the three positions span.
        double low = 0, high = 0, low2 = 0, high2 = 0;
        for (const PlotSample& s : shape.samples) {
            low = std::min(low, s.where);
            high = std::max(high, s.where);
            low2 = std::min(low2, s.across);
            high2 = std::max(high2, s.across);
        }
        for (PlotSample& s : shape.samples) {
            s.where -= low;
            s.across -= low2;
        }
        shape.size = high - low;
        shape.size2 = high2 - low2;
    }
    RemoveMean(shape.samples);
    return shape;
}

}  // namespace quillmet
