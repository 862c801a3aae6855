// LeastSquaresAxis: the axis of the cylinder, the cone and the step cylinder, held as a moving
// frame, and where their fits start.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "sim/fit/Frame.h"
#include "sim/fit/Shapes.h"

namespace quillmet::sim::LeastSquares::detail {

// ---- cylinder, cone, step cylinder: Forbes' moving frame -------------------------------------
// The axis is held as a frame whose w is the current axis; each step moves the axis by small
// offsets (dx, dy) and tilts (a, b) measured in that frame, where the derivatives are simple.

struct AxisState {
    Frame frame;
    double radius = 0;
    double radius2 = 0;    // the second step's radius
    double halfAngle = 0;  // cones
};

Frame MoveAxis(const Frame& f, double dx, double dy, double tiltU, double tiltV);

// The axis through the centre of the points' projections along a direction, with their mean
// radius: where an axis fit starts.
std::optional<AxisState> StartAroundAxis(std::span<const Vec3> points, const Vec3& centroid, const Vec3& direction,
                                         double scale);

std::vector<Vec3> CandidateAxes(std::span<const Vec3> points, const Vec3& centroid, std::span<const Vec3> normals);

// How far the known normals disagree with an axis: a cylinder's normals are perpendicular to it, a
// cone's all make the same angle with it. Few points can lie exactly on more than one cylinder; the
// normals tell the true one, so a small multiple of this joins the cost by which starts compete.
double NormalMisfit(std::span<const Vec3> normals, const Vec3& axis, bool sameAngle);
constexpr double kNormalWeight = 1e-6;

// Starts compete cheaply before any is refined: refining begins with the start that fits best,
// and a start far worse than the best refinement so far cannot win and is skipped.
constexpr double kHopeless = 100;

// What an axis fit (the cylinder's, the cone's) brings to the search for its best start: the start
// about a candidate axis, its refinement, the score by which starts and fits compete (the normals'
// misfit included) and whether a refined fit is a shape of its kind at all.
struct AxisSearch {
    std::function<std::optional<AxisState>(std::span<const Vec3> points, const Vec3& axis)> start;
    std::function<AxisState(const AxisState& start)> refine;
    std::function<double(const AxisState&)> score;
    std::function<bool(const AxisState&)> acceptable;
};

// Starts about every candidate axis, taken on a few of the points, are refined on the subset from
// the best scoring on; the best acceptable refinement with a finite score, or nullopt.
std::optional<AxisState> BestRefinedStart(std::span<const Vec3> subset, std::span<const Vec3> axes, double scale,
                                          const AxisSearch& search);

AxisState FitCylinderState(std::span<const Vec3> points, std::span<const Vec3> normals, const Vec3& centroid,
                           double scale);

}  // namespace quillmet::sim::LeastSquares::detail
