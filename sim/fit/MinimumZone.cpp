// MinimumZone: sequential linear programming. Around the current estimate each point's radial
// distance is linear in the small moves of the centre (or axis); a linear program finds the move
// that best lowers the largest distance (MCC), raises the smallest (MIC) or narrows their
// difference (MRS) within a trust region, and the region grows or shrinks with how well the
// linear model predicted the true change. Only the points that can matter enter each program;
// any point that the solution would violate is added and the program solved again.
#include "sim/fit/MinimumZone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/LinearProgram.h"

namespace quillmet::sim::MinimumZone {
namespace {

// One row per point: the gradient of that point's radial distance with respect to the D move
// parameters.
template <int D>
using Gradients = Eigen::Matrix<double, Eigen::Dynamic, D>;

// Each sign is one group of the objective, and a group with sign s lowers the largest s times rho:
// +1 lowers the largest distance, -1 raises the smallest, and both together narrow the spread.
std::vector<double> Signs(Criterion criterion) {
    switch (criterion) {
        case Criterion::Circumscribed: return {1.0};
        case Criterion::Inscribed: return {-1.0};
        case Criterion::RadialSeparation: return {1.0, -1.0};
    }
    // Reached only for a value outside the enumerators; it falls back to the circumscribed sign.
    return {1.0};
}

// Sums the largest signed distance of each group; for the radial separation with rho {4, 5, 7}
// that is 7 + (-4) = 3, the zone's width.
double Objective(const std::vector<double>& rho, const std::vector<double>& signs) {
    double sum = 0;
    for (double s : signs) {
        double top = -std::numeric_limits<double>::infinity();
        for (double r : rho) top = std::max(top, s * r);
        sum += top;
    }
    return sum;
}

// radii(state, rho, gradients) fills each point's radial distance and its gradient with respect to
// the D move parameters (all lengths); move(state, delta) applies a move.
template <int D, class State, class Radii, class Move>
State Minimax(State state, Radii radii, Move move, Criterion criterion, size_t n, double scale) {
    const std::vector<double> signs = Signs(criterion);
    const int groups = int(signs.size());
    std::vector<double> rho(n), trialRho(n);
    Gradients<D> grad(Eigen::Index(n), D), trialGrad(Eigen::Index(n), D);
    radii(state, rho, grad);
    double objective = Objective(rho, signs);
    double trust = 0.1 * scale;
    const double tolerance = 1e-12 * scale;
    // Each program starts from the 2D + 2 points that currently set each group's level (6 for a
    // circle, 10 for a cylinder), or from all points when there are fewer.
    const size_t startActive = std::min(n, size_t(2 * D + 2));

    for (int iteration = 0; iteration < 300; ++iteration) {
        std::vector<std::vector<size_t>> active(static_cast<size_t>(groups));
        std::vector<double> top(static_cast<size_t>(groups));
        for (int k = 0; k < groups; ++k) {
            std::vector<size_t> order(n);
            std::iota(order.begin(), order.end(), size_t{0});
            // Only the first startActive places are sorted, by signed distance from largest down.
            std::partial_sort(
                order.begin(), order.begin() + Eigen::Index(startActive), order.end(),
                [&](size_t a, size_t b) { return signs[size_t(k)] * rho[a] > signs[size_t(k)] * rho[b]; });
            active[size_t(k)].assign(order.begin(), order.begin() + Eigen::Index(startActive));
            // A level above every constraint over the whole trust region keeps z = 0 feasible.
            double level = -std::numeric_limits<double>::infinity();
            // The linearised signed distance of point i cannot exceed s*rho + |grad|_1 * trust
            // anywhere in the box |delta_j| <= trust, so every right-hand side b below stays at
            // least tolerance above zero, as Maximise requires.
            for (size_t i = 0; i < n; ++i)
                level = std::max(level, signs[size_t(k)] * rho[i] + grad.row(Eigen::Index(i)).cwiseAbs().sum() * trust);
            top[size_t(k)] = level + tolerance;
        }
        Eigen::Matrix<double, D, 1> delta;
        std::vector<double> levels(static_cast<size_t>(groups));
        for (int round = 0; round < 100; ++round) {
            size_t rows = D;
            for (const auto& a : active) rows += a.size();
            // Variables are z_j = delta_j + trust, which shifts the box to [0, 2 trust] so that z
            // >= 0, plus one slack t_k per group with level_k = top_k - t_k. Maximising the sum of
            // the slacks minimises the sum of the levels.
            Eigen::MatrixXd a = Eigen::MatrixXd::Zero(Eigen::Index(rows), D + groups);
            Eigen::VectorXd b = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(rows));
            Eigen::VectorXd c = Eigen::VectorXd::Zero(D + groups);
            c.tail(groups).setOnes();
            Eigen::Index row = 0;
            for (int k = 0; k < groups; ++k)
                for (size_t i : active[size_t(k)]) {
                    Eigen::Matrix<double, 1, D> g = signs[size_t(k)] * grad.row(Eigen::Index(i));
                    a.block<1, D>(row, 0) = g;
                    a(row, D + k) = 1;
                    // Expands s*(rho + grad*(z - trust)) <= top - t into the row g*z + t <= top -
                    // s*rho + trust*sum(g).
                    b[row] = top[size_t(k)] - signs[size_t(k)] * rho[i] + g.sum() * trust;
                    ++row;
                }
            // Upper bounds z_j <= 2 trust, that is delta_j <= trust.
            for (int j = 0; j < D; ++j, ++row) {
                a(row, j) = 1;
                b[row] = 2 * trust;
            }
            auto z = LinearProgram::Maximise(a, b, c);
            if (!z) throw FitError(FitError::Reason::Degenerate, "minimum zone: no bounded solution");
            // Undoes the shift of the variables.
            for (int j = 0; j < D; ++j) delta[j] = (*z)[j] - trust;
            for (int k = 0; k < groups; ++k) levels[size_t(k)] = top[size_t(k)] - (*z)[D + k];
            bool added = false;
            for (int k = 0; k < groups; ++k) {
                std::vector<std::pair<double, size_t>> violated;
                // Every point is checked against the solution, not just the active ones. At most
                // the eight worst violators per group are added before solving again, for up to
                // 100 rounds.
                for (size_t i = 0; i < n; ++i) {
                    double predicted = signs[size_t(k)] * (rho[i] + grad.row(Eigen::Index(i)).dot(delta));
                    if (predicted > levels[size_t(k)] + tolerance) violated.emplace_back(predicted, i);
                }
                std::sort(violated.rbegin(), violated.rend());
                for (size_t v = 0; v < std::min<size_t>(violated.size(), 8); ++v) {
                    active[size_t(k)].push_back(violated[v].second);
                    added = true;
                }
            }
            if (!added) break;
        }
        // The decrease that the linear model promises. Without at least tolerance of it the
        // estimate has converged.
        double predicted = objective - std::accumulate(levels.begin(), levels.end(), 0.0);
        if (predicted <= tolerance) break;
        State trial = move(state, delta);
        radii(trial, trialRho, trialGrad);
        double trialObjective = Objective(trialRho, signs);
        // Actual over predicted decrease. Any real decrease is accepted, and the region doubles
        // only when the model agreed well and the step reached the box's edge.
        double ratio = (objective - trialObjective) / predicted;
        if (ratio > 0) {
            state = trial;
            std::swap(rho, trialRho);
            std::swap(grad, trialGrad);
            objective = trialObjective;
            if (ratio > 0.75 && delta.template lpNorm<Eigen::Infinity>() > 0.9 * trust) trust *= 2;
        }
        // This also shrinks the region after a rejected step. Ratios between 0.25 and 0.75 leave
        // the region unchanged.
        if (ratio < 0.25) trust /= 4;
        if (trust < 1e-13 * scale) break;
    }
    return state;
}

// The radius that the criterion reports, and the zone's width, from the final distances.
template <class Fit>
void Finish(Fit& fit, const std::vector<double>& rho, Criterion criterion) {
    // With rho {9.9, 10.0, 10.3} the radius is 10.3 (circumscribed), 9.9 (inscribed) or 10.1
    // (separation). Form is always 0.4, and rms is taken about the reported radius.
    auto [low, high] = std::minmax_element(rho.begin(), rho.end());
    switch (criterion) {
        case Criterion::Circumscribed: fit.radius = *high; break;
        case Criterion::Inscribed: fit.radius = *low; break;
        case Criterion::RadialSeparation: fit.radius = (*low + *high) / 2; break;
    }
    fit.form = *high - *low;
    double sum = 0;
    for (double r : rho) sum += (r - fit.radius) * (r - fit.radius);
    fit.rms = std::sqrt(sum / double(rho.size()));
}

// An inscribed feature of points that do not surround it drifts off without bound.
void CheckDrift(double drift, double radius, double scale) {
    // Every caller passes its least-squares radius as both radius and scale, so a radius of 5
    // throws once the centre moves more than 20. The check runs for every criterion.
    if (!std::isfinite(drift) || drift > 2 * (radius + scale))
        throw FitError(FitError::Reason::Degenerate, "minimum zone: the points do not surround the feature");
}

}  // namespace

