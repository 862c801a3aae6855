// FeatureGeometry: vectors, plane bases, compensation directions and small least-squares fits.
#include "components/calc/FeatureGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <Eigen/Dense>

#include "platform/AsciiCase.h"

namespace quillmet::featureGeometry {
namespace {

// IsUnit allows |length - 1| up to 0.001.
constexpr double kUnitTolerance = 1e-3;
// The threshold below which eigenvalues and distances count as zero.
constexpr double kTiny = 1e-12;

// Callers check the point count first; an empty span would divide by zero.
Vec Centroid(std::span<const Vec> points) {
    Vec sum = Vec::Zero();
    for (const Vec& p : points) sum += p;
    return sum / static_cast<double>(points.size());
}

// The principal axes of the points about their centroid, by increasing spread.
Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> PrincipalAxes(std::span<const Vec> points, const Vec& centroid) {
    // The sum of outer products of the offsets. Eigen's self-adjoint solver sorts eigenvalues in
    // increasing order, so column 0 has the least spread and column 2 the most.
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (const Vec& p : points) scatter += (p - centroid) * (p - centroid).transpose();
    return Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(scatter);
}

}  // namespace

// Case and spaces are ignored, so "zx" and "Z X" both give +Y.
Vec PlaneNormal(std::string_view plane) {
    std::string upper = AsciiCase::UpperWithoutSpaces(plane);
    if (upper == "YZ") return Vec::UnitX();
    if (upper == "ZX") return Vec::UnitY();
    return Vec::UnitZ();
}

// The finiteness test rejects NaN and infinite lengths, which would otherwise fail the comparison
// silently.
bool IsUnit(const Vec& v) { return std::isfinite(v.norm()) && std::abs(v.norm() - 1.0) <= kUnitTolerance; }

std::optional<Vec> Normalized(const Vec& v) {
    double length = v.norm();
    if (!std::isfinite(length) || length < 1e-9) return std::nullopt;
    return v / length;
}

// The dominant axis is the largest absolute component (the first one on a tie). "next" is the
// following part axis, cyclically, with its component along the axis projected out. Example: axis
// +Z gives dominant 2, next X, u = X, v = Z × X = Y.
void PlaneBasis(const Vec& axis, Vec& u, Vec& v) {
    Eigen::Index dominant = 0;
    axis.cwiseAbs().maxCoeff(&dominant);
    Vec next = Vec::Unit((dominant + 1) % 3);
    u = (next - next.dot(axis) * axis).normalized();
    v = axis.cross(u);
}

// Uses atan2, so the result lies in (-180, 180]. Example: w = v gives 90, and w = -u gives 180.
double AngleAround(const Vec& w, const Vec& u, const Vec& v) {
    return std::atan2(w.dot(v), w.dot(u)) * 180.0 / std::numbers::pi;
}

// The inverse of AngleAround for a unit w in the u–v plane.
Vec DirectionAt(double degrees, const Vec& u, const Vec& v) {
    double radians = degrees * std::numbers::pi / 180.0;
    return std::cos(radians) * u + std::sin(radians) * v;
}

std::optional<Vec> CompensationAxis(std::string_view text) {
    struct Form {
        const char* signForm;
        const char* pointForm;
        Vec axis;
    };
    // clang-format off
    static const Form forms[] = {
        {"+X", "NPR,0,0", Vec::UnitX()},  {"-X", "PR,0,0", -Vec::UnitX()}, {"+Y", "0,NPR,0", Vec::UnitY()},
        {"-Y", "0,PR,0", -Vec::UnitY()}, {"+Z", "0,0,NPR", Vec::UnitZ()}, {"-Z", "0,0,PR", -Vec::UnitZ()},
    };
    // clang-format on
    std::string upper = AsciiCase::UpperWithoutSpaces(text);
    // The input is compared after uppercasing and removing spaces, so "npr, 0, 0" matches
    // "NPR,0,0" and gives +X.
    for (const Form& form : forms) {
        if (upper == form.signForm || upper == form.pointForm) return form.axis;
    }
    return std::nullopt;
}

std::optional<bool> CompensationInternal(std::string_view text) {
    std::string upper = AsciiCase::UpperWithoutSpaces(text);
    if (upper == "INT" || upper == "RPR") return true;
    if (upper == "EXT" || upper == "RNPR") return false;
    return std::nullopt;
}

// The normal is the least-spread principal axis. Its sign is left as the solver returns it.
std::optional<PlaneFit> FitPlane(std::span<const Vec> points) {
    if (points.size() < 3) return std::nullopt;
    Vec centroid = Centroid(points);
    auto solver = PrincipalAxes(points, centroid);
    const Eigen::Vector3d& values = solver.eigenvalues();
    // Collinear points leave two eigenvalues at zero: no plane.
    if (values(1) <= kTiny * std::max(1.0, values(2))) return std::nullopt;
    return PlaneFit{centroid, solver.eigenvectors().col(0).normalized()};
}

std::optional<LineFit> FitLine(std::span<const Vec> points) {
    if (points.size() < 2) return std::nullopt;
    Vec centroid = Centroid(points);
    auto solver = PrincipalAxes(points, centroid);
    // When every point sits at one place, even the largest spread is zero, so there is no
    // direction.
    if (solver.eigenvalues()(2) <= kTiny) return std::nullopt;
    return LineFit{centroid, solver.eigenvectors().col(2).normalized()};
}

// The axis must be unit, because PlaneBasis builds u and v from it. Using coordinates relative to
// the centroid keeps the squared terms small.
std::optional<CircleFit> FitCircle(std::span<const Vec> points, const Vec& axis) {
    if (points.size() < 3) return std::nullopt;
    Vec u, v;
    PlaneBasis(axis, u, v);
    Vec centroid = Centroid(points);
    // Algebraic (Kasa) fit in plane coordinates relative to the centroid: x² + y² + D x + E y + F = 0.
    Eigen::MatrixXd a(points.size(), 3);
    Eigen::VectorXd b(points.size());
    std::vector<Eigen::Vector2d> flat;
    flat.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Vec d = points[i] - centroid;
        Eigen::Vector2d q(d.dot(u), d.dot(v));
        flat.push_back(q);
        a.row(static_cast<Eigen::Index>(i)) << q.x(), q.y(), 1.0;
        // Moving the known x² + y² to the right-hand side leaves the equation linear in D, E and
        // F.
        b(static_cast<Eigen::Index>(i)) = -q.squaredNorm();
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    // A rank below 3 means, for example, that the projected points lie on one line.
    if (qr.rank() < 3) return std::nullopt;
    Eigen::Vector3d s = qr.solve(b);
    // Example: points on a unit circle about the centroid give D = E = 0 and F = -1, so the centre
    // is (0, 0) and r2 = 1.
    Eigen::Vector2d centre(-s(0) / 2, -s(1) / 2);
    double r2 = centre.squaredNorm() - s(2);
    // The negated form also rejects NaN.
    if (!(r2 > 0)) return std::nullopt;
    double radius = std::sqrt(r2);
    // A few Gauss-Newton steps on the geometric distances, which the algebraic fit biases on arcs.
    for (int iteration = 0; iteration < 20; ++iteration) {
        Eigen::MatrixXd j(flat.size(), 3);
        Eigen::VectorXd r(flat.size());
        for (size_t i = 0; i < flat.size(); ++i) {
            Eigen::Vector2d d = flat[i] - centre;
            double distance = d.norm();
            // A point at the current centre has no defined radial direction, so the fit gives up.
            if (distance < kTiny) return std::nullopt;
            // The partial derivatives of distance - radius with respect to the centre x, the
            // centre y and the radius.
            j.row(static_cast<Eigen::Index>(i)) << -d.x() / distance, -d.y() / distance, -1.0;
            r(static_cast<Eigen::Index>(i)) = distance - radius;
        }
        // A least-squares solve of J · step = -r.
        Eigen::Vector3d step = j.colPivHouseholderQr().solve(-r);
        if (!step.allFinite()) break;
        centre += step.head<2>();
        radius += step(2);
        // Stops once the step is negligible relative to the radius; otherwise it stops after 20
        // iterations.
        if (step.norm() < 1e-12 * std::max(1.0, radius)) break;
    }
    if (!(radius > 0) || !std::isfinite(radius)) return std::nullopt;
    // The 2D centre is mapped back into space in the plane through the centroid.
    return CircleFit{centroid + centre.x() * u + centre.y() * v, radius};
}

// The same algebraic form with four unknowns and no geometric refinement. It needs at least four
// points that do not all lie in one plane, or the rank falls below 4.
std::optional<SphereFit> FitSphere(std::span<const Vec> points) {
    if (points.size() < 4) return std::nullopt;
    Vec centroid = Centroid(points);
    Eigen::MatrixXd a(points.size(), 4);
    Eigen::VectorXd b(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Vec d = points[i] - centroid;
        a.row(static_cast<Eigen::Index>(i)) << d.x(), d.y(), d.z(), 1.0;
        b(static_cast<Eigen::Index>(i)) = -d.squaredNorm();
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    if (qr.rank() < 4) return std::nullopt;
    Eigen::Vector4d s = qr.solve(b);
    Vec centre = -s.head<3>() / 2;
    double r2 = centre.squaredNorm() - s(3);
    if (!(r2 > 0)) return std::nullopt;
    return SphereFit{centroid + centre, std::sqrt(r2)};
}

}  // namespace quillmet::featureGeometry
