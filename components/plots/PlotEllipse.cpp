// PlotEllipse: each point's distance from the ellipse, out positive, round the ellipse.
#include "components/plots/PlotEllipse.h"

#include <algorithm>
#include <cmath>

#include "components/plots/PlotGeometry.h"

namespace quillmet {

namespace fg = featureGeometry;

PlotShape PlotEllipse::Shape(const FeatureCalculation& feature, const std::vector<FeatureVector>& points,
                             const std::string*) const {
    PlotShape shape;
    shape.style = PlotShape::Style::Polar;
    fg::Vec centre = PositionOf(feature, FeaturePosition::First);
    fg::Vec normal = fg::PlaneNormal(feature.ActivePlane());
    fg::Vec u, v;
    fg::PlaneBasis(normal, u, v);
    fg::Vec major = fg::DirectionAt(feature.Offset(), u, v);
    fg::Vec minor = normal.cross(major);
    double a = feature.Diameter() / 2;
    double b = feature.Diameter2() / 2;
    shape.size = std::max(a, b);
    if (!(a > 0) || !(b > 0)) return shape;
    for (const FeatureVector& point : points) {
        fg::Vec w = fg::ToVec(point) - centre;
        double x = w.dot(major);
        double y = w.dot(minor);
        double scaled = std::hypot(x / a, y / b);
        if (scaled < 1e-12) continue;
        // The ellipse's point on the same scaled ray: near enough the nearest one for a form plot.
        double ex = x / scaled;
        double ey = y / scaled;
        double distance = std::hypot(x - ex, y - ey) * (scaled >= 1 ? 1 : -1);
        shape.samples.push_back({fg::AngleAround(w - w.dot(normal) * normal, u, v), 0, distance, 0});
    }
    RemoveMean(shape.samples);
    return shape;
}

}  // namespace quillmet