Circle2Fit FitCircle2(std::span<const Vec2> points, Criterion criterion) {
    Circle2Fit start = LeastSquares::FitCircle2(points);
    // Trust region and tolerances scale with the least-squares radius.
    double scale = start.radius;
    auto radii = [&](const Vec2& c, std::vector<double>& rho, Gradients<2>& grad) {
        for (size_t i = 0; i < points.size(); ++i) {
            Vec2 d = points[i] - c;
            rho[i] = d.norm();
            // The gradient of |p - c| in c is -(p - c)/|p - c|. A point exactly at the centre gets
            // a zero row.
            grad.row(Eigen::Index(i)) =
                rho[i] > 0 ? Eigen::RowVector2d(-d.transpose() / rho[i]) : Eigen::RowVector2d::Zero().eval();
        }
    };
    auto move = [](const Vec2& c, const Vec2& d) { return Vec2(c + d); };
    Vec2 centre = Minimax<2>(start.centre, radii, move, criterion, points.size(), scale);
    CheckDrift((centre - start.centre).norm(), start.radius, scale);
    Circle2Fit fit;
    fit.centre = centre;
    std::vector<double> rho(points.size());
    // The distances are recomputed at the final centre for the reported radius and quality.
    for (size_t i = 0; i < points.size(); ++i) rho[i] = (points[i] - centre).norm();
    Finish(fit, rho, criterion);
    return fit;
}

