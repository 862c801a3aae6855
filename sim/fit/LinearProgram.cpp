// LinearProgram: the tableau simplex from the slack basis, largest reduced cost first and Bland's
// rule once it has run long enough to suspect cycling.
#include "sim/fit/LinearProgram.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace quillmet::sim::LinearProgram {

std::optional<Eigen::VectorXd> Maximise(const Eigen::MatrixXd& a, const Eigen::VectorXd& b, const Eigen::VectorXd& c) {
    const Eigen::Index m = a.rows(), n = a.cols();
    assert(b.size() == m && c.size() == n);
    // Columns: n structural, m slack, then the right-hand side; the last row holds -c.
    Eigen::MatrixXd t = Eigen::MatrixXd::Zero(m + 1, n + m + 1);
    t.topLeftCorner(m, n) = a;
    t.block(0, n, m, m).setIdentity();
    t.topRightCorner(m, 1) = b.cwiseMax(0.0);
    t.bottomLeftCorner(1, n) = -c.transpose();
    std::vector<Eigen::Index> basis(static_cast<size_t>(m));
    for (Eigen::Index i = 0; i < m; ++i) basis[size_t(i)] = n + i;

    const double eps = 1e-12 * std::max(1.0, a.cwiseAbs().maxCoeff());
    const Eigen::Index blandAfter = 50 * (m + n);
    for (Eigen::Index iteration = 0;; ++iteration) {
        bool bland = iteration > blandAfter;
        Eigen::Index enter = -1;
        double best = -eps;
        for (Eigen::Index j = 0; j < n + m; ++j) {
            double rc = t(m, j);
            if (rc < best) {
                enter = j;
                if (bland) break;
                best = rc;
            }
        }
        if (enter < 0) break;
        Eigen::Index leave = -1;
        double ratio = std::numeric_limits<double>::infinity();
        for (Eigen::Index i = 0; i < m; ++i) {
            double aij = t(i, enter);
            if (aij <= eps) continue;
            double r = t(i, n + m) / aij;
            if (r < ratio || (r == ratio && leave >= 0 && basis[size_t(i)] < basis[size_t(leave)])) {
                ratio = r;
                leave = i;
            }
        }
        if (leave < 0) return std::nullopt;
        t.row(leave) /= t(leave, enter);
        for (Eigen::Index i = 0; i <= m; ++i)
            if (i != leave && t(i, enter) != 0) t.row(i) -= t(i, enter) * t.row(leave);
        basis[size_t(leave)] = enter;
        if (iteration > 1000 * (m + n + 1)) break;  // cannot happen with Bland's rule; a guard all the same
    }
    Eigen::VectorXd z = Eigen::VectorXd::Zero(n);
    for (Eigen::Index i = 0; i < m; ++i)
        if (basis[size_t(i)] < n) z[basis[size_t(i)]] = t(i, n + m);
    return z;
}

}  // namespace quillmet::sim::LinearProgram
