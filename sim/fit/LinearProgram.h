// LinearProgram: a small dense simplex for the linear programs of the minimum-zone fits.
#pragma once

#include <optional>

#include <Eigen/Core>

namespace quillmet::sim::LinearProgram {

// Maximises c'z subject to A z <= b and z >= 0, where b >= 0 (so that z = 0 is a feasible start).
// nullopt when the objective is unbounded.
std::optional<Eigen::VectorXd> Maximise(const Eigen::MatrixXd& a, const Eigen::VectorXd& b, const Eigen::VectorXd& c);

}  // namespace quillmet::sim::LinearProgram
