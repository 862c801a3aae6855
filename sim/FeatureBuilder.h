// FeatureBuilder: turns the host's point buffer into measured features: the fit, the probe
// compensation, the orientation of axes and normals, the host feature code and the report rows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/MeasuredFeature.h"
#include "sim/fit/Frame.h"

namespace quillmet::sim::FeatureBuilder {

struct Context {
    Frame plane;                       // the working plane: u, v its axes, w its normal
    double tipRadius = 2;              // mm
    std::string compensation = "OFF";  // the "CM" mode, upper case: OFF, INT, EXT, or an axis text
    int bestFit = 0;                   // 0 least squares, 1 MCC, 2 MIC, 3 MRS (circles, spheres, cylinders)
};

// Probe compensation texts: an axis ("+X" … "-Z"), a point form ("0,0,NPR" … "PR,0,0") or a radial
// form ("RPR", "RNPR"); nullopt for "OFF" and anything else. Compared without case.
std::optional<Vec3> AxisOf(std::string_view text);
bool IsRadial(std::string_view text);

// Each raises FitError when the points do not make the feature. points are probe centres (mm),
// vectors their probe vectors (unit or zero).
using Points = std::span<const Vec3>;

MeasuredFeature Point(const Vec3& centre, const Vec3& vector, const Frame& plane);
// "MV": the point compensated by the tip radius against the text's direction (radial forms in
// the working plane, from the origin).
void CompensatePoint(MeasuredFeature& point, std::string_view text, const Context& c);
// "B2" (in the working plane) and "B3"; text is the compensation direction of "B2 INTERNAL, +Y".
MeasuredFeature Line(Points points, Points vectors, const Context& c, bool inPlane, std::string_view text);
// "BP": compensated when text is an axis; orientation (from "BP INTERNAL,0,0,-1") turns the normal.
MeasuredFeature Plane(Points points, Points vectors, const Context& c, std::string_view text,
                      std::optional<Vec3> orientation);
MeasuredFeature Circle(Points points, Points vectors, const Context& c, bool autoPlane);
MeasuredFeature Ellipse(Points points, Points vectors, const Context& c, bool autoPlane);
MeasuredFeature Sphere(Points points, Points vectors, const Context& c);
MeasuredFeature Cylinder(Points points, Points vectors, const Context& c, bool alongPlaneNormal);
MeasuredFeature Cone(Points points, Points vectors, const Context& c);
MeasuredFeature Width(Points points, Points vectors, const Context& c, bool autoPlane);
// The two steps: first the step of the first point.
std::pair<MeasuredFeature, MeasuredFeature> StepCylinder(Points points, Points vectors, const Context& c);
// "OP": the plane through the points each moved back by its offset along direction (offsets
// beyond the list are 0), compensated by the tip when asked.
MeasuredFeature OffsetPlane(Points points, Points vectors, const Context& c, bool compensate,
                            std::span<const double> offsets, const Vec3& direction);

// "CP": the compensation direction the points' probe vectors show for a feature: "INT" or "EXT"
// for round features and widths, an axis text for lines and planes, a point form for points, "OFF"
// when the vectors do not tell. radial ("CP P") asks a point's radial form, "SURF" when unclear.
std::string CompensationDirection(const MeasuredFeature& feature, const Frame& plane, bool radial);

}  // namespace quillmet::sim::FeatureBuilder
