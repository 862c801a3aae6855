// LeastSquares: the geometric fits. Every fit works in coordinates centred on the points'
// centroid, so that parts far from the machine origin lose no precision.
#include "sim/fit/LeastSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <Eigen/Eigenvalues>
#include <Eigen/LU>
#include <Eigen/SVD>

#include "sim/fit/FitError.h"
#include "sim/fit/LevenbergMarquardt.h"

namespace quillmet::sim::LeastSquares {
namespace {

// Above this many points the start of an axis fit is found on an evenly spread subset; the final
// iterations always use every point.
constexpr size_t kStartSubset = 2000;
// Candidate starts of an axis are compared on fewer points still.
constexpr size_t kScoreSubset = 256;
// A fitted size beyond this many times the points' spread means the points do not define it.
constexpr double kTooLarge = 1e6;

void Require(size_t count, size_t minimum, const char* feature) {
    if (count < minimum)
        throw FitError(FitError::Reason::TooFewPoints, std::string(feature) + " needs at least " + std::to_string(minimum) +
                                                           " points, got " + std::to_string(count));
}

[[noreturn]] void Degenerate(const std::string& what) { throw FitError(FitError::Reason::Degenerate, what); }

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
Eigen::JacobiSVD<Eigen::Matrix<double, Eigen::Dynamic, D>> CentredSvd(std::span<const Eigen::Matrix<double, D, 1>> points,
                                                                       const Eigen::Matrix<double, D, 1>& centroid) {
    Eigen::Matrix<double, Eigen::Dynamic, D> m(points.size(), D);
    for (size_t i = 0; i < points.size(); ++i) m.row(Eigen::Index(i)) = (points[i] - centroid).transpose();
    return Eigen::JacobiSVD<Eigen::Matrix<double, Eigen::Dynamic, D>>(m, Eigen::ComputeFullV);
}

// The direction the normals are all perpendicular to (an axis), when enough normals are known.
std::optional<Vec3> AxisFromNormals(std::span<const Vec3> normals, size_t pointCount) {
    if (normals.size() != pointCount) return std::nullopt;
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    size_t known = 0;
    for (const Vec3& n : normals) {
        if (n.squaredNorm() < 0.25) continue;
        Vec3 u = n.normalized();
        scatter += u * u.transpose();
        ++known;
    }
    if (known < 3) return std::nullopt;
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
    return Vec3(solver.eigenvectors().col(0));
}

// All eigen directions of the normals' scatter (a cone's axis is one of them).
std::vector<Vec3> NormalDirections(std::span<const Vec3> normals, size_t pointCount) {
    std::vector<Vec3> result;
    if (normals.size() != pointCount) return result;
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    size_t known = 0;
    for (const Vec3& n : normals) {
        if (n.squaredNorm() < 0.25) continue;
        Vec3 u = n.normalized();
        scatter += u * u.transpose();
        ++known;
    }
    if (known < 3) return result;
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
    for (int k = 0; k < 3; ++k) result.push_back(solver.eigenvectors().col(k));
    return result;
}

Vec3 PositiveDominant(const Vec3& v) {
    Eigen::Index i;
    v.cwiseAbs().maxCoeff(&i);
    return v[i] < 0 ? Vec3(-v) : v;
}

// ---- circle in a plane ---------------------------------------------------------------------

struct Circle2State {
    Vec2 centre;
    double radius;
};

Circle2Fit FitCircle2Centred(std::span<const Vec2> points, double scale) {
    // Kasa's algebraic circle, x^2 + y^2 + D x + E y + F = 0, on coordinates scaled to about 1.
    Eigen::Matrix3d ata = Eigen::Matrix3d::Zero();
    Eigen::Vector3d atb = Eigen::Vector3d::Zero();
    for (const Vec2& p : points) {
        Vec2 q = p / scale;
        Eigen::Vector3d row(q.x(), q.y(), 1.0);
        ata += row * row.transpose();
        atb -= row * q.squaredNorm();
    }
    Eigen::FullPivLU<Eigen::Matrix3d> lu(ata);
    lu.setThreshold(1e-12);
    if (lu.rank() < 3) Degenerate("circle: the points are collinear");
    Eigen::Vector3d def = lu.solve(atb);
    Circle2State start{Vec2(-def.x() / 2, -def.y() / 2) * scale, 0};
    double r2 = start.centre.squaredNorm() / (scale * scale) - def.z();
    start.radius = r2 > 0 ? std::sqrt(r2) * scale : scale;

    auto residuals = [&](const Circle2State& s, auto&& emit) {
        for (const Vec2& p : points) {
            Vec2 d = p - s.centre;
            double rho = d.norm();
            if (rho == 0) continue;
            emit(Eigen::Vector3d(-d.x() / rho, -d.y() / rho, -1.0), rho - s.radius);
        }
    };
    auto step = [](const Circle2State& s, const Eigen::Vector3d& delta) {
        return Circle2State{s.centre + delta.head<2>(), s.radius + delta.z()};
    };
    auto cost = [&](const Circle2State& s) {
        double sum = 0;
        for (const Vec2& p : points) {
            double r = (p - s.centre).norm() - s.radius;
            sum += r * r;
        }
        return sum;
    };
    Circle2State fitted = LevenbergMarquardt<3>(start, residuals, step, cost, scale);
    if (!fitted.centre.allFinite() || !std::isfinite(fitted.radius) || fitted.radius <= 0 ||
        fitted.radius > kTooLarge * scale)
        Degenerate("circle: the points do not define a circle");
    Circle2Fit fit;
    fit.centre = fitted.centre;
    fit.radius = fitted.radius;
    QualityAccumulator q;
    for (const Vec2& p : points) q.Add((p - fit.centre).norm() - fit.radius);
    q.Into(fit);
    return fit;
}

// ---- cylinder, cone, step cylinder: Forbes' moving frame -------------------------------------
// The axis is held as a frame whose w is the current axis; each step moves the axis by small
// offsets (dx, dy) and tilts (a, b) measured in that frame, where the derivatives are simple.

struct AxisState {
    Frame frame;
    double radius = 0;
    double radius2 = 0;    // the second step's radius
    double halfAngle = 0;  // cones
};

Frame MoveAxis(const Frame& f, double dx, double dy, double tiltU, double tiltV) {
    return Frame::AroundAxis(f.ToWorld(Vec3(dx, dy, 0)), f.DirectionToWorld(Vec3(tiltU, tiltV, 1)));
}

template <class Points>
AxisState RefineCylinder(const Points& points, AxisState start, double scale) {
    auto residuals = [&](const AxisState& s, auto&& emit) {
        for (const Vec3& p : points) {
            Vec3 q = s.frame.ToLocal(p);
            double rho = std::sqrt(q.x() * q.x() + q.y() * q.y());
            if (rho == 0) continue;
            double cx = q.x() / rho, cy = q.y() / rho;
            emit(Eigen::Matrix<double, 5, 1>(-cx, -cy, -cx * q.z(), -cy * q.z(), -1.0), rho - s.radius);
        }
    };
    auto step = [](const AxisState& s, const Eigen::Matrix<double, 5, 1>& d) {
        AxisState n = s;
        n.frame = MoveAxis(s.frame, d[0], d[1], d[2], d[3]);
        n.radius = s.radius + d[4];
        return n;
    };
    auto cost = [&](const AxisState& s) {
        double sum = 0;
        for (const Vec3& p : points) {
            Vec3 q = s.frame.ToLocal(p);
            double r = std::sqrt(q.x() * q.x() + q.y() * q.y()) - s.radius;
            sum += r * r;
        }
        return sum;
    };
    return LevenbergMarquardt<5>(start, residuals, step, cost, scale);
}

double CylinderCost(std::span<const Vec3> points, const AxisState& s) {
    double sum = 0;
    for (const Vec3& p : points) {
        Vec3 q = s.frame.ToLocal(p);
        double r = std::sqrt(q.x() * q.x() + q.y() * q.y()) - s.radius;
        sum += r * r;
    }
    return sum;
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
        s.frame = Frame::AroundAxis(f.ToWorld(Vec3(c.centre.x(), c.centre.y(), 0)), direction);
        s.radius = c.radius;
        return s;
    } catch (const FitError&) {
        return std::nullopt;
    }
}

std::vector<Vec3> CandidateAxes(std::span<const Vec3> points, const Vec3& centroid, std::span<const Vec3> normals) {
    std::vector<Vec3> axes;
    if (auto fromNormals = AxisFromNormals(normals, points.size())) axes.push_back(*fromNormals);
    auto svd = CentredSvd<3>(points, centroid);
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
constexpr double kNormalWeight = 1e-6;

// Starts compete cheaply before any is refined: refining begins with the start that fits best,
// and a start far worse than the best refinement so far cannot win and is skipped.
constexpr double kHopeless = 100;

AxisState FitCylinderState(std::span<const Vec3> points, std::span<const Vec3> normals, const Vec3& centroid, double scale) {
    std::vector<Vec3> subset = Subset(points, kStartSubset);
    auto score = [&](const AxisState& s) {
        return CylinderCost(subset, s) + kNormalWeight * scale * scale * NormalMisfit(normals, s.frame.w, false);
    };
    std::vector<Vec3> few = Subset(std::span<const Vec3>(subset), kScoreSubset);
    std::vector<std::pair<double, AxisState>> starts;
    for (const Vec3& axis : CandidateAxes(points, centroid, normals))
        if (auto start = StartAroundAxis(few, centroid, axis, scale)) starts.emplace_back(score(*start), *start);
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::optional<AxisState> best;
    double bestCost = std::numeric_limits<double>::infinity();
    const double floor = 1e-20 * double(subset.size()) * scale * scale;
    for (const auto& [startCost, start] : starts) {
        if (best && startCost > kHopeless * bestCost + floor) break;
        AxisState s = RefineCylinder(subset, start, scale);
        double c = score(s);
        if (std::isfinite(c) && s.radius > 0 && s.radius < kTooLarge * scale && c < bestCost) {
            bestCost = c;
            best = s;
        }
    }
    if (!best) Degenerate("cylinder: the points do not define a cylinder");
    AxisState fitted = subset.size() == points.size() ? *best : RefineCylinder(points, *best, scale);
    if (!fitted.frame.origin.allFinite() || !std::isfinite(fitted.radius) || fitted.radius <= 0 ||
        fitted.radius > kTooLarge * scale)
        Degenerate("cylinder: the points do not define a cylinder");
    return fitted;
}

CylinderFit CylinderFromState(std::span<const Vec3> points, const AxisState& s, const Vec3& centroid) {
    CylinderFit fit;
    fit.axis = PositiveDominant(s.frame.w);
    fit.point = s.frame.origin + s.frame.w * s.frame.w.dot(centroid - s.frame.origin);
    fit.radius = s.radius;
    QualityAccumulator q;
    for (const Vec3& p : points) q.Add(DeviationFromCylinder(p, fit));
    q.Into(fit);
    return fit;
}

double ConeResidual(const Vec3& q, double radius, double c, double s) {
    return (std::sqrt(q.x() * q.x() + q.y() * q.y()) - radius) * c - q.z() * s;
}

template <class Points>
AxisState RefineCone(const Points& points, AxisState start, double scale) {
    auto residuals = [&](const AxisState& st, auto&& emit) {
        double c = std::cos(st.halfAngle), s = std::sin(st.halfAngle);
        for (const Vec3& p : points) {
            Vec3 q = st.frame.ToLocal(p);
            double rho = std::sqrt(q.x() * q.x() + q.y() * q.y());
            if (rho == 0) continue;
            double cx = q.x() / rho, cy = q.y() / rho;
            emit(Eigen::Matrix<double, 6, 1>(-cx * c, -cy * c, -cx * q.z() * c - q.x() * s, -cy * q.z() * c - q.y() * s, -c,
                                             -(rho - st.radius) * s - q.z() * c),
                 (rho - st.radius) * c - q.z() * s);
        }
    };
    auto step = [](const AxisState& st, const Eigen::Matrix<double, 6, 1>& d) {
        AxisState n = st;
        n.frame = MoveAxis(st.frame, d[0], d[1], d[2], d[3]);
        n.radius = st.radius + d[4];
        n.halfAngle = st.halfAngle + d[5];
        return n;
    };
    auto cost = [&](const AxisState& st) {
        double c = std::cos(st.halfAngle), s = std::sin(st.halfAngle), sum = 0;
        for (const Vec3& p : points) {
            double r = ConeResidual(st.frame.ToLocal(p), st.radius, c, s);
            sum += r * r;
        }
        return sum;
    };
    return LevenbergMarquardt<6>(start, residuals, step, cost, scale);
}

double ConeCost(std::span<const Vec3> points, const AxisState& st) {
    double c = std::cos(st.halfAngle), s = std::sin(st.halfAngle), sum = 0;
    for (const Vec3& p : points) {
        double r = ConeResidual(st.frame.ToLocal(p), st.radius, c, s);
        sum += r * r;
    }
    return sum;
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
        Eigen::Vector2d row(1.0, q.z() / scale);
        ata += row * row.transpose();
        atb += row * std::sqrt(q.x() * q.x() + q.y() * q.y()) / scale;
    }
    if (std::abs(ata.determinant()) < 1e-12 * ata.squaredNorm()) return std::nullopt;
    Eigen::Vector2d line = ata.ldlt().solve(atb);
    start->radius = line[0] * scale;
    start->halfAngle = std::atan(line[1]);
    return start;
}

// ---- ellipse ----------------------------------------------------------------------------------

struct EllipseState {
    Vec2 centre;
    double a, b, angle;
};

Eigen::Matrix2d Rotation(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    Eigen::Matrix2d r;
    r << c, -s, s, c;
    return r;
}

// The closest point for any half axes (either may be the larger).
Vec2 Closest(const Vec2& q, double a, double b) {
    if (a >= b) return ClosestOnEllipse(q, a, b);
    Vec2 swapped = ClosestOnEllipse(Vec2(q.y(), q.x()), b, a);
    return {swapped.y(), swapped.x()};
}

// Halir and Flusser's direct least-squares ellipse, on centred and scaled coordinates.
std::optional<EllipseState> AlgebraicEllipse(std::span<const Vec2> points, double scale) {
    Eigen::Matrix3d s1 = Eigen::Matrix3d::Zero(), s2 = Eigen::Matrix3d::Zero(), s3 = Eigen::Matrix3d::Zero();
    for (const Vec2& p : points) {
        Vec2 q = p / scale;
        Eigen::Vector3d d1(q.x() * q.x(), q.x() * q.y(), q.y() * q.y());
        Eigen::Vector3d d2(q.x(), q.y(), 1.0);
        s1 += d1 * d1.transpose();
        s2 += d1 * d2.transpose();
        s3 += d2 * d2.transpose();
    }
    Eigen::FullPivLU<Eigen::Matrix3d> lu(s3);
    if (!lu.isInvertible()) return std::nullopt;
    Eigen::Matrix3d t = -lu.solve(s2.transpose());
    Eigen::Matrix3d m = s1 + s2 * t;
    Eigen::Matrix3d reduced;
    reduced.row(0) = m.row(2) / 2;
    reduced.row(1) = -m.row(1);
    reduced.row(2) = m.row(0) / 2;
    Eigen::EigenSolver<Eigen::Matrix3d> solver(reduced);
    for (int k = 0; k < 3; ++k) {
        Eigen::Vector3d v = solver.eigenvectors().col(k).real();
        if (4 * v[0] * v[2] - v[1] * v[1] <= 0) continue;
        Eigen::Vector3d w = t * v;
        double A = v[0], B = v[1], C = v[2], D = w[0], E = w[1], F = w[2];
        Eigen::Matrix2d q;
        q << 2 * A, B, B, 2 * C;
        Vec2 centre = q.inverse() * Vec2(-D, -E);
        double f0 = F + (D * centre.x() + E * centre.y()) / 2;
        Eigen::Matrix2d quad;
        quad << A, B / 2, B / 2, C;
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> es(quad);
        double l0 = es.eigenvalues()[0], l1 = es.eigenvalues()[1];
        if (l0 * f0 >= 0 || l1 * f0 >= 0) continue;
        double major = std::sqrt(-f0 / l0), minor = std::sqrt(-f0 / l1);
        Vec2 dir = es.eigenvectors().col(0);
        if (!std::isfinite(major) || !std::isfinite(minor)) continue;
        return EllipseState{centre * scale, major * scale, minor * scale, std::atan2(dir.y(), dir.x())};
    }
    return std::nullopt;
}

Ellipse2Fit FitEllipse2Centred(std::span<const Vec2> points, double scale) {
    EllipseState start;
    if (auto algebraic = AlgebraicEllipse(points, scale)) {
        start = *algebraic;
    } else {
        Circle2Fit c = FitCircle2Centred(points, scale);
        start = {c.centre, c.radius * 1.01, c.radius, 0};
    }
    auto residuals = [&](const EllipseState& s, auto&& emit) {
        Eigen::Matrix2d rot = Rotation(s.angle);
        for (const Vec2& p : points) {
            Vec2 q = rot.transpose() * (p - s.centre);
            Vec2 foot = Closest(q, s.a, s.b);
            Vec2 n(foot.x() / (s.a * s.a), foot.y() / (s.b * s.b));
            n.normalize();
            double ct = foot.x() / s.a, st = foot.y() / s.b;
            Vec2 nWorld = rot * n;
            emit(Eigen::Matrix<double, 5, 1>(-nWorld.x(), -nWorld.y(), -n.x() * ct, -n.y() * st,
                                             -(n.x() * (-foot.y()) + n.y() * foot.x())),
                 n.dot(q - foot));
        }
    };
    auto step = [](const EllipseState& s, const Eigen::Matrix<double, 5, 1>& d) {
        return EllipseState{s.centre + d.head<2>(), std::abs(s.a + d[2]), std::abs(s.b + d[3]), s.angle + d[4]};
    };
    auto cost = [&](const EllipseState& s) {
        Eigen::Matrix2d rot = Rotation(s.angle);
        double sum = 0;
        for (const Vec2& p : points) {
            Vec2 q = rot.transpose() * (p - s.centre);
            sum += (q - Closest(q, s.a, s.b)).squaredNorm();
        }
        return sum;
    };
    EllipseState fitted = LevenbergMarquardt<5>(start, residuals, step, cost, scale);
    if (!fitted.centre.allFinite() || !std::isfinite(fitted.a) || !std::isfinite(fitted.b) || fitted.b <= 0 ||
        fitted.a > kTooLarge * scale || fitted.b > kTooLarge * scale)
        Degenerate("ellipse: the points do not define an ellipse");
    if (fitted.a < fitted.b) {
        std::swap(fitted.a, fitted.b);
        fitted.angle += std::numbers::pi / 2;
    }
    // The major axis is a direction, not an arrow: keep its angle within (-90°, 90°].
    fitted.angle = std::remainder(fitted.angle, std::numbers::pi);
    if (fitted.angle <= -std::numbers::pi / 2) fitted.angle += std::numbers::pi;
    Ellipse2Fit fit;
    fit.centre = fitted.centre;
    fit.major = fitted.a;
    fit.minor = fitted.b;
    fit.angle = fitted.angle;
    QualityAccumulator q;
    Eigen::Matrix2d rot = Rotation(fitted.angle);
    for (const Vec2& p : points) {
        Vec2 local = rot.transpose() * (p - fitted.centre);
        Vec2 foot = ClosestOnEllipse(local, fitted.a, fitted.b);
        double d = (local - foot).norm();
        bool inside = (local.x() * local.x()) / (fitted.a * fitted.a) + (local.y() * local.y()) / (fitted.b * fitted.b) < 1;
        q.Add(inside ? -d : d);
    }
    q.Into(fit);
    return fit;
}

// ---- width ---------------------------------------------------------------------------------------

// Splits values into two groups at the gap that leaves the least spread within them; returns the
// threshold between the groups.
double SplitInTwo(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    std::vector<double> prefix(n + 1, 0), prefix2(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        prefix[i + 1] = prefix[i] + values[i];
        prefix2[i + 1] = prefix2[i] + values[i] * values[i];
    }
    auto within = [&](size_t from, size_t to) {
        double count = double(to - from), sum = prefix[to] - prefix[from];
        return (prefix2[to] - prefix2[from]) - sum * sum / count;
    };
    double bestCost = std::numeric_limits<double>::infinity(), threshold = 0;
    for (size_t k = 1; k < n; ++k) {
        double c = within(0, k) + within(k, n);
        if (c < bestCost) {
            bestCost = c;
            threshold = (values[k - 1] + values[k]) / 2;
        }
    }
    return threshold;
}

template <int D>
struct WidthCore {
    using V = Eigen::Matrix<double, D, 1>;
    V normal;
    double first = 0, second = 0;  // offsets of the two faces along the normal
    double form = 0, rms = 0;
};

template <int D>
WidthCore<D> FitWidthCore(std::span<const Eigen::Matrix<double, D, 1>> points, std::span<const Eigen::Matrix<double, D, 1>> normals) {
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

// Points of a plane in its own coordinates, with their mean height above it.
struct InPlane {
    std::vector<Vec2> points;
    double height = 0;
};
InPlane Project(std::span<const Vec3> points, const Frame& plane) {
    InPlane projected;
    projected.points.reserve(points.size());
    for (const Vec3& p : points) {
        Vec3 q = plane.ToLocal(p);
        projected.points.emplace_back(q.x(), q.y());
        projected.height += q.z();
    }
    if (!points.empty()) projected.height /= double(points.size());
    return projected;
}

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

}  // namespace

Vec2 ClosestOnEllipse(const Vec2& q, double a, double b) {
    // Eberly's robust method: the closest point in the first quadrant by bisection on the root of
    // a monotone function, then the signs put back.
    double y0 = std::abs(q.x()), y1 = std::abs(q.y());
    double x0, x1;
    if (y1 > 0) {
        if (y0 > 0) {
            double z0 = y0 / a, z1 = y1 / b;
            double g = z0 * z0 + z1 * z1 - 1;
            if (g != 0) {
                double r0 = (a / b) * (a / b);
                double n0 = r0 * z0;
                double s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1, s = 0;
                for (int i = 0; i < 1100; ++i) {
                    s = (s0 + s1) / 2;
                    if (s == s0 || s == s1) break;
                    double ratio0 = n0 / (s + r0), ratio1 = z1 / (s + 1);
                    double gs = ratio0 * ratio0 + ratio1 * ratio1 - 1;
                    if (gs > 0) s0 = s;
                    else if (gs < 0) s1 = s;
                    else break;
                }
                x0 = r0 * y0 / (s + r0);
                x1 = y1 / (s + 1);
            } else {
                x0 = y0;
                x1 = y1;
            }
        } else {
            x0 = 0;
            x1 = b;
        }
    } else {
        double numer = a * y0, denom = a * a - b * b;
        if (numer < denom) {
            double xa = numer / denom;
            x0 = a * xa;
            x1 = b * std::sqrt(std::max(0.0, 1 - xa * xa));
        } else {
            x0 = a;
            x1 = 0;
        }
    }
    return {std::copysign(x0, q.x()), std::copysign(x1, q.y())};
}

Line2Fit FitLine2(std::span<const Vec2> points) {
    Require(points.size(), 2, "line");
    Vec2 c = Centroid(points);
    auto svd = CentredSvd<2>(points, c);
    if (svd.singularValues()[0] <= 0) Degenerate("line: the points coincide");
    Line2Fit fit;
    fit.point = c;
    fit.direction = svd.matrixV().col(0);
    if (fit.direction.dot(points.back() - points.front()) < 0) fit.direction = -fit.direction;
    Vec2 normal(-fit.direction.y(), fit.direction.x());
    QualityAccumulator q;
    for (const Vec2& p : points) q.Add(normal.dot(p - c));
    q.Into(fit);
    return fit;
}

LineFit FitLine(std::span<const Vec3> points) {
    Require(points.size(), 2, "line");
    Vec3 c = Centroid(points);
    auto svd = CentredSvd<3>(points, c);
    if (svd.singularValues()[0] <= 0) Degenerate("line: the points coincide");
    LineFit fit;
    fit.point = c;
    fit.direction = svd.matrixV().col(0);
    if (fit.direction.dot(points.back() - points.front()) < 0) fit.direction = -fit.direction;
    double largest = 0, sum = 0;
    for (const Vec3& p : points) {
        Vec3 d = p - c;
        double dist = (d - fit.direction * fit.direction.dot(d)).norm();
        largest = std::max(largest, dist);
        sum += dist * dist;
    }
    fit.form = 2 * largest;
    fit.rms = std::sqrt(sum / double(points.size()));
    return fit;
}

PlaneFit FitPlane(std::span<const Vec3> points) {
    Require(points.size(), 3, "plane");
    Vec3 c = Centroid(points);
    auto svd = CentredSvd<3>(points, c);
    const auto& sv = svd.singularValues();
    if (sv[1] <= 1e-12 * sv[0]) Degenerate("plane: the points are collinear");
    PlaneFit fit;
    fit.point = c;
    fit.normal = PositiveDominant(svd.matrixV().col(2));
    QualityAccumulator q;
    for (const Vec3& p : points) q.Add(fit.normal.dot(p - c));
    q.Into(fit);
    return fit;
}

Circle2Fit FitCircle2(std::span<const Vec2> points) {
    Require(points.size(), 3, "circle");
    return FitAboutCentroid<Circle2Fit>(points, "circle", FitCircle2Centred);
}

CircleFit FitCircleInPlane(std::span<const Vec3> points, const Frame& plane) {
    Require(points.size(), 3, "circle");
    InPlane projected = Project(points, plane);
    Circle2Fit c = FitCircle2(projected.points);
    CircleFit fit;
    fit.centre = plane.ToWorld(Vec3(c.centre.x(), c.centre.y(), projected.height));
    fit.normal = plane.w;
    fit.radius = c.radius;
    static_cast<FitQuality&>(fit) = c;
    return fit;
}

CircleFit FitCircle(std::span<const Vec3> points) {
    Require(points.size(), 3, "circle");
    PlaneFit plane = FitPlane(points);
    return FitCircleInPlane(points, Frame::AroundAxis(plane.point, plane.normal));
}

SphereFit FitSphere(std::span<const Vec3> points) {
    Require(points.size(), 4, "sphere");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("sphere: the points coincide");
    std::vector<Vec3> centred;
    centred.reserve(points.size());
    for (const Vec3& p : points) centred.push_back(p - c);
    // Algebraic sphere x^2 + y^2 + z^2 + D x + E y + F z + G = 0 on scaled coordinates.
    Eigen::Matrix4d ata = Eigen::Matrix4d::Zero();
    Eigen::Vector4d atb = Eigen::Vector4d::Zero();
    for (const Vec3& p : centred) {
        Vec3 q = p / scale;
        Eigen::Vector4d row(q.x(), q.y(), q.z(), 1.0);
        ata += row * row.transpose();
        atb -= row * q.squaredNorm();
    }
    Eigen::FullPivLU<Eigen::Matrix4d> lu(ata);
    lu.setThreshold(1e-12);
    if (lu.rank() < 4) Degenerate("sphere: the points lie on one circle or plane");
    Eigen::Vector4d sol = lu.solve(atb);
    struct State {
        Vec3 centre;
        double radius;
    } start{Vec3(-sol[0] / 2, -sol[1] / 2, -sol[2] / 2) * scale, 0};
    double r2 = start.centre.squaredNorm() / (scale * scale) - sol[3];
    start.radius = r2 > 0 ? std::sqrt(r2) * scale : scale;
    auto residuals = [&](const State& s, auto&& emit) {
        for (const Vec3& p : centred) {
            Vec3 d = p - s.centre;
            double rho = d.norm();
            if (rho == 0) continue;
            emit(Eigen::Vector4d(-d.x() / rho, -d.y() / rho, -d.z() / rho, -1.0), rho - s.radius);
        }
    };
    auto step = [](const State& s, const Eigen::Vector4d& d) { return State{s.centre + d.head<3>(), s.radius + d[3]}; };
    auto cost = [&](const State& s) {
        double sum = 0;
        for (const Vec3& p : centred) {
            double r = (p - s.centre).norm() - s.radius;
            sum += r * r;
        }
        return sum;
    };
    State fitted = LevenbergMarquardt<4>(start, residuals, step, cost, scale);
    if (!fitted.centre.allFinite() || !std::isfinite(fitted.radius) || fitted.radius <= 0 ||
        fitted.radius > kTooLarge * scale)
        Degenerate("sphere: the points do not define a sphere");
    SphereFit fit;
    fit.centre = fitted.centre + c;
    fit.radius = fitted.radius;
    QualityAccumulator q;
    for (const Vec3& p : points) q.Add(DeviationFromSphere(p, fit));
    q.Into(fit);
    return fit;
}

CylinderFit FitCylinder(std::span<const Vec3> points, std::span<const Vec3> normals) {
    Require(points.size(), 5, "cylinder");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("cylinder: the points coincide");
    AxisState s = FitCylinderState(points, normals, c, scale);
    return CylinderFromState(points, s, c);
}

ConeFit FitCone(std::span<const Vec3> points, std::span<const Vec3> normals) {
    Require(points.size(), 6, "cone");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("cone: the points coincide");
    std::vector<Vec3> subset = Subset(points, kStartSubset);
    // The axis is one of the normals' eigen directions or near one of the points' principal ones;
    // a cylinder fitted first is the last resort, since on a cone's points it converges slowly.
    std::vector<Vec3> axes = NormalDirections(normals, points.size());
    for (const Vec3& a : CandidateAxes(points, c, {})) axes.push_back(a);
    auto score = [&](const AxisState& s) {
        return ConeCost(subset, s) + kNormalWeight * scale * scale * NormalMisfit(normals, s.frame.w, true);
    };
    std::vector<Vec3> few = Subset(std::span<const Vec3>(subset), kScoreSubset);
    std::vector<std::pair<double, AxisState>> starts;
    for (const Vec3& axis : axes)
        if (auto start = StartConeAroundAxis(few, c, axis, scale)) starts.emplace_back(score(*start), *start);
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::optional<AxisState> best;
    double bestCost = std::numeric_limits<double>::infinity();
    const double floor = 1e-20 * double(subset.size()) * scale * scale;
    for (const auto& [startCost, start] : starts) {
        if (best && startCost > kHopeless * bestCost + floor) break;
        AxisState s = RefineCone(subset, start, scale);
        double cost = score(s);
        if (std::isfinite(cost) && std::abs(s.halfAngle) < std::numbers::pi / 2 && cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    if (!best) {
        try {
            AxisState cylinder = FitCylinderState(subset, {}, c, scale);
            if (auto start = StartConeAroundAxis(subset, c, cylinder.frame.w, scale)) {
                AxisState s = RefineCone(subset, *start, scale);
                if (std::isfinite(score(s)) && std::abs(s.halfAngle) < std::numbers::pi / 2) best = s;
            }
        } catch (const FitError&) {
        }
    }
    if (!best) Degenerate("cone: the points do not define a cone");
    AxisState s = subset.size() == points.size() ? *best : RefineCone(points, *best, scale);
    double limit = 89.0 * std::numbers::pi / 180;
    if (!s.frame.origin.allFinite() || !std::isfinite(s.radius) || !std::isfinite(s.halfAngle) ||
        std::abs(s.halfAngle) > limit)
        Degenerate("cone: the points do not define a cone");
    ConeFit fit;
    fit.axis = s.frame.w;
    double t = fit.axis.dot(c - s.frame.origin);
    fit.point = s.frame.origin + fit.axis * t;
    fit.radius = s.radius + t * std::tan(s.halfAngle);
    fit.halfAngle = s.halfAngle;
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

Ellipse2Fit FitEllipse2(std::span<const Vec2> points) {
    Require(points.size(), 5, "ellipse");
    return FitAboutCentroid<Ellipse2Fit>(points, "ellipse", FitEllipse2Centred);
}

EllipseFit FitEllipseInPlane(std::span<const Vec3> points, const Frame& plane) {
    Require(points.size(), 5, "ellipse");
    InPlane projected = Project(points, plane);
    Ellipse2Fit e = FitEllipse2(projected.points);
    EllipseFit fit;
    fit.centre = plane.ToWorld(Vec3(e.centre.x(), e.centre.y(), projected.height));
    fit.normal = plane.w;
    fit.majorDirection = plane.DirectionToWorld(Vec3(std::cos(e.angle), std::sin(e.angle), 0));
    fit.major = e.major;
    fit.minor = e.minor;
    static_cast<FitQuality&>(fit) = e;
    return fit;
}

EllipseFit FitEllipse(std::span<const Vec3> points) {
    Require(points.size(), 5, "ellipse");
    PlaneFit plane = FitPlane(points);
    return FitEllipseInPlane(points, Frame::AroundAxis(plane.point, plane.normal));
}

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

StepCylinderFit FitStepCylinder(std::span<const Vec3> points, std::span<const Vec3> normals) {
    // Three points on each step fix its circle about a common axis.
    Require(points.size(), 6, "step cylinder");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("step cylinder: the points coincide");
    size_t n = points.size();
    std::vector<int> group(n, 0);

    auto refine = [&](AxisState start) {
        auto residuals = [&](const AxisState& s, auto&& emit) {
            for (size_t i = 0; i < n; ++i) {
                Vec3 q = s.frame.ToLocal(points[i]);
                double rho = std::sqrt(q.x() * q.x() + q.y() * q.y());
                if (rho == 0) continue;
                double cx = q.x() / rho, cy = q.y() / rho;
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
        return k ? sum / double(k) : 0.0;
    };

    std::optional<AxisState> best;
    std::vector<int> bestGroup;
    double bestCost = std::numeric_limits<double>::infinity();
    for (const Vec3& axis : CandidateAxes(points, c, normals)) {
        auto start = StartAroundAxis(points, c, axis, scale);
        if (!start) continue;
        AxisState s = *start;
        double finalCost = std::numeric_limits<double>::infinity();
        for (int round = 0; round < 5; ++round) {
            std::vector<int> before = group;
            regroup(s);
            if (std::count(group.begin(), group.end(), 1) < 3 || std::count(group.begin(), group.end(), 0) < 3) break;
            s.radius = meanRadius(s, 0);
            s.radius2 = meanRadius(s, 1);
            auto [refined, cost] = refine(s);
            s = refined;
            finalCost = cost(s) + kNormalWeight * scale * scale * NormalMisfit(normals, s.frame.w, false);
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
    Vec3 axis = PositiveDominant(best->frame.w);
    for (int g = 0; g < 2; ++g) {
        CylinderFit& cyl = g ? fit.second : fit.first;
        Vec3 sum = Vec3::Zero();
        size_t k = 0;
        for (size_t i = 0; i < n; ++i)
            if (group[i] == g) sum += points[i], ++k;
        Vec3 groupCentre = sum / double(k);
        cyl.axis = axis;
        cyl.point = best->frame.origin + best->frame.w * best->frame.w.dot(groupCentre - best->frame.origin);
        cyl.radius = g ? best->radius2 : best->radius;
        if (cyl.radius > kTooLarge * scale) Degenerate("step cylinder: the points do not lie on two coaxial cylinders");
        QualityAccumulator q;
        for (size_t i = 0; i < n; ++i)
            if (group[i] == g) q.Add(DeviationFromCylinder(points[i], cyl));
        q.Into(cyl);
    }
    fit.form = std::max(fit.first.form, fit.second.form);
    fit.rms = std::sqrt(bestCost / double(n));
    return fit;
}

double DeviationFromCircle(const Vec3& p, const CircleFit& circle) {
    Vec3 d = p - circle.centre;
    return (d - circle.normal * circle.normal.dot(d)).norm() - circle.radius;
}

double DeviationFromSphere(const Vec3& p, const SphereFit& sphere) { return (p - sphere.centre).norm() - sphere.radius; }

double DeviationFromCylinder(const Vec3& p, const CylinderFit& cylinder) {
    Vec3 d = p - cylinder.point;
    return (d - cylinder.axis * cylinder.axis.dot(d)).norm() - cylinder.radius;
}

double DeviationFromCone(const Vec3& p, const ConeFit& cone) {
    Vec3 d = p - cone.point;
    double z = cone.axis.dot(d);
    double rho = (d - cone.axis * z).norm();
    return (rho - cone.radius) * std::cos(cone.halfAngle) - z * std::sin(cone.halfAngle);
}

double DeviationFromEllipse(const Vec3& p, const EllipseFit& ellipse) {
    Vec3 d = p - ellipse.centre;
    Vec3 minorDirection = ellipse.normal.cross(ellipse.majorDirection);
    Vec2 q(ellipse.majorDirection.dot(d), minorDirection.dot(d));
    Vec2 foot = ClosestOnEllipse(q, ellipse.major, ellipse.minor);
    double dist = (q - foot).norm();
    bool inside = (q.x() * q.x()) / (ellipse.major * ellipse.major) + (q.y() * q.y()) / (ellipse.minor * ellipse.minor) < 1;
    return inside ? -dist : dist;
}

}  // namespace quillmet::sim::LeastSquares
