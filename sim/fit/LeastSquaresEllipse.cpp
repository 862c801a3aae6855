// LeastSquaresEllipse: the geometric ellipse fit in a plane, started from Halir and Flusser's direct
// fit, and the closest point of an ellipse.
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include <Eigen/Eigenvalues>
#include <Eigen/LU>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/LeastSquaresSupport.h"
#include "sim/fit/LevenbergMarquardt.h"

namespace quillmet::sim::LeastSquares {
using namespace detail;
namespace {

// A centred, rotated ellipse whose half axes a and b lie along the rotated x and y. Either may be
// the larger while fitting.
struct EllipseState {
    Vec2 centre;
    double a, b, angle;
};

// Counterclockwise rotation by angle; its transpose takes world offsets into the ellipse's axes.
Eigen::Matrix2d Rotation(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    Eigen::Matrix2d r;
    r << c, -s, s, c;
    return r;
}

// The closest point for any half axes (either may be the larger).
Vec2 Closest(const Vec2& q, double a, double b) {
    // ClosestOnEllipse expects a ≥ b, so otherwise the coordinates are swapped and swapped back.
    // For example, a = 1, b = 2, q = (0.5, 3) is solved as (3, 0.5) on half axes 2 and 1.
    if (a >= b) return ClosestOnEllipse(q, a, b);
    Vec2 swapped = ClosestOnEllipse(Vec2(q.y(), q.x()), b, a);
    return {swapped.y(), swapped.x()};
}

// Halir and Flusser's direct least-squares ellipse, on centred and scaled coordinates.
std::optional<EllipseState> AlgebraicEllipse(std::span<const Vec2> points, double scale) {
    // Coordinates are divided by scale to keep the quartic sums conditioned. s1 scatters the
    // quadratic terms, s2 the quadratic against the linear ones, and s3 the linear ones.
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
    // t gives the best linear coefficients (D, E, F) in terms of the quadratic ones (A, B, C),
    // leaving a 3×3 problem in A, B, C alone.
    Eigen::Matrix3d t = -lu.solve(s2.transpose());
    Eigen::Matrix3d m = s1 + s2 * t;
    Eigen::Matrix3d reduced;
    // Multiplies by the inverse of the constraint matrix of 4AC − B² = 1, whose rows are (0, 0,
    // 1/2), (0, −1, 0), (1/2, 0, 0).
    reduced.row(0) = m.row(2) / 2;
    reduced.row(1) = -m.row(1);
    reduced.row(2) = m.row(0) / 2;
    Eigen::EigenSolver<Eigen::Matrix3d> solver(reduced);
    for (int k = 0; k < 3; ++k) {
        Eigen::Vector3d v = solver.eigenvectors().col(k).real();
        // Only an eigenvector with 4AC − B² > 0 is an ellipse; the others are hyperbolae or
        // parabolae.
        if (4 * v[0] * v[2] - v[1] * v[1] <= 0) continue;
        Eigen::Vector3d w = t * v;
        double A = v[0], B = v[1], C = v[2], D = w[0], E = w[1], F = w[2];
        Eigen::Matrix2d q;
        q << 2 * A, B, B, 2 * C;
        // The centre is where the conic's gradient vanishes, and f0 is the conic's value there.
        Vec2 centre = q.inverse() * Vec2(-D, -E);
        double f0 = F + (D * centre.x() + E * centre.y()) / 2;
        Eigen::Matrix2d quad;
        quad << A, B / 2, B / 2, C;
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> es(quad);
        double l0 = es.eigenvalues()[0], l1 = es.eigenvalues()[1];
        // In the principal axes the conic reads l0·x² + l1·y² + f0 = 0. Both eigenvalues must have
        // the sign opposite to f0, or the set is empty or a single point.
        if (l0 * f0 >= 0 || l1 * f0 >= 0) continue;
        // The eigenvalues ascend, so l0 gives the longer half axis and its eigenvector is the
        // major direction.
        double major = std::sqrt(-f0 / l0), minor = std::sqrt(-f0 / l1);
        Vec2 dir = es.eigenvectors().col(0);
        if (!std::isfinite(major) || !std::isfinite(minor)) continue;
        // Centre and half axes are scaled back to the caller's units.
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
        // Circle start, with a made 1% longer than b. With equal half axes every normal is
        // parallel to its foot, so the angle's derivative column would be zero.
        start = {c.centre, c.radius * 1.01, c.radius, 0};
    }
    auto residuals = [&](const EllipseState& s, auto&& emit) {
        Eigen::Matrix2d rot = Rotation(s.angle);
        for (const Vec2& p : points) {
            Vec2 q = rot.transpose() * (p - s.centre);
            Vec2 foot = Closest(q, s.a, s.b);
            // Unit normal at the foot, the gradient of x²/a² + y²/b². The residual is the signed
            // distance along it, positive outside.
            Vec2 n(foot.x() / (s.a * s.a), foot.y() / (s.b * s.b));
            n.normalize();
            double ct = foot.x() / s.a, st = foot.y() / s.b;
            Vec2 nWorld = rot * n;
            // Derivatives by the centre (in world axes), a, b and the angle. ct and st are the
            // cosine and sine of the foot's parameter.
            emit(Eigen::Matrix<double, 5, 1>(-nWorld.x(), -nWorld.y(), -n.x() * ct, -n.y() * st,
                                             -(n.x() * (-foot.y()) + n.y() * foot.x())),
                 n.dot(q - foot));
        }
    };
    auto step = [](const EllipseState& s, const Eigen::Matrix<double, 5, 1>& d) {
        // Absolute values keep the half axes non-negative; a negative half axis would describe the
        // same curve.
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
    // A zero minor half axis, or either beyond kTooLarge times the spread, means the points do not
    // bound an ellipse.
    if (!fitted.centre.allFinite() || !std::isfinite(fitted.a) || !std::isfinite(fitted.b) || fitted.b <= 0 ||
        fitted.a > kTooLarge * scale || fitted.b > kTooLarge * scale)
        Degenerate("ellipse: the points do not define an ellipse");
    // Swapping the half axes turns the major direction by a quarter turn.
    if (fitted.a < fitted.b) {
        std::swap(fitted.a, fitted.b);
        fitted.angle += std::numbers::pi / 2;
    }
    // The major axis is a direction, not an arrow: keep its angle within (-90°, 90°].
    fitted.angle = std::remainder(fitted.angle, std::numbers::pi);
    // std::remainder leaves −90° itself (the tie goes to the even quotient 0), so it is moved to
    // +90°. By contrast, 2.0 rad becomes 2.0 − π ≈ −1.14.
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
        // Points inside the ellipse count as negative deviations, so form spans from the deepest
        // inside to the farthest outside.
        bool inside =
            (local.x() * local.x()) / (fitted.a * fitted.a) + (local.y() * local.y()) / (fitted.b * fitted.b) < 1;
        q.Add(inside ? -d : d);
    }
    q.Into(fit);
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
                // The root s of G(s) = (r0·z0/(s + r0))² + (z1/(s + 1))² − 1 is bracketed here. G
                // decreases, is not negative at z1 − 1, and is negative at 0 for an inside point
                // or at hypot(n0, z1) − 1 otherwise.
                double s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1, s = 0;
                for (int i = 0; i < 1100; ++i) {
                    s = (s0 + s1) / 2;
                    // Stops once the midpoint equals a bound, when the bracket can no longer be
                    // halved in doubles; the count only caps the loop.
                    if (s == s0 || s == s1) break;
                    double ratio0 = n0 / (s + r0), ratio1 = z1 / (s + 1);
                    double gs = ratio0 * ratio0 + ratio1 * ratio1 - 1;
                    if (gs > 0)
                        s0 = s;
                    else if (gs < 0)
                        s1 = s;
                    else
                        break;
                }
                // The foot follows from s, each coordinate being the point's own shrunk by the
                // factor for its axis.
                x0 = r0 * y0 / (s + r0);
                x1 = y1 / (s + 1);
            } else {
                // g = 0: the point already lies on the ellipse.
                x0 = y0;
                x1 = y1;
            }
        } else {
            // On the minor axis the nearest point is the co-vertex (0, b).
            x0 = 0;
            x1 = b;
        }
    } else {
        double numer = a * y0, denom = a * a - b * b;
        // On the major axis an inside point near the centre has its foot off the axis. For a = 2,
        // b = 1, q = (1, 0), xa = 2/3 and the foot is (4/3, 0.745), about 0.82 away against 1 for
        // the vertex (2, 0).
        if (numer < denom) {
            double xa = numer / denom;
            x0 = a * xa;
            x1 = b * std::sqrt(std::max(0.0, 1 - xa * xa));
        } else {
            x0 = a;
            x1 = 0;
        }
    }
    // copysign restores the point's quadrant.
    return {std::copysign(x0, q.x()), std::copysign(x1, q.y())};
}

