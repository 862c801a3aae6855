// PlotGeometry: the feature's positions and axes; angles, radial deviations and levels round an axis.
#include "components/plots/PlotGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillmet {

namespace fg = featureGeometry;

// Heights and samples are pushed together, so index i of one matches index i of the other, and a
// point on the axis drops out of both. The deviation is the point's distance from the axis minus
// the nominal radius at its height.
PlotShape RoundPlotShape(const std::vector<FeatureVector>& points, const fg::Vec& axisPoint, const fg::Vec& axis,
                         const std::function<double(double)>& radiusAt, double levelTolerance) {
    PlotShape shape;
    shape.style = PlotShape::Style::Polar;
    fg::Vec u, v;
    fg::PlaneBasis(axis, u, v);
    std::vector<double> heights;
    for (const FeatureVector& point : points) {
        fg::Vec w = fg::ToVec(point) - axisPoint;
        double t = w.dot(axis);
        w -= t * axis;
        if (w.norm() < 1e-12) continue;  // a point on the axis has no angle
        shape.samples.push_back({fg::AngleAround(w, u, v), 0, w.norm() - radiusAt(t), 0});
        heights.push_back(t);
    }
    // A level starts at any height more than levelTolerance above the previous level's start, not
    // the previous height, so a slow drift is cut into levels. With tolerance 0.05, heights 0,
    // 0.03, 0.07 and 0.2 give starts 0, 0.07 and 0.2.
    std::vector<double> levels = heights;
    std::sort(levels.begin(), levels.end());
    std::vector<double> starts;
    for (double h : levels) {
        if (starts.empty() || h - starts.back() > levelTolerance) starts.push_back(h);
    }
    for (size_t i = 0; i < shape.samples.size(); ++i) {
        // This finds the last start at or below the height, with a small slack for rounding, so
        // 0.03 and 0.07 above fall in groups 0 and 1. The lowest height is always the first start,
        // so no group is below 0.
        auto level = std::upper_bound(starts.begin(), starts.end(), heights[i] + 1e-12);
        shape.samples[i].group = static_cast<int>(level - starts.begin()) - 1;
    }
    RemoveMean(shape.samples);
    return shape;
}

fg::Vec FeatureAxis(const FeatureCalculation& feature) {
    fg::Vec normal = fg::PlaneNormal(feature.ActivePlane());
    double i, j, k;
    feature.GetDirectionVector(i, j, k);
    // A zero vector cannot be normalized, so the normal stands in; an axis exactly perpendicular
    // to the normal is kept unflipped.
    fg::Vec axis = fg::Normalized(fg::Vec(i, j, k)).value_or(normal);
    return axis.dot(normal) < 0 ? fg::Vec(-axis) : axis;
}

fg::Vec PositionOf(const FeatureCalculation& feature, FeaturePosition which) {
    double x, y, z;
    switch (which) {
        case FeaturePosition::First: feature.GetFirstPosition(x, y, z); break;
        case FeaturePosition::Second: feature.GetSecondPosition(x, y, z); break;
        case FeaturePosition::Third: feature.GetThirdPosition(x, y, z); break;
    }
    return {x, y, z};
}

fg::Vec SurfaceNormalOf(const FeatureCalculation& feature) {
    double i, j, k;
    feature.GetSurfaceNormal(i, j, k);
    return {i, j, k};
}

}  // namespace quillmet
