// LeastSquaresAxis: the moving frame of the axis fits and the cylinder fit they all start from.
#include "sim/fit/LeastSquaresAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquaresSupport.h"
#include "sim/fit/LevenbergMarquardt.h"

namespace quillmet::sim::LeastSquares::detail {
namespace {

double CylinderCost(std::span<const Vec3> points, const AxisState& s) {
    double sum = 0;
    for (const Vec3& p : points) {
        Vec3 q = s.frame.ToLocal(p);
        // Distance from the frame's w axis minus the radius; unlike the residuals, a point on the
        // axis counts too.
        double r = std::sqrt(q.x() * q.x() + q.y() * q.y()) - s.radius;
        sum += r * r;
    }
    return sum;
}

template <class Points>
AxisState RefineCylinder(const Points& points, AxisState start, double scale) {
    auto residuals = [&](const AxisState& s, auto&& emit) {
        for (const Vec3& p : points) {
            Vec3 q = s.frame.ToLocal(p);
            double rho = std::sqrt(q.x() * q.x() + q.y() * q.y());
            if (rho == 0) continue;
            double cx = q.x() / rho, cy = q.y() / rho;
            // Shifting the axis by (dx, dy) changes rho by -(cx, cy); tilting by (tu, tv) moves
            // the axis at height z by z(tu, tv), hence -(cx z, cy z); the radius enters with -1.
            emit(Eigen::Matrix<double, 5, 1>(-cx, -cy, -cx * q.z(), -cy * q.z(), -1.0), rho - s.radius);
        }
    };
    auto step = [](const AxisState& s, const Eigen::Matrix<double, 5, 1>& d) {
        AxisState n = s;
        n.frame = MoveAxis(s.frame, d[0], d[1], d[2], d[3]);
        n.radius = s.radius + d[4];
        return n;
    };
    auto cost = [&](const AxisState& s) { return CylinderCost(points, s); };
    return LevenbergMarquardt<5>(start, residuals, step, cost, scale);
}

}  // namespace

Frame MoveAxis(const Frame& f, double dx, double dy, double tiltU, double tiltV) {
    // The new axis direction is w plus the tilts along u and v, renormalised; a tilt of 0.1 along
    // u turns the axis by about 5.7 degrees, and u and v are chosen afresh.
    return Frame::AroundAxis(f.ToWorld(Vec3(dx, dy, 0)), f.DirectionToWorld(Vec3(tiltU, tiltV, 1)));
}

// The axis through the centre of the points' projections along a direction, with their mean
// radius: where an axis fit starts.
std::optional<AxisState> StartAroundAxis(std::span<const Vec3> points, const Vec3& centroid, const Vec3& direction,
                                         double scale) {
    Frame f = Frame::AroundAxis(centroid, direction);
    std::vector<Vec2> projected;
    projected.reserve(points.size());
    for (const Vec3& p : points) {
        Vec3 q = f.ToLocal(p);
        projected.emplace_back(q.x(), q.y());
    }
    try {
        Circle2Fit c = FitCircle2Centred(projected, scale);
        AxisState s;
        // The circle's centre is in f's local coordinates; it is mapped back to the world before
        // building the axis frame.
        s.frame = Frame::AroundAxis(f.ToWorld(Vec3(c.centre.x(), c.centre.y(), 0)), direction);
        s.radius = c.radius;
        return s;
    } catch (const FitError&) {
        // Collinear projections make this direction useless, so the candidate is dropped rather
        // than failing the whole fit.
        return std::nullopt;
    }
}

std::vector<Vec3> CandidateAxes(std::span<const Vec3> points, const Vec3& centroid, std::span<const Vec3> normals) {
    std::vector<Vec3> axes;
    if (auto fromNormals = AxisFromNormals(normals, points.size())) axes.push_back(*fromNormals);
    auto svd = CentredSvd<3>(points, centroid);
    // All three principal directions are tried: a long cylinder's axis is its direction of most
    // spread, a short wide one's its direction of least spread.
    for (int k = 0; k < 3; ++k) axes.push_back(svd.matrixV().col(k));
    return axes;
}

// How far the known normals disagree with an axis: a cylinder's normals are perpendicular to it, a
// cone's all make the same angle with it. Few points can lie exactly on more than one cylinder; the
// normals tell the true one, so a small multiple of this joins the cost by which starts compete.
double NormalMisfit(std::span<const Vec3> normals, const Vec3& axis, bool sameAngle) {
    std::vector<double> dots;
    for (const Vec3& n : normals)
        if (n.squaredNorm() >= 0.25) dots.push_back(n.normalized().dot(axis));
    if (dots.empty()) return 0;
    double mean = 0;
    if (sameAngle)
        for (double d : dots) mean += d / double(dots.size());
    double sum = 0;
    for (double d : dots) sum += (d - mean) * (d - mean);
    return sum;
}

std::optional<AxisState> BestRefinedStart(std::span<const Vec3> subset, std::span<const Vec3> axes, double scale,
                                          const AxisSearch& search) {
    std::vector<Vec3> few = Subset(subset, kScoreSubset);
    std::vector<std::pair<double, AxisState>> starts;
    for (const Vec3& axis : axes)
        if (auto start = search.start(few, axis)) starts.emplace_back(search.score(*start), *start);
    // Starts are scored on a few points only and tried cheapest first.
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::optional<AxisState> best;
    double bestCost = std::numeric_limits<double>::infinity();
    // A tiny floor scaled to squared distance, so a near-zero best cost does not cut off every
    // later start.
    const double floor = 1e-20 * double(subset.size()) * scale * scale;
    for (const auto& [startCost, start] : starts) {
        // The starts are sorted, so once one scores worse than kHopeless times the best refined
        // cost, no later one is tried.
        if (best && startCost > kHopeless * bestCost + floor) break;
        AxisState s = search.refine(start);
        double cost = search.score(s);
        // A refined state replaces the best only when finite, acceptable and strictly cheaper;
        // when none passes the result is empty.
        if (std::isfinite(cost) && search.acceptable(s) && cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}

AxisState FitCylinderState(std::span<const Vec3> points, std::span<const Vec3> normals, const Vec3& centroid,
                           double scale) {
    std::vector<Vec3> subset = Subset(points, kStartSubset);
    AxisSearch search;
    search.start = [&](std::span<const Vec3> few, const Vec3& axis) {
        return StartAroundAxis(few, centroid, axis, scale);
    };
    search.refine = [&](const AxisState& start) { return RefineCylinder(subset, start, scale); };
    search.score = [&](const AxisState& s) {
        // The misfit is weighted by scale squared so that it has the units of the squared
        // distances in CylinderCost.
        return CylinderCost(subset, s) + kNormalWeight * scale * scale * NormalMisfit(normals, s.frame.w, false);
    };
    search.acceptable = [&](const AxisState& s) { return s.radius > 0 && s.radius < kTooLarge * scale; };
    const std::vector<Vec3> axes = CandidateAxes(points, centroid, normals);
    std::optional<AxisState> best = BestRefinedStart(subset, axes, scale, search);
    if (!best) Degenerate("cylinder: the points do not define a cylinder");
    // The search runs on a subset; the winner is refined once more on every point unless the
    // subset already is all of them.
    AxisState fitted = subset.size() == points.size() ? *best : RefineCylinder(points, *best, scale);
    if (!fitted.frame.origin.allFinite() || !std::isfinite(fitted.radius) || fitted.radius <= 0 ||
        fitted.radius > kTooLarge * scale)
        Degenerate("cylinder: the points do not define a cylinder");
    return fitted;
}

}  // namespace quillmet::sim::LeastSquares::detail
