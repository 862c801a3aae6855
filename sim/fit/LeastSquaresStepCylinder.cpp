// LeastSquaresStepCylinder: two coaxial cylinders, the points grouped by their radius about the axis.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/LeastSquaresAxis.h"
#include "sim/fit/LeastSquaresSupport.h"
#include "sim/fit/LevenbergMarquardt.h"

namespace quillmet::sim::LeastSquares {
using namespace detail;

StepCylinderFit FitStepCylinder(std::span<const Vec3> points, std::span<const Vec3> normals) {
    // Three points on each step fix its circle about a common axis.
    Require(points.size(), 6, "step cylinder");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("step cylinder: the points coincide");
    size_t n = points.size();
    // One label per point, captured by reference in refine's residuals and cost, so both follow
    // whatever regroup last wrote.
    std::vector<int> group(n, 0);

    auto refine = [&](AxisState start) {
        auto residuals = [&](const AxisState& s, auto&& emit) {
            for (size_t i = 0; i < n; ++i) {
                Vec3 q = s.frame.ToLocal(points[i]);
                double rho = std::sqrt(q.x() * q.x() + q.y() * q.y());
                if (rho == 0) continue;
                double cx = q.x() / rho, cy = q.y() / rho;
                // Column 4 moves radius, which holds for group 0, and column 5 moves radius2 for
                // group 1. Each point depends on only one of them.
                emit(Eigen::Matrix<double, 6, 1>(-cx, -cy, -cx * q.z(), -cy * q.z(), group[i] ? 0.0 : -1.0,
                                                 group[i] ? -1.0 : 0.0),
                     rho - (group[i] ? s.radius2 : s.radius));
            }
        };
        auto step = [](const AxisState& s, const Eigen::Matrix<double, 6, 1>& d) {
            AxisState m = s;
            m.frame = MoveAxis(s.frame, d[0], d[1], d[2], d[3]);
            m.radius += d[4];
            m.radius2 += d[5];
            return m;
        };
        auto cost = [&](const AxisState& s) {
            double sum = 0;
            for (size_t i = 0; i < n; ++i) {
                Vec3 q = s.frame.ToLocal(points[i]);
                double r = std::sqrt(q.x() * q.x() + q.y() * q.y()) - (group[i] ? s.radius2 : s.radius);
                sum += r * r;
            }
            return sum;
        };
        // The cost is returned with the result so the caller measures the refined state on the
        // same grouping.
        return std::pair{LevenbergMarquardt<6>(start, residuals, step, cost, scale), cost};
    };
    // Groups by radius about an axis: the first point's step is group 0.
    auto regroup = [&](const AxisState& s) {
        std::vector<double> radii(n);
        for (size_t i = 0; i < n; ++i) {
            Vec3 q = s.frame.ToLocal(points[i]);
            radii[i] = std::sqrt(q.x() * q.x() + q.y() * q.y());
        }
        double threshold = SplitInTwo(radii);
        // Labels are anchored on the first point, so across rounds the same step keeps label 0 and
        // radius. The before == group comparison depends on this.
        bool firstAbove = radii[0] >= threshold;
        for (size_t i = 0; i < n; ++i) group[i] = (radii[i] >= threshold) == firstAbove ? 0 : 1;
    };
    auto meanRadius = [&](const AxisState& s, int g) {
        double sum = 0;
        size_t k = 0;
        for (size_t i = 0; i < n; ++i)
            if (group[i] == g) {
                Vec3 q = s.frame.ToLocal(points[i]);
                sum += std::sqrt(q.x() * q.x() + q.y() * q.y());
                ++k;
            }
        // An empty group gives 0, though the loop calls this only after checking that each group
        // has at least three points.
        return k ? sum / double(k) : 0.0;
    };

    std::optional<AxisState> best;
    std::vector<int> bestGroup;
    double bestCost = std::numeric_limits<double>::infinity();
    // Each candidate axis is tried in turn. The best score, state and grouping are kept apart
    // because group is overwritten by the next candidate.
    for (const Vec3& axis : CandidateAxes(points, c, normals)) {
        auto start = StartAroundAxis(points, c, axis, scale);
        if (!start) continue;
        AxisState s = *start;
        double finalCost = std::numeric_limits<double>::infinity();
        // Alternates grouping by radius with refining, for at most five rounds, since a better
        // axis may move points between steps.
        for (int round = 0; round < 5; ++round) {
            std::vector<int> before = group;
            regroup(s);
            // Three points per step are the least that fix its circle.
            if (std::count(group.begin(), group.end(), 1) < 3 || std::count(group.begin(), group.end(), 0) < 3) break;
            s.radius = meanRadius(s, 0);
            s.radius2 = meanRadius(s, 1);
            auto [refined, cost] = refine(s);
            s = refined;
            // The score is the geometric cost plus the normals' misfit, with the normals expected
            // perpendicular to the axis.
            finalCost = cost(s) + kNormalWeight * scale * scale * NormalMisfit(normals, s.frame.w, false);
            // On round 0, before holds the previous candidate's grouping, so stability counts only
            // from the second round.
            if (round > 0 && before == group) break;
        }
        if (std::isfinite(finalCost) && finalCost < bestCost && s.radius > 0 && s.radius2 > 0) {
            bestCost = finalCost;
            best = s;
            bestGroup = group;
        }
    }
    if (!best) Degenerate("step cylinder: the points do not lie on two coaxial cylinders");
    group = bestGroup;
    StepCylinderFit fit;
    // Both cylinders share one axis, signed so that its largest component is positive.
    Vec3 axis = PositiveDominant(best->frame.w);
    for (int g = 0; g < 2; ++g) {
        CylinderFit& cyl = g ? fit.second : fit.first;
        Vec3 sum = Vec3::Zero();
        size_t k = 0;
        for (size_t i = 0; i < n; ++i)
            if (group[i] == g) sum += points[i], ++k;
        Vec3 groupCentre = sum / double(k);
        cyl.axis = axis;
        // Each cylinder's point is its own group's centroid projected onto the axis, so it sits at
        // the middle of that step.
        cyl.point = best->frame.origin + best->frame.w * best->frame.w.dot(groupCentre - best->frame.origin);
        cyl.radius = g ? best->radius2 : best->radius;
        if (cyl.radius > kTooLarge * scale) Degenerate("step cylinder: the points do not lie on two coaxial cylinders");
        QualityAccumulator q;
        for (size_t i = 0; i < n; ++i)
            if (group[i] == g) q.Add(DeviationFromCylinder(points[i], cyl));
        q.Into(cyl);
    }
    fit.form = std::max(fit.first.form, fit.second.form);
    // rms is taken over all points from the winning score, while form is the larger of the two
    // steps' forms.
    fit.rms = std::sqrt(bestCost / double(n));
    return fit;
}

}  // namespace quillmet::sim::LeastSquares