Ellipse2Fit FitEllipse2(std::span<const Vec2> points) {
    // A general conic has five free coefficients, so five points are needed.
    Require(points.size(), 5, "ellipse");
    return FitAboutCentroid<Ellipse2Fit>(points, "ellipse", FitEllipse2Centred);
}

EllipseFit FitEllipseInPlane(std::span<const Vec3> points, const Frame& plane) {
    Require(points.size(), 5, "ellipse");
    InPlane projected = Project(points, plane);
    Ellipse2Fit e = FitEllipse2(projected.points);
    EllipseFit fit;
    // The centre is placed at the projected points' mean height above the plane.
    fit.centre = plane.ToWorld(Vec3(e.centre.x(), e.centre.y(), projected.height));
    fit.normal = plane.w;
    fit.majorDirection = plane.DirectionToWorld(Vec3(std::cos(e.angle), std::sin(e.angle), 0));
    fit.major = e.major;
    fit.minor = e.minor;
    // Copies the 2-D fit's form and rms.
    static_cast<FitQuality&>(fit) = e;
    return fit;
}

EllipseFit FitEllipse(std::span<const Vec3> points) {
    Require(points.size(), 5, "ellipse");
    // The ellipse's plane is fitted first, and the points are then projected into it.
    PlaneFit plane = FitPlane(points);
    return FitEllipseInPlane(points, Frame::AroundAxis(plane.point, plane.normal));
}

}  // namespace quillmet::sim::LeastSquares
