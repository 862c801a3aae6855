// LeastSquaresCone: the geometric cone fit, its axis found among the normals' directions and the
// points' principal ones, or from a cylinder as the last resort.
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <Eigen/Cholesky>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/LeastSquaresAxis.h"
#include "sim/fit/LeastSquaresSupport.h"
#include "sim/fit/LevenbergMarquardt.h"

namespace quillmet::sim::LeastSquares {
using namespace detail;
namespace {

// Signed distance of a local point from the cone's generating line in the (ρ, z) half-plane. The
// surface is ρ = radius + z·tan(halfAngle), so radius is the cone's radius where the frame's z is
// zero.
double ConeResidual(const Vec3& q, double radius, double c, double s) {
    return (std::sqrt(q.x() * q.x() + q.y() * q.y()) - radius) * c - q.z() * s;
}

// Sum of squared ConeResidual over the points, each taken in the state's frame. It serves as the
// refinement's cost and as part of the score by which starts compete.
double ConeCost(std::span<const Vec3> points, const AxisState& st) {
    double c = std::cos(st.halfAngle), s = std::sin(st.halfAngle), sum = 0;
    for (const Vec3& p : points) {
        double r = ConeResidual(st.frame.ToLocal(p), st.radius, c, s);
        sum += r * r;
    }
    return sum;
}

template <class Points>
AxisState RefineCone(const Points& points, AxisState start, double scale) {
    // Each row differentiates the residual by step's six parameters in order: the axis offsets,
    // its tilts, the radius and the half angle. A point on the axis (ρ = 0) has no radial
    // direction and is left out.
    auto residuals = [&](const AxisState& st, auto&& emit) {
        double c = std::cos(st.halfAngle), s = std::sin(st.halfAngle);
        for (const Vec3& p : points) {
            Vec3 q = st.frame.ToLocal(p);
            double rho = std::sqrt(q.x() * q.x() + q.y() * q.y());
            if (rho == 0) continue;
            double cx = q.x() / rho, cy = q.y() / rho;
            emit(Eigen::Matrix<double, 6, 1>(-cx * c, -cy * c, -cx * q.z() * c - q.x() * s, -cy * q.z() * c - q.y() * s,
                                             -c, -(rho - st.radius) * s - q.z() * c),
                 (rho - st.radius) * c - q.z() * s);
        }
    };
    // Moves the frame by the offsets and tilts, then adds the radius and half-angle changes.
    // FitCone checks the resulting angle afterwards.
    auto step = [](const AxisState& st, const Eigen::Matrix<double, 6, 1>& d) {
        AxisState n = st;
        n.frame = MoveAxis(st.frame, d[0], d[1], d[2], d[3]);
        n.radius = st.radius + d[4];
        n.halfAngle = st.halfAngle + d[5];
        return n;
    };
    auto cost = [&](const AxisState& s) { return ConeCost(points, s); };
    return LevenbergMarquardt<6>(start, residuals, step, cost, scale);
}

// Where a cone fit starts around an axis: the circle of the projections gives the axis position,
// a straight line through (height, radius) the radius and the slope.
std::optional<AxisState> StartConeAroundAxis(std::span<const Vec3> points, const Vec3& centroid, const Vec3& direction,
                                             double scale) {
    auto start = StartAroundAxis(points, centroid, direction, scale);
    if (!start) return std::nullopt;
    Eigen::Matrix2d ata = Eigen::Matrix2d::Zero();
    Eigen::Vector2d atb = Eigen::Vector2d::Zero();
    for (const Vec3& p : points) {
        Vec3 q = start->frame.ToLocal(p);
        // Fits ρ/scale = line[0] + line[1]·z/scale by normal equations. Scaling keeps both columns
        // near unit size, and line[1] is dρ/dz, the tangent of the half angle.
        Eigen::Vector2d row(1.0, q.z() / scale);
        ata += row * row.transpose();
        atb += row * std::sqrt(q.x() * q.x() + q.y() * q.y()) / scale;
    }
    // The two columns are dependent when every point has the same height along the axis. For
    // example, all z = 0 gives ata = [[n, 0], [0, 0]], from which no slope can be found.
    if (std::abs(ata.determinant()) < 1e-12 * ata.squaredNorm()) return std::nullopt;
    Eigen::Vector2d line = ata.ldlt().solve(atb);
    start->radius = line[0] * scale;
    start->halfAngle = std::atan(line[1]);
    return start;
}

}  // namespace

ConeFit FitCone(std::span<const Vec3> points, std::span<const Vec3> normals) {
    // Six parameters (four for the axis, plus the radius and the half angle) need at least six
    // points.
    Require(points.size(), 6, "cone");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("cone: the points coincide");
    std::vector<Vec3> subset = Subset(points, kStartSubset);
    // The axis is one of the normals' eigen directions or near one of the points' principal ones;
    // a cylinder fitted first is the last resort, since on a cone's points it converges slowly.
    std::vector<Vec3> axes = NormalDirections(normals, points.size());
    for (const Vec3& a : CandidateAxes(points, c, {})) axes.push_back(a);
    AxisSearch search;
    // Starts take their own few points but keep the whole set's centroid and scale.
    search.start = [&](std::span<const Vec3> few, const Vec3& axis) {
        return StartConeAroundAxis(few, c, axis, scale);
    };
    search.refine = [&](const AxisState& start) { return RefineCone(subset, start, scale); };
    search.score = [&](const AxisState& s) {
        return ConeCost(subset, s) + kNormalWeight * scale * scale * NormalMisfit(normals, s.frame.w, true);
    };
    // A refined half angle of ±90° or more is a plane or worse, not a cone.
    search.acceptable = [](const AxisState& s) { return std::abs(s.halfAngle) < std::numbers::pi / 2; };
    std::optional<AxisState> best = BestRefinedStart(subset, axes, scale, search);
    // A FitError from the cylinder only leaves best empty, so the failure is reported as the
    // cone's own.
    if (!best) {
        try {
            AxisState cylinder = FitCylinderState(subset, {}, c, scale);
            if (auto start = StartConeAroundAxis(subset, c, cylinder.frame.w, scale)) {
                AxisState s = RefineCone(subset, *start, scale);
                if (std::isfinite(search.score(s)) && search.acceptable(s)) best = s;
            }
        } catch (const FitError&) {
        }
    }
    if (!best) Degenerate("cone: the points do not define a cone");
    // With at most kStartSubset points the subset is the whole set, and best has already been
    // refined on it.
    AxisState s = subset.size() == points.size() ? *best : RefineCone(points, *best, scale);
    double limit = 89.0 * std::numbers::pi / 180;
    if (!s.frame.origin.allFinite() || !std::isfinite(s.radius) || !std::isfinite(s.halfAngle) ||
        std::abs(s.halfAngle) > limit)
        Degenerate("cone: the points do not define a cone");
    ConeFit fit;
    fit.axis = s.frame.w;
    // The reported point is the centroid's foot on the axis, and the radius is taken there. Radius
    // 2 at the frame origin, half angle 0.1 and t = 5 give 2 + 5·tan 0.1 ≈ 2.50.
    double t = fit.axis.dot(c - s.frame.origin);
    fit.point = s.frame.origin + fit.axis * t;
    fit.radius = s.radius + t * std::tan(s.halfAngle);
    fit.halfAngle = s.halfAngle;
    // Reversing the axis flips the sign of z, so the same surface is described with a positive
    // half angle.
    if (fit.halfAngle < 0) {
        fit.axis = -fit.axis;
        fit.halfAngle = -fit.halfAngle;
    }
    if (fit.radius <= 0 || fit.radius > kTooLarge * scale) Degenerate("cone: the points do not define a cone");
    QualityAccumulator q;
    for (const Vec3& p : points) q.Add(DeviationFromCone(p, fit));
    q.Into(fit);
    return fit;
}

}  // namespace quillmet::sim::LeastSquares
