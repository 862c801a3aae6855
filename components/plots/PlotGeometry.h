// PlotGeometry: the feature's geometry as the plots read it, and the polar plot of points round an
// axis (circles, cylinders, cones, spheres): each point's angle about the axis, its radial
// deviation, and its level along the axis as its group.
#pragma once

#include <functional>
#include <vector>

#include "components/calc/FeatureGeometry.h"
#include "components/plots/FormPlot.h"

namespace quillmet {

// radiusAt gives the nominal radius at a height along the axis from the axis point. Points whose
// heights lie within levelTolerance of each other share a group, numbered from the lowest.
PlotShape RoundPlotShape(const std::vector<FeatureVector>& points, const featureGeometry::Vec& axisPoint,
                         const featureGeometry::Vec& axis, const std::function<double(double)>& radiusAt,
                         double levelTolerance);

// The axis of a feature whose DirectionVector may be missing: the vector when it is one, else the
// working plane's normal; turned towards that normal.
featureGeometry::Vec FeatureAxis(const FeatureCalculation& feature);

enum class FeaturePosition { First, Second, Third };
featureGeometry::Vec PositionOf(const FeatureCalculation& feature, FeaturePosition which);
featureGeometry::Vec SurfaceNormalOf(const FeatureCalculation& feature);

}  // namespace quillmet
