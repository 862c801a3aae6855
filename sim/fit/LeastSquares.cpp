// LeastSquares: the geometric fits of lines, planes, circles, spheres and cylinders, and the
// deviations from every shape. Every fit works in coordinates centred on the points' centroid, so
// that parts far from the machine origin lose no precision. The other shapes have files of their
// own (LeastSquaresCone, LeastSquaresEllipse, LeastSquaresWidth, LeastSquaresStepCylinder).
#include "sim/fit/LeastSquares.h"

#include <cmath>
#include <vector>

#include <Eigen/LU>

#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquaresAxis.h"
#include "sim/fit/LeastSquaresSupport.h"
#include "sim/fit/LevenbergMarquardt.h"

namespace quillmet::sim::LeastSquares {
using namespace detail;
namespace {

struct Circle2State {
    Vec2 centre;
    double radius;
};

// Turns a refined axis state into the public fit, with deviations taken over every point, not just
// the search subset.
CylinderFit CylinderFromState(std::span<const Vec3> points, const AxisState& s, const Vec3& centroid) {
    CylinderFit fit;
    fit.axis = PositiveDominant(s.frame.w);
    // The reported point is the centroid's foot on the axis, so it sits among the points whatever
    // height the frame origin drifted to.
    fit.point = s.frame.origin + s.frame.w * s.frame.w.dot(centroid - s.frame.origin);
    fit.radius = s.radius;
    QualityAccumulator q;
    for (const Vec3& p : points) q.Add(DeviationFromCylinder(p, fit));
    q.Into(fit);
    return fit;
}

}  // namespace

// ---- circle in a plane ---------------------------------------------------------------------

Circle2Fit detail::FitCircle2Centred(std::span<const Vec2> points, double scale) {
    // Kasa's algebraic circle, x^2 + y^2 + D x + E y + F = 0, on coordinates scaled to about 1.
    Eigen::Matrix3d ata = Eigen::Matrix3d::Zero();
    Eigen::Vector3d atb = Eigen::Vector3d::Zero();
    for (const Vec2& p : points) {
        // Dividing by the spread keeps the matrix entries near 1, so the 1e-12 rank threshold
        // means the same for small and large parts.
        Vec2 q = p / scale;
        Eigen::Vector3d row(q.x(), q.y(), 1.0);
        ata += row * row.transpose();
        // The circle equation is linear in D, E, F: (x, y, 1)·(D, E, F) = -(x^2 + y^2); these are
        // its normal equations.
        atb -= row * q.squaredNorm();
    }
    Eigen::FullPivLU<Eigen::Matrix3d> lu(ata);
    lu.setThreshold(1e-12);
    // Rank below 3 means every point satisfies one equation a x + b y + c = 0, so they lie on a
    // line.
    if (lu.rank() < 3) Degenerate("circle: the points are collinear");
    Eigen::Vector3d def = lu.solve(atb);
    // A circle of centre (a, b) and radius r has D = -2a, E = -2b, F = a^2 + b^2 - r^2, so the
    // centre is (-D/2, -E/2); for example (1, 0) and radius 2 give D = -2, E = 0, F = -3.
    Circle2State start{Vec2(-def.x() / 2, -def.y() / 2) * scale, 0};
    // r^2 = a^2 + b^2 - F in scaled units; with the example above, 1 + 3 = 4, so r = 2.
    double r2 = start.centre.squaredNorm() / (scale * scale) - def.z();
    // Noisy points can give r^2 <= 0; the start radius then falls back to the spread and the
    // refinement corrects it.
    start.radius = r2 > 0 ? std::sqrt(r2) * scale : scale;

    // Each residual is the signed radial distance rho - r, with gradient (-d/rho, -1) in centre x,
    // centre y and radius; a point exactly at the centre has no gradient and is skipped.
    auto residuals = [&](const Circle2State& s, auto&& emit) {
        for (const Vec2& p : points) {
            Vec2 d = p - s.centre;
            double rho = d.norm();
            if (rho == 0) continue;
            emit(Eigen::Vector3d(-d.x() / rho, -d.y() / rho, -1.0), rho - s.radius);
        }
    };
    // The update is applied in the gradient's order: centre x, centre y, radius.
    auto step = [](const Circle2State& s, const Eigen::Vector3d& delta) {
        return Circle2State{s.centre + delta.head<2>(), s.radius + delta.z()};
    };
    // Unlike the residuals, the cost keeps a point at the centre, where it counts r^2.
    auto cost = [&](const Circle2State& s) {
        double sum = 0;
        for (const Vec2& p : points) {
            double r = (p - s.centre).norm() - s.radius;
            sum += r * r;
        }
        return sum;
    };
    Circle2State fitted = LevenbergMarquardt<3>(start, residuals, step, cost, scale);
    // Nearly collinear points fit a huge circle, so a radius above kTooLarge spreads is rejected
    // like a non-finite or non-positive one.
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

Line2Fit FitLine2(std::span<const Vec2> points) {
    Require(points.size(), 2, "line");
    Vec2 c = Centroid(points);
    auto svd = CentredSvd<2>(points, c);
    // A largest singular value of zero means every point equals the centroid.
    if (svd.singularValues()[0] <= 0) Degenerate("line: the points coincide");
    Line2Fit fit;
    fit.point = c;
    fit.direction = svd.matrixV().col(0);
    // The sign is chosen so the direction runs from the first point towards the last; points (2,
    // 0) then (0, 0) give direction (-1, 0).
    if (fit.direction.dot(points.back() - points.front()) < 0) fit.direction = -fit.direction;
    // The direction turned a quarter turn counter-clockwise, so deviations are signed, positive to
    // the left of the direction.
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
    // Distances are unsigned, so form is the diameter of the smallest cylinder about the line
    // holding every point: a largest distance of 0.01 gives 0.02.
    fit.form = 2 * largest;
    fit.rms = std::sqrt(sum / double(points.size()));
    return fit;
}

PlaneFit FitPlane(std::span<const Vec3> points) {
    Require(points.size(), 3, "plane");
    Vec3 c = Centroid(points);
    auto svd = CentredSvd<3>(points, c);
    const auto& sv = svd.singularValues();
    // The test is relative to the largest singular value, so it does not depend on units or on the
    // distance from the origin.
    if (sv[1] <= 1e-12 * sv[0]) Degenerate("plane: the points are collinear");
    PlaneFit fit;
    fit.point = c;
    // The least-spread direction is the normal; PositiveDominant settles the sign the SVD leaves
    // arbitrary.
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
    // The centre is put back at the points' height above the plane, not on the plane itself.
    fit.centre = plane.ToWorld(Vec3(c.centre.x(), c.centre.y(), projected.height));
    fit.normal = plane.w;
    fit.radius = c.radius;
    // Copies only the FitQuality part of the planar fit, its quality figures, into the circle.
    static_cast<FitQuality&>(fit) = c;
    return fit;
}

CircleFit FitCircle(std::span<const Vec3> points) {
    Require(points.size(), 3, "circle");
    PlaneFit plane = FitPlane(points);
    // The frame's w is the plane's normal, so the circle's normal keeps the sign PositiveDominant
    // gave it.
    return FitCircleInPlane(points, Frame::AroundAxis(plane.point, plane.normal));
}

SphereFit FitSphere(std::span<const Vec3> points) {
    Require(points.size(), 4, "sphere");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("sphere: the points coincide");
    std::vector<Vec3> centred;
    centred.reserve(points.size());
    // Working on centred copies keeps the numbers small; the centroid is added back to the fitted
    // centre below.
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
    // Rank below 4 means the points satisfy one linear equation in x, y, z, that is they are
    // coplanar, which includes lying on one circle.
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
    // Quality is measured on the original points against the shifted-back centre.
    for (const Vec3& p : points) q.Add(DeviationFromSphere(p, fit));
    q.Into(fit);
    return fit;
}

CylinderFit FitCylinder(std::span<const Vec3> points, std::span<const Vec3> normals) {
    Require(points.size(), 5, "cylinder");
    Vec3 c = Centroid(points);
    double scale = Spread(points, c);
    if (scale <= 0) Degenerate("cylinder: the points coincide");
    // The cylinder has five parameters (axis offset along two directions, two tilts and the
    // radius), hence the five-point minimum.
    AxisState s = FitCylinderState(points, normals, c, scale);
    return CylinderFromState(points, s, c);
}

double DeviationFromCircle(const Vec3& p, const CircleFit& circle) {
    Vec3 d = p - circle.centre;
    // The component along the normal is removed, so a point's height above the circle's plane is
    // ignored and only its radial error counts.
    return (d - circle.normal * circle.normal.dot(d)).norm() - circle.radius;
}

double DeviationFromSphere(const Vec3& p, const SphereFit& sphere) {
    return (p - sphere.centre).norm() - sphere.radius;
}

double DeviationFromCylinder(const Vec3& p, const CylinderFit& cylinder) {
    Vec3 d = p - cylinder.point;
    // Any point on the infinite cylinder gives zero, whatever its position along the axis.
    return (d - cylinder.axis * cylinder.axis.dot(d)).norm() - cylinder.radius;
}

double DeviationFromCone(const Vec3& p, const ConeFit& cone) {
    Vec3 d = p - cone.point;
    double z = cone.axis.dot(d);
    double rho = (d - cone.axis * z).norm();
    // The radius grows as z tan(halfAngle) along the axis: with halfAngle 45 degrees, a point at z
    // = 1 and rho = radius + 1 gives 0.707 - 0.707 = 0, on the surface; halfAngle 0 reduces to the
    // cylinder deviation.
    return (rho - cone.radius) * std::cos(cone.halfAngle) - z * std::sin(cone.halfAngle);
}

double DeviationFromEllipse(const Vec3& p, const EllipseFit& ellipse) {
    Vec3 d = p - ellipse.centre;
    Vec3 minorDirection = ellipse.normal.cross(ellipse.majorDirection);
    Vec2 q(ellipse.majorDirection.dot(d), minorDirection.dot(d));
    // major is passed before minor, matching the a >= b the closest-point search expects.
    Vec2 foot = ClosestOnEllipse(q, ellipse.major, ellipse.minor);
    double dist = (q - foot).norm();
    // The sign comes from the implicit equation, below 1 inside, so points inside are negative.
    bool inside =
        (q.x() * q.x()) / (ellipse.major * ellipse.major) + (q.y() * q.y()) / (ellipse.minor * ellipse.minor) < 1;
    return inside ? -dist : dist;
}

}  // namespace quillmet::sim::LeastSquares