CircleFit FitCircleInPlane(std::span<const Vec3> points, const Frame& plane, Criterion criterion) {
    std::vector<Vec2> projected;
    projected.reserve(points.size());
    double height = 0;
    // Points are flattened into the plane's local coordinates. Their mean height places the
    // centre, and the plane's normal becomes the circle's.
    for (const Vec3& p : points) {
        Vec3 q = plane.ToLocal(p);
        projected.emplace_back(q.x(), q.y());
        height += q.z();
    }
    Circle2Fit c = FitCircle2(projected, criterion);
    CircleFit fit;
    fit.centre = plane.ToWorld(Vec3(c.centre.x(), c.centre.y(), height / double(points.size())));
    fit.normal = plane.w;
    fit.radius = c.radius;
    // Copies form and rms through the shared FitQuality base.
    static_cast<FitQuality&>(fit) = c;
    return fit;
}

CircleFit FitCircle(std::span<const Vec3> points, Criterion criterion) {
    PlaneFit plane = LeastSquares::FitPlane(points);
    // The circle's plane is the least-squares plane of the points.
    return FitCircleInPlane(points, Frame::AroundAxis(plane.point, plane.normal), criterion);
}

SphereFit FitSphere(std::span<const Vec3> points, Criterion criterion) {
    SphereFit start = LeastSquares::FitSphere(points);
    double scale = start.radius;
    auto radii = [&](const Vec3& c, std::vector<double>& rho, Gradients<3>& grad) {
        for (size_t i = 0; i < points.size(); ++i) {
            Vec3 d = points[i] - c;
            rho[i] = d.norm();
            grad.row(Eigen::Index(i)) =
                rho[i] > 0 ? Eigen::RowVector3d(-d.transpose() / rho[i]) : Eigen::RowVector3d::Zero().eval();
        }
    };
    auto move = [](const Vec3& c, const Vec3& d) { return Vec3(c + d); };
    // Same scheme as the circle, in three dimensions.
    Vec3 centre = Minimax<3>(start.centre, radii, move, criterion, points.size(), scale);
    CheckDrift((centre - start.centre).norm(), start.radius, scale);
    SphereFit fit;
    fit.centre = centre;
    std::vector<double> rho(points.size());
    for (size_t i = 0; i < points.size(); ++i) rho[i] = (points[i] - centre).norm();
    Finish(fit, rho, criterion);
    return fit;
}

