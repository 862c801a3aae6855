// FeatureBuilder: fits are made on the probe centres; the compensation then moves the fitted
// feature by the tip radius towards the material (feature compensation), which is exact for the
// nominal shape and does not depend on how well each touch's vector was known.
#include "sim/FeatureBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/AsciiCase.h"
#include "sim/fit/FitError.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/MinimumZone.h"

namespace quillmet::sim::FeatureBuilder {
namespace {

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Fills both the feature's position and its X, Y, Z report rows, so the two always agree; every
// builder calls it with the context's working plane, even when the fit used a plane of its own.
void SetPosition(MeasuredFeature& f, const Vec3& p, const Frame& plane) {
    f.position = p;
    f.values[reportData::kX] = p.x();
    f.values[reportData::kY] = p.y();
    f.values[reportData::kZ] = p.z();
    // Polar coordinates in the working plane, about the origin.
    double u = plane.u.dot(p), v = plane.v.dot(p);
    // The polar radius and angle are taken about the origin, not about any feature: a point at u =
    // 3, v = 4 in the working plane gives a radius of 5 and an angle of about 53.13 degrees.
    f.values[reportData::kPolarRadius] = std::hypot(u, v);
    f.values[reportData::kPolarAngle] = Degrees(std::atan2(v, u));
}

// Stores the direction unchanged as the feature's direction and its I, J, K rows; a sphere passes
// the zero vector here.
void SetDirection(MeasuredFeature& f, const Vec3& d) {
    f.direction = d;
    f.values[reportData::kI] = d.x();
    f.values[reportData::kJ] = d.y();
    f.values[reportData::kK] = d.z();
}

// The radius row is always half the diameter row; for a width the diameter row holds the width
// itself and the radius half of it.
void SetSize(MeasuredFeature& f, double diameter, double form, double rms) {
    f.values[reportData::kDiameter] = diameter;
    f.values[reportData::kRadius] = diameter / 2;
    f.values[reportData::kForm] = form;
    f.rms = rms;
}

// Flips a direction so that its largest component is positive, which gives fitted normals a
// repeatable sign: (0.1, -0.9, 0.2) becomes (-0.1, 0.9, -0.2). On a tie the first of the largest
// components decides.
Vec3 PositiveDominant(const Vec3& v) {
    Eigen::Index i;
    v.cwiseAbs().maxCoeff(&i);
    return v[i] < 0 ? Vec3(-v) : v;
}

// The vectors are not normalised first, so the mean's length shows how well they agree; callers
// treat a mean shorter than 0.3 as telling nothing. An empty list gives the zero vector rather
// than a division by zero.
Vec3 MeanVector(Points vectors) {
    Vec3 sum = Vec3::Zero();
    for (const Vec3& v : vectors) sum += v;
    return vectors.empty() ? sum : Vec3(sum / double(vectors.size()));
}

// Whether the probe vectors point towards the feature's inside (a bore) or away from it (a
// boss); outward(i) is the direction away from the feature's inside at point i.
template <class Outward>
std::optional<bool> InternalByVectors(Points points, Points vectors, Outward outward) {
    int inside = 0, outside = 0;
    for (size_t i = 0; i < points.size() && i < vectors.size(); ++i) {
        // Vectors shorter than 0.5 take no part in the vote; Keep pads missing vectors with zeros,
        // and those are skipped here.
        if (vectors[i].squaredNorm() < 0.25) continue;
        double d = vectors[i].normalized().dot(outward(i));
        // A vector within about 72 degrees of square to the outward direction (|d| <= 0.3) votes
        // neither way.
        if (d > 0.3)
            ++outside;
        else if (d < -0.3)
            ++inside;
    }
    int votes = inside + outside;
    if (votes == 0) return std::nullopt;
    // A side needs three quarters of the votes: with 8 votes, 6 inside gives 24 >= 24 and so a
    // bore, while 5 inside and 3 outside leaves the side unknown.
    if (inside * 4 >= votes * 3) return true;
    if (outside * 4 >= votes * 3) return false;
    return std::nullopt;
}

// Round features about an axis: outward is away from the axis, across it.
std::optional<bool> InternalAboutAxis(Points points, Points vectors, const Vec3& axisPoint, const Vec3& axis) {
    return InternalByVectors(points, vectors, [&](size_t i) {
        Vec3 d = points[i] - axisPoint;
        // The point's offset from the axis with its component along the axis removed, normalised:
        // the way out of the feature across the axis.
        return Vec3((d - axis * axis.dot(d)).normalized());
    });
}

// Widths: outward is away from the middle plane, on each point's own side.
std::optional<bool> InternalAcrossFaces(Points points, Points vectors, const Vec3& middle, const Vec3& normal) {
    return InternalByVectors(points, vectors, [&](size_t i) {
        // The sign of the distance to the middle plane chooses which face the point lies on, and
        // so which way its outward direction points.
        double side = normal.dot(points[i] - middle);
        return Vec3(side < 0 ? Vec3(-normal) : normal);
    });
}

// The feature's side: the "CM" mode when it names one, else what the vectors show.
std::optional<bool> Internal(const Context& c, std::optional<bool> byVectors) {
    // Any mode other than INT or EXT, an empty one included, leaves the side to the vectors.
    std::string mode = AsciiCase::UpperWithoutSpaces(c.compensation);
    if (mode == "INT") return true;
    if (mode == "EXT") return false;
    return byVectors;
}

// How the compensation changes a radius: the centres of a probe inside a bore lie a tip radius
// inside its wall.
double RadiusCorrection(const Context& c) {
    // Probe centres in a bore lie a tip radius inside the wall, so INT adds the radius: fitted
    // centres on a radius of 9.5 with a 0.5 tip give 10. EXT subtracts it, and any other mode
    // leaves sizes uncompensated.
    std::string mode = AsciiCase::UpperWithoutSpaces(c.compensation);
    if (mode == "INT") return c.tipRadius;
    if (mode == "EXT") return -c.tipRadius;
    return 0;
}

// An unknown side adds kEitherSide to the external code, an internal one adds kInternal, and an
// external one keeps the base code.
int32_t Code(int32_t external, std::optional<bool> internal) {
    if (!internal) return external + hostCode::kEitherSide;
    return *internal ? external + hostCode::kInternal : external;
}

// Best fit 1 to 3 (the "CM" choice MCC, MIC, MRS) selects a minimum zone fit; 0 or any other value
// leaves the fit to least squares.
std::optional<MinimumZone::Criterion> Criterion(const Context& c) {
    switch (c.bestFit) {
        case 1: return MinimumZone::Criterion::Circumscribed;
        case 2: return MinimumZone::Criterion::Inscribed;
        case 3: return MinimumZone::Criterion::RadialSeparation;
        default: return std::nullopt;
    }
}

std::string AxisText(const Vec3& n) {
    Eigen::Index i;
    n.cwiseAbs().maxCoeff(&i);
    // Names the dominant axis with its sign: (0.2, -0.9, 0.1) gives "-Y".
    return std::string(n[i] < 0 ? "-" : "+") + "XYZ"[i];
}

void Keep(MeasuredFeature& f, Points points, Points vectors) {
    f.points.assign(points.begin(), points.end());
    f.vectors.assign(vectors.begin(), vectors.end());
    // The vectors are padded with zeros, or cut, to the number of points, so later code can index
    // both lists with one index.
    f.vectors.resize(f.points.size(), Vec3::Zero());
}

}  // namespace

// Matching is exact after upper-casing and removing blanks, so "0, 0, npr" gives +Z. An NPR
// component gives the positive axis and a PR component the negative one; any other text gives no
// axis.
std::optional<Vec3> AxisOf(std::string_view text) {
    std::string t = AsciiCase::UpperWithoutSpaces(text);
    // clang-format off
    static const std::pair<const char*, Vec3> kForms[] = {
        {"+X", Vec3::UnitX()},       {"-X", -Vec3::UnitX()},      {"+Y", Vec3::UnitY()},
        {"-Y", -Vec3::UnitY()},      {"+Z", Vec3::UnitZ()},       {"-Z", -Vec3::UnitZ()},
        {"NPR,0,0", Vec3::UnitX()},  {"PR,0,0", -Vec3::UnitX()},  {"0,NPR,0", Vec3::UnitY()},
        {"0,PR,0", -Vec3::UnitY()},  {"0,0,NPR", Vec3::UnitZ()},  {"0,0,PR", -Vec3::UnitZ()},
    };
    // clang-format on
    for (const auto& [form, axis] : kForms)
        if (t == form) return axis;
    return std::nullopt;
}

bool IsRadial(std::string_view text) {
    std::string t = AsciiCase::UpperWithoutSpaces(text);
    return t == "RPR" || t == "RNPR";
}

// The probe centre is taken as it is; any tip compensation is left to CompensatePoint.
MeasuredFeature Point(const Vec3& centre, const Vec3& vector, const Frame& plane) {
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Point;
    f.code = hostCode::kPoint;
    SetPosition(f, centre, plane);
    SetDirection(f, vector);
    f.points = {centre};
    f.vectors = {vector};
    return f;
}

// Moves a point from its probe centre to the surface by the tip radius, against the normal the
// text names. A text that names neither an axis nor a radial direction leaves the point unchanged.
void CompensatePoint(MeasuredFeature& point, std::string_view text, const Context& c) {
    Vec3 normal;
    if (auto axis = AxisOf(text)) {
        normal = *axis;
    } else if (IsRadial(text)) {
        // The radial direction is the position projected into the working plane through the
        // origin, so it is measured about the origin and not about any feature.
        Vec3 radial = c.plane.u * c.plane.u.dot(point.position) + c.plane.v * c.plane.v.dot(point.position);
        // A point on the axis through the origin has no radial direction and is left as it is.
        if (radial.norm() < 1e-12) return;
        // A radial point on a bore faces the centre: its surface lies beyond the probe.
        normal = AsciiCase::UpperWithoutSpaces(text) == "RPR" ? Vec3(-radial.normalized()) : Vec3(radial.normalized());
    } else {
        return;
    }
    // With "0,0,NPR" and a 1 mm tip, a centre at z = 5 moves to z = 4 and its direction becomes
    // +Z.
    SetPosition(point, point.position - normal * c.tipRadius, c.plane);
    SetDirection(point, normal);
}

MeasuredFeature Line(Points points, Points vectors, const Context& c, bool inPlane, std::string_view text) {
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Line;
    f.code = hostCode::kLine;
    Vec3 position, direction;
    double form, rms;
    // An in-plane line is fitted to the points projected into the working plane and placed at
    // their mean height above that plane; otherwise a 3-D line is fitted.
    if (inPlane) {
        std::vector<Vec2> projected;
        double height = 0;
        for (const Vec3& p : points) {
            Vec3 q = c.plane.ToLocal(p);
            projected.emplace_back(q.x(), q.y());
            height += q.z();
        }
        Line2Fit fit = LeastSquares::FitLine2(projected);
        position = c.plane.ToWorld(Vec3(fit.point.x(), fit.point.y(), height / double(points.size())));
        direction = c.plane.DirectionToWorld(Vec3(fit.direction.x(), fit.direction.y(), 0));
        form = fit.form;
        rms = fit.rms;
        // The line's normal within the plane, towards the probe as the text or the vectors say.
        Vec3 normal = c.plane.w.cross(direction);
        // An axis named in the text wins over the mean probe vector.
        Vec3 towards = AxisOf(text).value_or(MeanVector(vectors));
        if (normal.dot(towards) < 0) normal = -normal;
        // The line moves by the tip radius only when the text names an axis; with the vectors
        // alone it stays on the probe centres.
        if (AxisOf(text)) position -= normal * c.tipRadius;
        f.widthNormal = normal;
    } else {
        LineFit fit = LeastSquares::FitLine(points);
        position = fit.point;
        direction = fit.direction;
        form = fit.form;
        rms = fit.rms;
    }
    SetPosition(f, position, c.plane);
    SetDirection(f, direction);
    // Both ends start at 0, so the range always includes the fitted position: projections from -3
    // to 7 give a length of 10.
    double low = 0, high = 0;
    for (const Vec3& p : points) {
        double t = direction.dot(p - position);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    f.values[reportData::kDistance] = high - low;
    // The line's angle in the working plane, measured from its u axis.
    f.values[reportData::kAngle] = Degrees(std::atan2(c.plane.v.dot(direction), c.plane.u.dot(direction)));
    f.values[reportData::kForm] = form;
    f.rms = rms;
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Plane(Points points, Points vectors, const Context& c, std::string_view text,
                      std::optional<Vec3> orientation) {
    PlaneFit fit = LeastSquares::FitPlane(points);
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Plane;
    f.code = hostCode::kPlane;
    Vec3 normal = fit.normal, position = fit.point;
    // The side to face is taken first from the given orientation, then from an axis in the text,
    // then from the mean probe vector.
    Vec3 towards = orientation ? *orientation : AxisOf(text).value_or(MeanVector(vectors));
    // A zero mean vector leaves the normal as the fit returned it.
    if (towards.squaredNorm() > 0 && normal.dot(towards) < 0) normal = -normal;
    // As for lines, the plane moves by the tip radius only when the text names an axis.
    if (AxisOf(text)) position -= normal * c.tipRadius;
    SetPosition(f, position, c.plane);
    SetDirection(f, normal);
    f.values[reportData::kForm] = fit.form;
    f.rms = fit.rms;
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Circle(Points points, Points vectors, const Context& c, bool autoPlane) {
    Frame plane = c.plane;
    if (autoPlane) {
        PlaneFit p = LeastSquares::FitPlane(points);
        // With an automatic plane, the circle's plane is fitted to the points themselves and its
        // normal turned positive-dominant, so the axis sign does not depend on the fit.
        plane = Frame::AroundAxis(p.point, PositiveDominant(p.normal));
    }
    CircleFit fit;
    if (auto criterion = Criterion(c))
        fit = MinimumZone::FitCircleInPlane(points, plane, *criterion);
    else
        fit = LeastSquares::FitCircleInPlane(points, plane);
    auto byVectors = InternalAboutAxis(points, vectors, fit.centre, plane.w);
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Circle;
    f.code = Code(hostCode::kCircleFirst, Internal(c, byVectors));
    // The centre's polar values stay in the working plane even when the circle lies in a plane of
    // its own.
    SetPosition(f, fit.centre, c.plane);
    SetDirection(f, plane.w);
    // With INT, a 0.5 mm tip and a fitted radius of 9.5, the diameter becomes 2 * (9.5 + 0.5) =
    // 20.
    SetSize(f, 2 * (fit.radius + RadiusCorrection(c)), fit.form, fit.rms);
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Ellipse(Points points, Points vectors, const Context& c, bool autoPlane) {
    Frame plane = c.plane;
    if (autoPlane) {
        PlaneFit p = LeastSquares::FitPlane(points);
        plane = Frame::AroundAxis(p.point, PositiveDominant(p.normal));
    }
    EllipseFit fit = LeastSquares::FitEllipseInPlane(points, plane);
    auto byVectors = InternalAboutAxis(points, vectors, fit.centre, plane.w);
    // The probe centres of an ellipse lie on a curve parallel to it, which is no ellipse: each
    // centre is moved by the tip radius along the fitted ellipse's normal at its nearest point and
    // the ellipse fitted again, until the surface points settle.
    double correction = RadiusCorrection(c);
    if (correction != 0) {
        // A fixed four rounds; each round fits again the centres moved from the probe centres
        // along the latest ellipse's normals.
        for (int round = 0; round < 4; ++round) {
            std::vector<Vec3> surface;
            Vec3 minorDirection = fit.normal.cross(fit.majorDirection);
            for (const Vec3& p : points) {
                Vec3 d = p - fit.centre;
                Vec2 q(fit.majorDirection.dot(d), minorDirection.dot(d));
                Vec2 foot = LeastSquares::ClosestOnEllipse(q, fit.major, fit.minor);
                // The gradient of x²/a² + y²/b² at the nearest point gives the outward normal of
                // the ellipse there.
                Vec2 n = Vec2(foot.x() / (fit.major * fit.major), foot.y() / (fit.minor * fit.minor)).normalized();
                surface.push_back(p + (fit.majorDirection * n.x() + minorDirection * n.y()) * correction);
            }
            fit = LeastSquares::FitEllipseInPlane(surface, plane);
        }
    }
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Ellipse;
    f.code = Code(hostCode::kEllipseFirst, Internal(c, byVectors));
    SetPosition(f, fit.centre, c.plane);
    SetDirection(f, plane.w);
    // The diameter row takes the minor diameter; the major diameter has its own row.
    SetSize(f, 2 * fit.minor, fit.form, fit.rms);
    f.values[reportData::kMajorDiameter] = 2 * fit.major;
    f.values[reportData::kAngle] =
        Degrees(std::atan2(plane.v.dot(fit.majorDirection), plane.u.dot(fit.majorDirection)));
    // An ellipse's major axis has no sign, so its angle is folded into (-90, 90]: 135 degrees
    // becomes -45.
    if (f.values[reportData::kAngle] > 90) f.values[reportData::kAngle] -= 180;
    if (f.values[reportData::kAngle] <= -90) f.values[reportData::kAngle] += 180;
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Sphere(Points points, Points vectors, const Context& c) {
    SphereFit fit;
    if (auto criterion = Criterion(c))
        fit = MinimumZone::FitSphere(points, *criterion);
    else
        fit = LeastSquares::FitSphere(points);
    // For a sphere, the way out at each point is straight away from the fitted centre.
    auto byVectors =
        InternalByVectors(points, vectors, [&](size_t i) { return Vec3((points[i] - fit.centre).normalized()); });
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Sphere;
    f.code = Code(hostCode::kSphereFirst, Internal(c, byVectors));
    SetPosition(f, fit.centre, c.plane);
    // A sphere has no direction: the I, J, K rows are zeroed.
    SetDirection(f, Vec3::Zero());
    SetSize(f, 2 * (fit.radius + RadiusCorrection(c)), fit.form, fit.rms);
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Cylinder(Points points, Points vectors, const Context& c, bool alongPlaneNormal) {
    CylinderFit fit;
    if (auto criterion = Criterion(c))
        fit = MinimumZone::FitCylinder(points, vectors, *criterion);
    else
        fit = LeastSquares::FitCylinder(points, vectors);
    // When asked, the axis is turned to agree with the working plane's normal; the side is then
    // judged about the turned axis.
    if (alongPlaneNormal && fit.axis.dot(c.plane.w) < 0) fit.axis = -fit.axis;
    auto byVectors = InternalAboutAxis(points, vectors, fit.point, fit.axis);
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Cylinder;
    f.code = Code(hostCode::kCylinderFirst, Internal(c, byVectors));
    SetPosition(f, fit.point, c.plane);
    SetDirection(f, fit.axis);
    SetSize(f, 2 * (fit.radius + RadiusCorrection(c)), fit.form, fit.rms);
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Cone(Points points, Points vectors, const Context& c) {
    ConeFit fit = LeastSquares::FitCone(points, vectors);
    auto byVectors = InternalAboutAxis(points, vectors, fit.point, fit.axis);
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Cone;
    f.code = Code(hostCode::kConeFirst, Internal(c, byVectors));
    SetPosition(f, fit.point, c.plane);
    SetDirection(f, fit.axis);
    // The wall moves by the tip radius along its normal: the radius at a height by that over the cosine.
    SetSize(f, 2 * (fit.radius + RadiusCorrection(c) / std::cos(fit.halfAngle)), fit.form, fit.rms);
    // The angle row holds the full included angle, twice the fitted half angle.
    f.values[reportData::kAngle] = Degrees(2 * fit.halfAngle);
    Keep(f, points, vectors);
    return f;
}

MeasuredFeature Width(Points points, Points vectors, const Context& c, bool autoPlane) {
    // With an automatic plane the width is fitted in 3-D; otherwise it is fitted within the
    // working plane.
    WidthFit fit =
        autoPlane ? LeastSquares::FitWidth(points, vectors) : LeastSquares::FitWidthInPlane(points, vectors, c.plane);
    Vec3 normal = PositiveDominant(fit.normal);
    auto byVectors = InternalAcrossFaces(points, vectors, fit.point, normal);
    MeasuredFeature f;
    f.shape = MeasuredFeature::Shape::Width;
    f.code = Code(hostCode::kWidthFirst, Internal(c, byVectors));
    SetPosition(f, fit.point, c.plane);
    SetDirection(f, normal);
    f.widthNormal = normal;
    // Both faces move by the tip radius: centres 9 apart with INT and a 0.5 mm tip give a width of
    // 10.
    SetSize(f, fit.width + 2 * RadiusCorrection(c), fit.form, fit.rms);
    Keep(f, points, vectors);
    return f;
}

std::pair<MeasuredFeature, MeasuredFeature> StepCylinder(Points points, Points vectors, const Context& c) {
    StepCylinderFit fit = LeastSquares::FitStepCylinder(points, vectors);
    auto make = [&](const CylinderFit& cyl, int32_t code) {
        MeasuredFeature f;
        f.shape = MeasuredFeature::Shape::Cylinder;
        f.code = code;
        f.stepPair = true;
        // Each step's axis is turned to agree with the working plane's normal, whatever sign the
        // fit gave it.
        Vec3 axis = cyl.axis.dot(c.plane.w) < 0 ? Vec3(-cyl.axis) : cyl.axis;
        SetPosition(f, cyl.point, c.plane);
        SetDirection(f, axis);
        SetSize(f, 2 * (cyl.radius + RadiusCorrection(c)), cyl.form, cyl.rms);
        // Both results keep every point and vector of the buffer, not only those of their own
        // step.
        Keep(f, points, vectors);
        return f;
    };
    // The host reports the first step with the internal cylinder code and the second with the
    // external one, whatever the compensation: the codes tell the two results apart.
    return {make(fit.first, hostCode::kCylinderInternal), make(fit.second, hostCode::kCylinderExternal)};
}

MeasuredFeature OffsetPlane(Points points, Points vectors, const Context& c, bool compensate,
                            std::span<const double> offsets, const Vec3& direction) {
    std::vector<Vec3> moved;
    for (size_t i = 0; i < points.size(); ++i) {
        double offset = i < offsets.size() ? offsets[i] : 0;
        // Each point moves against the direction by its own offset, plus the tip radius when
        // compensating; points beyond the offsets list get no offset. A point at z = 10 with
        // offset 2, a 0.5 mm tip and direction +Z goes to 7.5.
        moved.push_back(points[i] - direction * (offset + (compensate ? c.tipRadius : 0)));
    }
    // The text is empty so that Plane does not move the plane again, and the normal is turned
    // towards the given direction.
    MeasuredFeature f = Plane(moved, vectors, c, "", direction);
    // The feature keeps the original probe centres, not the moved points its fit was made on.
    Keep(f, points, vectors);
    return f;
}

std::string CompensationDirection(const MeasuredFeature& f, const Frame& plane, bool radial) {
    Points points = f.points, vectors = f.vectors;
    switch (f.shape) {
        case MeasuredFeature::Shape::Point: {
            Vec3 v = f.vectors.empty() ? Vec3::Zero() : f.vectors.front();
            if (radial) {
                Vec3 r = plane.u * plane.u.dot(f.position) + plane.v * plane.v.dot(f.position);
                // "SURF" when the point lies on the axis through the origin or has no usable
                // vector.
                if (r.norm() < 1e-9 || v.norm() < 0.5) return "SURF";
                double d = v.normalized().dot(r.normalized());
                // A vector pointing towards the axis (cosine below -0.5) gives "RPR", the case
                // CompensatePoint treats as facing the centre.
                return d < -0.5 ? "RPR" : d > 0.5 ? "RNPR" : "SURF";
            }
            if (v.norm() < 0.5) return "OFF";
            Eigen::Index i;
            v.cwiseAbs().maxCoeff(&i);
            std::string parts[3] = {"0", "0", "0"};
            // The dominant component names the probe direction: (0, 0.1, -0.98) gives "0,0,PR".
            parts[i] = v[i] > 0 ? "NPR" : "PR";
            return parts[0] + "," + parts[1] + "," + parts[2];
        }
        case MeasuredFeature::Shape::Line: {
            Vec3 m = MeanVector(vectors);
            // Only the part of the mean vector within the working plane counts for a line.
            m -= plane.w * plane.w.dot(m);
            Vec3 normal = plane.w.cross(f.direction);
            // "OFF" when the mean vector is short or within about 17 degrees of running along the
            // line.
            if (m.norm() < 0.3 || std::abs(normal.dot(m)) < 0.3 * m.norm()) return "OFF";
            return AxisText(normal.dot(m) < 0 ? Vec3(-normal) : normal);
        }
        case MeasuredFeature::Shape::Plane: {
            Vec3 m = MeanVector(vectors);
            if (m.norm() < 0.3 || std::abs(f.direction.dot(m)) < 0.3 * m.norm()) return "OFF";
            return AxisText(f.direction.dot(m) < 0 ? Vec3(-f.direction) : f.direction);
        }
        case MeasuredFeature::Shape::Width: {
            // A width is judged across its two faces about its reported position and normal.
            auto internal = InternalAcrossFaces(points, vectors, f.position, f.widthNormal);
            return internal ? (*internal ? "INT" : "EXT") : "OFF";
        }
        case MeasuredFeature::Shape::Sphere: {
            auto internal = InternalByVectors(points, vectors,
                                              [&](size_t i) { return Vec3((points[i] - f.position).normalized()); });
            return internal ? (*internal ? "INT" : "EXT") : "OFF";
        }
        // Circles, ellipses, cylinders and cones are judged about their reported position and
        // direction.
        default: {
            // Round features about an axis (a circle's axis is its plane's normal).
            auto internal = InternalAboutAxis(points, vectors, f.position, f.direction);
            return internal ? (*internal ? "INT" : "EXT") : "OFF";
        }
    }
}

}  // namespace quillmet::sim::FeatureBuilder
