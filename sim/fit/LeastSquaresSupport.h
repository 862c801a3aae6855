// LeastSquaresSupport: what the least-squares fits of every shape share: the points' centroid and
// spread, the fit quality, subsets of many points, the principal directions, the normals' axis,
// the circle in a plane that starts the axis and ellipse fits, and the degenerate-fit error.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <Eigen/SVD>

#include "sim/fit/Frame.h"
#include "sim/fit/Shapes.h"

namespace quillmet::sim::LeastSquares::detail {

// Above this many points the start of an axis fit is found on an evenly spread subset; the final
// iterations always use every point.
constexpr size_t kStartSubset = 2000;
// Candidate starts of an axis are compared on fewer points still.
constexpr size_t kScoreSubset = 256;
// A fitted size beyond this many times the points' spread means the points do not define it.
constexpr double kTooLarge = 1e6;

void Require(size_t count, size_t minimum, const char* feature);

[[noreturn]] void Degenerate(const std::string& what);

template <class V>
V Centroid(std::span<const V> points) {
    V sum = V::Zero();
    for (const V& p : points) sum += p;
    V c = sum / double(points.size());
    // A second pass removes the rounding of large coordinates.
    V correction = V::Zero();
    for (const V& p : points) correction += p - c;
    return c + correction / double(points.size());
}

// Root mean square distance of the points from their centroid: the size of the problem.
template <class V>
double Spread(std::span<const V> points, const V& centroid) {
    double sum = 0;
    for (const V& p : points) sum += (p - centroid).squaredNorm();
    return std::sqrt(sum / double(points.size()));
}

// Accumulates deviations into a fit's quality.
struct QualityAccumulator {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    double sumOfSquares = 0;
    size_t count = 0;
    void Add(double d) {
        low = std::min(low, d);
        high = std::max(high, d);
        sumOfSquares += d * d;
        ++count;
    }
    void Into(FitQuality& q) const {
        q.form = count ? high - low : 0;
        q.rms = count ? std::sqrt(sumOfSquares / double(count)) : 0;
    }
};

template <class V>
std::vector<V> Subset(std::span<const V> points, size_t maximum) {
    std::vector<V> subset;
    if (points.size() <= maximum) return {points.begin(), points.end()};
    subset.reserve(maximum);
    double stride = double(points.size()) / double(maximum);
    for (size_t i = 0; i < maximum; ++i) subset.push_back(points[size_t(double(i) * stride)]);
    return subset;
}

// Singular values (descending) and right singular vectors of the centred points.
template <int D>
Eigen::JacobiSVD<Eigen::Matrix<double, Eigen::Dynamic, D>> CentredSvd(
    std::span<const Eigen::Matrix<double, D, 1>> points, const Eigen::Matrix<double, D, 1>& centroid) {
    Eigen::Matrix<double, Eigen::Dynamic, D> m(points.size(), D);
    for (size_t i = 0; i < points.size(); ++i) m.row(Eigen::Index(i)) = (points[i] - centroid).transpose();
    return Eigen::JacobiSVD<Eigen::Matrix<double, Eigen::Dynamic, D>>(m, Eigen::ComputeFullV);
}

// The direction the normals are all perpendicular to (an axis), when enough normals are known.
std::optional<Vec3> AxisFromNormals(std::span<const Vec3> normals, size_t pointCount);

// All eigen directions of the normals' scatter (a cone's axis is one of them).
std::vector<Vec3> NormalDirections(std::span<const Vec3> normals, size_t pointCount);

Vec3 PositiveDominant(const Vec3& v);

// Kasa's algebraic circle refined geometrically, on points centred about their centroid.
Circle2Fit FitCircle2Centred(std::span<const Vec2> points, double scale);

// Splits values into two groups at the gap that leaves the least spread within them; returns the
// threshold between the groups.
double SplitInTwo(std::vector<double> values);

// Points of a plane in its own coordinates, with their mean height above it.
struct InPlane {
    std::vector<Vec2> points;
    double height = 0;
};
InPlane Project(std::span<const Vec3> points, const Frame& plane);

// A 2-D fit made about the points' centroid, for conditioning, and moved back.
template <class Fit, class FitCentred>
Fit FitAboutCentroid(std::span<const Vec2> points, const char* feature, FitCentred fitCentred) {
    Vec2 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate(std::string(feature) + ": the points coincide");
    std::vector<Vec2> centred;
    centred.reserve(points.size());
    for (const Vec2& p : points) centred.push_back(p - c);
    Fit fit = fitCentred(centred, scale);
    fit.centre += c;
    return fit;
}

}  // namespace quillmet::sim::LeastSquares::detail