CylinderFit FitCylinder(std::span<const Vec3> points, std::span<const Vec3> normals, Criterion criterion) {
    CylinderFit start = LeastSquares::FitCylinder(points, normals);
    // Tilts are moves of the axis at the lever of the points' length, so that every parameter is a length.
    double length = 0;
    // The largest axial distance of any point from the start point.
    for (const Vec3& p : points) length = std::max(length, std::abs(start.axis.dot(p - start.point)));
    // Tilts are scaled by lever, so a tilt parameter is the sideways move of the axis at that
    // distance. For a point at axial height z its radial effect is z/lever times the shift's.
    double lever = std::max(length, start.radius);
    double scale = start.radius;
    auto radii = [&](const Frame& f, std::vector<double>& rho, Gradients<4>& grad) {
        for (size_t i = 0; i < points.size(); ++i) {
            Vec3 q = f.ToLocal(points[i]);
            rho[i] = std::hypot(q.x(), q.y());
            double cx = rho[i] > 0 ? q.x() / rho[i] : 0, cy = rho[i] > 0 ? q.y() / rho[i] : 0;
            // The first two parameters shift the axis across, and the last two tilt it about the
            // frame origin.
            grad.row(Eigen::Index(i)) << -cx, -cy, -cx * q.z() / lever, -cy * q.z() / lever;
        }
    };
    auto move = [lever](const Frame& f, const Eigen::Vector4d& d) {
        return Frame::AroundAxis(f.ToWorld(Vec3(d[0], d[1], 0)),
                                 f.DirectionToWorld(Vec3(d[2] / lever, d[3] / lever, 1)));
    };
    Frame frame = Minimax<4>(Frame::AroundAxis(start.point, start.axis), radii, move, criterion, points.size(), scale);
    Vec3 offset = frame.origin - start.point;
    // Only the drift across the start axis counts, since sliding along the axis changes no
    // distance.
    CheckDrift((offset - start.axis * start.axis.dot(offset)).norm(), start.radius, scale);
    CylinderFit fit;
    // Keeps the axis pointing the same way as the least-squares axis.
    fit.axis = frame.w.dot(start.axis) < 0 ? Vec3(-frame.w) : frame.w;
    // Moves the reported point along the axis to sit level with the least-squares point.
    fit.point = frame.origin + fit.axis * fit.axis.dot(start.point - frame.origin);
    std::vector<double> rho(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Vec3 d = points[i] - fit.point;
        // Distances from the final axis, not from the frame used during the iterations.
        rho[i] = (d - fit.axis * fit.axis.dot(d)).norm();
    }
    Finish(fit, rho, criterion);
    return fit;
}

}  // namespace quillmet::sim::MinimumZone
