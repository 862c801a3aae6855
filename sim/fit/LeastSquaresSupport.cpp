// LeastSquaresSupport: the helpers the fits of every shape share.
#include "sim/fit/LeastSquaresSupport.h"

#include <Eigen/Eigenvalues>

#include "sim/fit/FitError.h"

namespace quillmet::sim::LeastSquares::detail {

void Require(size_t count, size_t minimum, const char* feature) {
    // For example, Require(4, 6, "cone") throws TooFewPoints with "cone needs at least 6 points,
    // got 4".
    if (count < minimum)
        throw FitError(FitError::Reason::TooFewPoints, std::string(feature) + " needs at least " +
                                                           std::to_string(minimum) + " points, got " +
                                                           std::to_string(count));
}

[[noreturn]] void Degenerate(const std::string& what) { throw FitError(FitError::Reason::Degenerate, what); }

// The direction the normals are all perpendicular to (an axis), when enough normals are known.
std::optional<Vec3> AxisFromNormals(std::span<const Vec3> normals, size_t pointCount) {
    // Normals are used only when there is one per point.
    if (normals.size() != pointCount) return std::nullopt;
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    size_t known = 0;
    for (const Vec3& n : normals) {
        // Normals shorter than 0.5 are taken as unknown, so zero vectors can stand for missing
        // ones. At least three known normals are needed.
        if (n.squaredNorm() < 0.25) continue;
        Vec3 u = n.normalized();
        scatter += u * u.transpose();
        ++known;
    }
    if (known < 3) return std::nullopt;
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
    // Eigenvalues ascend, so column 0 is the direction the normals share least, the one they are
    // perpendicular to.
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
    // All three directions, in ascending order of eigenvalue.
    for (int k = 0; k < 3; ++k) result.push_back(solver.eigenvectors().col(k));
    return result;
}

Vec3 PositiveDominant(const Vec3& v) {
    Eigen::Index i;
    v.cwiseAbs().maxCoeff(&i);
    // Flips the vector so its largest-magnitude component is positive: (0.1, −0.9, 0.3) becomes
    // (−0.1, 0.9, −0.3).
    return v[i] < 0 ? Vec3(-v) : v;
}

// Splits values into two groups at the gap that leaves the least spread within them; returns the
// threshold between the groups.
double SplitInTwo(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // Prefix sums give each group's squared deviation, Σx² − (Σx)²/count, in constant time.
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
    // Every split leaves both groups non-empty, and with fewer than two values the threshold stays
    // 0. For {1, 1.1, 3, 3.2}, the split after 1.1 costs 0.005 + 0.02, the least, giving threshold
    // 2.05.
    for (size_t k = 1; k < n; ++k) {
        double c = within(0, k) + within(k, n);
        if (c < bestCost) {
            bestCost = c;
            threshold = (values[k - 1] + values[k]) / 2;
        }
    }
    return threshold;
}

InPlane Project(std::span<const Vec3> points, const Frame& plane) {
    InPlane projected;
    projected.points.reserve(points.size());
    for (const Vec3& p : points) {
        Vec3 q = plane.ToLocal(p);
        projected.points.emplace_back(q.x(), q.y());
        projected.height += q.z();
    }
    // The height is the mean local z; with no points it stays 0.
    if (!points.empty()) projected.height /= double(points.size());
    return projected;
}

}  // namespace quillmet::sim::LeastSquares::detail
