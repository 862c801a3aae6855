// LeastSquaresWidth: two parallel faces (planes in space, lines in a plane), the points grouped by
// their probe vectors or, without them, by the split that leaves the flattest faces.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <Eigen/Eigenvalues>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/LeastSquaresSupport.h"

namespace quillmet::sim::LeastSquares {
using namespace detail;
namespace {

template <int D>
struct WidthCore {
    using V = Eigen::Matrix<double, D, 1>;
    V normal;
    double first = 0, second = 0;  // offsets of the two faces along the normal
    double form = 0, rms = 0;
};

template <int D>
WidthCore<D> FitWidthCore(std::span<const Eigen::Matrix<double, D, 1>> points,
                          std::span<const Eigen::Matrix<double, D, 1>> normals) {
    using V = Eigen::Matrix<double, D, 1>;
    using M = Eigen::Matrix<double, D, D>;
    size_t n = points.size();
    V centroid = Centroid(points);
    std::vector<int> group(n, -1);

    // The two faces' normals are opposite: the main direction of the normals' scatter crosses
    // the width, and each point's side follows its normal.
    size_t known = 0;
    M scatter = M::Zero();
    if (normals.size() == n) {
        for (const V& v : normals) {
            if (v.squaredNorm() < 0.25) continue;
            V u = v.normalized();
            scatter += u * u.transpose();
            ++known;
        }
    }
    std::optional<V> across;  // from the probe vectors, when they tell
    if (known >= 2 && known * 2 >= n) {
        Eigen::SelfAdjointEigenSolver<M> es(scatter);
        across = es.eigenvectors().col(D - 1);
        for (size_t i = 0; i < n; ++i)
            if (normals[i].squaredNorm() >= 0.25) group[i] = normals[i].dot(*across) > 0 ? 0 : 1;
        // Points without a normal join the face they lie nearer to.
        V c0 = V::Zero(), c1 = V::Zero();
        size_t k0 = 0, k1 = 0;
        for (size_t i = 0; i < n; ++i) {
            if (group[i] == 0) c0 += points[i], ++k0;
            if (group[i] == 1) c1 += points[i], ++k1;
        }
        if (k0 && k1) {
            c0 /= double(k0);
            c1 /= double(k1);
            for (size_t i = 0; i < n; ++i)
                if (group[i] < 0)
                    group[i] = std::abs(across->dot(points[i] - c0)) <= std::abs(across->dot(points[i] - c1)) ? 0 : 1;
        }
    } else {
        // Without normals: from each principal direction, split the points in two along it, fit the
        // faces' common normal, split again along that normal, until the groups settle; the
        // grouping whose faces are flattest for their distance wins.
        auto svd = CentredSvd<D>(points, centroid);
        double bestScore = std::numeric_limits<double>::infinity();
        for (int k = 0; k < D; ++k) {
            V axis = svd.matrixV().col(k);
            std::vector<int> trial(n);
            double score = std::numeric_limits<double>::infinity();
            for (int round = 0; round < 10; ++round) {
                std::vector<double> proj(n);
                for (size_t i = 0; i < n; ++i) proj[i] = axis.dot(points[i] - centroid);
                double threshold = SplitInTwo(proj);
                std::vector<int> next(n);
                for (size_t i = 0; i < n; ++i) next[i] = proj[i] < threshold ? 0 : 1;
                V c[2] = {V::Zero(), V::Zero()};
                size_t count[2] = {0, 0};
                for (size_t i = 0; i < n; ++i) c[next[i]] += points[i], ++count[next[i]];
                if (!count[0] || !count[1]) break;
                c[0] /= double(count[0]);
                c[1] /= double(count[1]);
                M pooled = M::Zero();
                for (size_t i = 0; i < n; ++i) {
                    V d = points[i] - c[next[i]];
                    pooled += d * d.transpose();
                }
                Eigen::SelfAdjointEigenSolver<M> es(pooled);
                V normal = es.eigenvectors().col(0);
                double separation = std::abs(normal.dot(c[1] - c[0]));
                score = std::sqrt(std::max(es.eigenvalues()[0], 0.0) / double(n)) / (separation + 1e-300);
                bool settled = next == trial;
                trial = next;
                axis = normal;
                if (settled) break;
            }
            if (score < bestScore) {
                bestScore = score;
                group = trial;
            }
        }
    }
    // Group 0 is the face of the first point.
    if (group[0] == 1)
        for (int& g : group) g = g < 0 ? g : 1 - g;
    V c[2] = {V::Zero(), V::Zero()};
    size_t count[2] = {0, 0};
    for (size_t i = 0; i < n; ++i) {
        if (group[i] < 0) continue;
        c[group[i]] += points[i];
        ++count[group[i]];
    }
    if (!count[0] || !count[1]) Degenerate("width: the points do not lie on two faces");
    c[0] /= double(count[0]);
    c[1] /= double(count[1]);
    M pooled = M::Zero();
    for (size_t i = 0; i < n; ++i) {
        if (group[i] < 0) continue;
        V d = points[i] - c[group[i]];
        pooled += d * d.transpose();
    }
    Eigen::SelfAdjointEigenSolver<M> es(pooled);
    WidthCore<D> core;
    core.normal = es.eigenvectors().col(0);
    // The normal must be the one direction without spread: a second one means the faces' points
    // lie on lines, as the fewest points do (two on one face, one on the other); the probe vectors
    // then give the direction across.
    if (es.eigenvalues()[1] <= 1e-18 * std::max(es.eigenvalues()[D - 1], 1e-300)) {
        if (!across) Degenerate("width: the points on the faces do not define their direction");
        core.normal = *across;
    }
    if (core.normal.dot(c[1] - c[0]) < 0) core.normal = -core.normal;
    core.first = core.normal.dot(c[0]);
    core.second = core.normal.dot(c[1]);
    QualityAccumulator q[2];
    for (size_t i = 0; i < n; ++i) {
        if (group[i] < 0) continue;
        q[group[i]].Add(core.normal.dot(points[i]) - (group[i] ? core.second : core.first));
    }
    FitQuality f0, f1;
    q[0].Into(f0);
    q[1].Into(f1);
    core.form = std::max(f0.form, f1.form);
    core.rms = std::sqrt((q[0].sumOfSquares + q[1].sumOfSquares) / double(q[0].count + q[1].count));
    if (core.second - core.first <= 0) Degenerate("width: the faces do not lie apart");
    return core;
}

}  // namespace

WidthFit FitWidth(std::span<const Vec3> points, std::span<const Vec3> normals) {
    // Two parallel faces in space need four points, or three with the probe vectors across them.
    Require(points.size(), normals.size() == points.size() ? 3 : 4, "width");
    WidthCore<3> core = FitWidthCore<3>(points, normals);
    WidthFit fit;
    fit.normal = core.normal;
    fit.width = core.second - core.first;
    Vec3 c = Centroid(points);
    fit.point = c + fit.normal * ((core.first + core.second) / 2 - fit.normal.dot(c));
    fit.form = core.form;
    fit.rms = core.rms;
    return fit;
}

WidthFit FitWidthInPlane(std::span<const Vec3> points, std::span<const Vec3> normals, const Frame& plane) {
    Require(points.size(), 3, "width");
    InPlane projected = Project(points, plane);
    std::vector<Vec2> projectedNormals;
    for (const Vec3& n : normals) {
        Vec2 m(plane.u.dot(n), plane.v.dot(n));
        projectedNormals.push_back(m.squaredNorm() > 0.25 ? Vec2(m.normalized()) : Vec2(Vec2::Zero()));
    }
    WidthCore<2> core = FitWidthCore<2>(projected.points, projectedNormals);
    WidthFit fit;
    fit.normal = plane.DirectionToWorld(Vec3(core.normal.x(), core.normal.y(), 0));
    fit.width = core.second - core.first;
    Vec2 c = Centroid(std::span<const Vec2>(projected.points));
    Vec2 mid = c + core.normal * ((core.first + core.second) / 2 - core.normal.dot(c));
    fit.point = plane.ToWorld(Vec3(mid.x(), mid.y(), projected.height));
    fit.form = core.form;
    fit.rms = core.rms;
    return fit;
}

}  // namespace quillmet::sim::LeastSquares
