// LevenbergMarquardt: the damped Gauss-Newton loop shared by the geometric fits.
#pragma once

#include <cmath>
#include <vector>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/QR>

namespace quillmet::sim {

// Minimises a sum of squared residuals over K parameters.
//   residuals(state, emit) calls emit(j, r) for every residual r with its gradient j (K values);
//   step(state, delta) returns the state moved by delta;
//   cost(state) returns the sum of squares (cheaper than residuals: no gradients).
// scale is the size of the problem (a length): the loop stops when a step moves the parameters by
// no more than 1e-10 of it or no longer lowers the cost noticeably. The normal equations square
// the problem's condition, so a few last Gauss-Newton steps are solved from the Jacobian itself by
// QR when there are not too many residuals: that brings ill-conditioned sets (a small cap of a
// sphere) to full precision.
template <int K, class State, class Residuals, class Step, class Cost>
State LevenbergMarquardt(State state, Residuals residuals, Step step, Cost cost, double scale,
                         int maxIterations = 200) {
    using Matrix = Eigen::Matrix<double, K, K>;
    using Vector = Eigen::Matrix<double, K, 1>;
    auto linearise = [&](const State& s, Matrix& jtj, Vector& jtr) {
        jtj.setZero();
        jtr.setZero();
        double sum = 0;
        residuals(s, [&](const Vector& j, double r) {
            jtj.template selfadjointView<Eigen::Lower>().rankUpdate(j);
            jtr += j * r;
            sum += r * r;
        });
        jtj = jtj.template selfadjointView<Eigen::Lower>();
        return sum;
    };
    Matrix jtj;
    Vector jtr;
    double current = linearise(state, jtj, jtr);
    double lambda = 1e-4;
    const double tiny = 1e-10 * scale;
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        Matrix a = jtj;
        for (int k = 0; k < K; ++k) a(k, k) += lambda * std::max(jtj(k, k), 1e-12 * scale * scale);
        Vector delta = a.ldlt().solve(-jtr);
        if (!delta.allFinite()) {
            lambda *= 10;
            if (lambda > 1e12) break;
            continue;
        }
        State trial = step(state, delta);
        double trialCost = cost(trial);
        bool small = delta.template lpNorm<Eigen::Infinity>() <= tiny;
        if (trialCost <= current) {
            bool settled = current - trialCost <= 1e-14 * current;
            state = trial;
            lambda = std::max(lambda / 10, 1e-12);
            if (small || settled) break;
            current = linearise(state, jtj, jtr);
        } else {
            if (small) break;
            lambda *= 10;
            if (lambda > 1e12) break;
        }
    }
    constexpr size_t kPolishLimit = 20000;
    std::vector<double> rows;
    for (int polish = 0; polish < 3; ++polish) {
        rows.clear();
        residuals(state, [&](const Vector& j, double r) {
            for (int k = 0; k < K; ++k) rows.push_back(j[k]);
            rows.push_back(r);
        });
        size_t n = rows.size() / (K + 1);
        if (n < size_t(K) || n > kPolishLimit) break;
        Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, K + 1, Eigen::RowMajor>> m(rows.data(), Eigen::Index(n),
                                                                                    K + 1);
        Eigen::Matrix<double, Eigen::Dynamic, K> jacobian = m.template leftCols<K>();
        Eigen::VectorXd r = m.col(K);
        Vector delta = jacobian.colPivHouseholderQr().solve(-r);
        if (!delta.allFinite()) break;
        State trial = step(state, delta);
        double trialCost = cost(trial);
        if (!(trialCost <= current * (1 + 1e-12) + 1e-300)) break;
        state = trial;
        current = trialCost;
        if (delta.template lpNorm<Eigen::Infinity>() <= 1e-6 * tiny) break;
    }
    return state;
}

}  // namespace quillmet::sim
