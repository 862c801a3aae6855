// Calvex: the calculation object: feature data with the inch rule, points, completion of the
// nominal from the points, and the command records.
#include "components/calc/Calvex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "components/calc/FeatureGeometry.h"
#include "components/calc/MotionProgram.h"
#include "components/calc/NominalCheck.h"
#include "platform/automation/ClassRegistry.h"

namespace quillmet {
namespace {

namespace fg = featureGeometry;
using fg::Vec;

// Conversion factor between the stored and the inch value of a length or speed, since 1 inch is
// 25.4 mm. GetFeatureData divides by it and SetFeatureData multiplies, but only for the altitude
// and the two track speeds.
constexpr double kInch = 25.4;
// Multiplying radians by this gives degrees, so π becomes 180.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// The points each feature type is measured with unless the agent says otherwise (its table of
// feature types).
int32_t DefaultPoints(int16_t type) {
    // Indexed by feature type and sized by featureType::kCount, so it holds one entry per type.
    static const std::array<int32_t, featureType::kCount> points{1, 1, 3, 3, 6, 5, 5, 2, 3, 3, 1, 4, 6, 3};
    // Negative or out-of-range types fall back to a single point.
    if (type < 0 || type >= static_cast<int16_t>(points.size())) return 1;
    return points[static_cast<size_t>(type)];
}

// True for the seven round kinds. ComputeFeatureData uses it to choose the "PA" scan increment for
// them and "PS" for every other kind.
bool RoundScan(int16_t type) {
    return type == featureType::kCircle || type == featureType::kCircularPlane || type == featureType::kCone ||
           type == featureType::kCylinder || type == featureType::kEllipse || type == featureType::kSphere ||
           type == featureType::kStepCylinder;
}

void Unpack(const FeatureVector& v, double& x, double& y, double& z) {
    x = v.x;
    y = v.y;
    z = v.z;
}

std::vector<Vec> ToVecs(const std::vector<FeatureVector>& points) {
    std::vector<Vec> result;
    result.reserve(points.size());
    for (const FeatureVector& p : points) result.push_back(fg::ToVec(p));
    return result;
}

// Orients an axis towards the side the probe leaves by: the working plane's normal times the
// clear direction; an axis lying in the plane keeps its sense.
Vec TowardsClearSide(const Vec& axis, const Vec& clearSide) { return axis.dot(clearSide) < -1e-9 ? -axis : axis; }

// The arc the points cover about the axis through centre, seen from the basis (u, v): the whole
// circle unless one gap between neighbouring points is clearly wider than even spacing leaves.
struct Coverage {
    double start = 0;  // degrees, the first point after the widest gap
    double span = 360;
    bool partial = false;
};

// Each point is projected onto the plane through centre that is perpendicular to axis. Points
// lying on the axis have no angle and are dropped.
Coverage CoverageOf(const std::vector<Vec>& points, const Vec& centre, const Vec& axis, const Vec& u, const Vec& v) {
    std::vector<double> angles;
    for (const Vec& p : points) {
        Vec w = p - centre;
        w -= w.dot(axis) * axis;
        if (w.norm() > 1e-9) angles.push_back(fg::AngleAround(w, u, v));
    }
    Coverage coverage;
    if (angles.empty()) return coverage;
    std::sort(angles.begin(), angles.end());
    // The wrap-around gap from the last angle back to the first is the first candidate, and the
    // arc then starts at the smallest angle.
    double widest = angles.front() + 360 - angles.back();
    double start = angles.front();
    for (size_t i = 1; i < angles.size(); ++i) {
        if (angles[i] - angles[i - 1] > widest) {
            widest = angles[i] - angles[i - 1];
            start = angles[i];
        }
    }
    coverage.start = angles.size() == 1 ? angles.front() : start;
    double even = 360.0 / static_cast<double>(angles.size());
    // Two or more points are needed for a partial arc. For example, points at 0, 30, 60 and 90
    // degrees give an even spacing of 90 and a threshold of 180; the wrap gap of 270 exceeds it,
    // so the span is 90 from a start of 0. Points at 0, 60 and 120 give a wrap gap of 240, which
    // does not exceed 240, so the arc stays full.
    if (angles.size() >= 2 && widest > std::max(2 * even, 90.0)) {
        coverage.span = 360 - widest;
        coverage.partial = true;
    } else {
        // A full circle starts at the first point taken, where there is material for certain.
        Vec w = points.front() - centre;
        w -= w.dot(axis) * axis;
        // If the first point taken lies on the axis, the start found from the sorted angles is
        // kept.
        if (w.norm() > 1e-9) coverage.start = fg::AngleAround(w, u, v);
    }
    return coverage;
}

}  // namespace

// Starts from a default FeatureData, so the kept session fields copied in NewFeature come from
// that default.
Calvex::Calvex() { NewFeature(featureType::kUnknown); }

bool Calvex::Initialize() { return true; }

// Only the points and the command records go; the type and the feature data stay.
void Calvex::Terminate() {
    m_points.clear();
    m_records.Clear();
}

// Unlike the diameter and offset setters, this sets no given flag and does not update dependents.
void Calvex::SetAxisLength(double value) { m_data.axisLength = value; }

void Calvex::SetDiameter(double value) {
    m_data.diameter = value;
    // The flag stops ComputeFeatureData from replacing this diameter with a fitted one for circles
    // and spheres. The update then recomputes a cone's angle.
    m_given |= kGivenDiameter;
    UpdateDependents(kGivenDiameter);
}

void Calvex::SetDiameter2(double value) {
    // For a laid-out cone the angle follows: diameters 20 and 10 over an axis length of 10 give
    // 2·atan(10/2/10), which is 2·atan(0.5), about 53.13 degrees.
    m_data.diameter2 = value;
    m_given |= kGivenDiameter2;
    UpdateDependents(kGivenDiameter2);
}

void Calvex::SetOffset(double value) {
    m_data.offset = value;
    // A given offset keeps a sphere's offset from being recomputed, and for a radial point it
    // places the first position again.
    m_given |= kGivenOffset;
    UpdateDependents(kGivenOffset);
}

void Calvex::SetOffset2(double value) { m_data.offset2 = value; }
void Calvex::SetArcLength(double value) { m_data.arcLength = value; }

FeatureData Calvex::GetFeatureData() const {
    FeatureData data = m_data;
    // fullArc is derived on every read, never stored: an offset2 of 0 or of 180 and above counts
    // as a full arc, so 90 does not.
    data.fullArc = data.offset2 == 0 || data.offset2 >= 180;
    if (m_inchMode) {
        data.altitude /= kInch;
        data.trackSpeed /= kInch;
        data.trackSpeed2 /= kInch;
    }
    return data;
}

// The whole record is replaced without touching the given flags or calling UpdateDependents.
// Passing in what GetFeatureData returned gives back the same stored altitude and speeds.
void Calvex::SetFeatureData(const FeatureData& data) {
    m_data = data;
    if (m_inchMode) {
        m_data.altitude *= kInch;
        m_data.trackSpeed *= kInch;
        m_data.trackSpeed2 *= kInch;
    }
}

void Calvex::SetFirstPosition(double x, double y, double z) {
    m_data.firstPosition = {x, y, z};
    m_given |= kGivenFirst;
    UpdateDependents(kGivenFirst);
}

void Calvex::SetSecondPosition(double x, double y, double z) {
    m_data.secondPosition = {x, y, z};
    m_given |= kGivenSecond;
    UpdateDependents(kGivenSecond);
}

void Calvex::SetThirdPosition(double x, double y, double z) {
    m_data.thirdPosition = {x, y, z};
    m_given |= kGivenThird;
    UpdateDependents(kGivenThird);
}

void Calvex::SetDirectionVector(double i, double j, double k) {
    m_data.directionVector = {i, j, k};
    // The direction and the normal only set their flags; they move no dependent value.
    m_given |= kGivenDirection;
}

void Calvex::SetSurfaceNormal(double i, double j, double k) {
    m_data.surfaceNormal = {i, j, k};
    m_given |= kGivenNormal;
}

void Calvex::GetFirstPosition(double& x, double& y, double& z) const { Unpack(m_data.firstPosition, x, y, z); }
void Calvex::GetSecondPosition(double& x, double& y, double& z) const { Unpack(m_data.secondPosition, x, y, z); }
void Calvex::GetThirdPosition(double& x, double& y, double& z) const { Unpack(m_data.thirdPosition, x, y, z); }
void Calvex::GetDirectionVector(double& i, double& j, double& k) const { Unpack(m_data.directionVector, i, j, k); }
void Calvex::GetSurfaceNormal(double& i, double& j, double& k) const { Unpack(m_data.surfaceNormal, i, j, k); }

void Calvex::UpdateDependents(uint32_t changed) {
    // Does nothing until ComputeFeatureData has run, and NewFeature turns it off again.
    if (!m_laidOut) return;
    Vec first = fg::ToVec(m_data.firstPosition);
    Vec third = fg::ToVec(m_data.thirdPosition);
    bool ends = (changed & (kGivenFirst | kGivenThird)) != 0;
    switch (m_type) {
        case featureType::kLine:
        case featureType::kCylinder:
        case featureType::kCone:
        case featureType::kStepCylinder:
            if (ends) {
                // When Normalized yields no axis, the direction stays; the axis length is still
                // set, to 0 if the ends coincide.
                if (auto axis = fg::Normalized(third - first)) m_data.directionVector = fg::ToFeatureVector(*axis);
                m_data.axisLength = (third - first).norm();
            }
            // Runs on any change for a laid-out cone, not only when an end moves, so a new
            // diameter also updates the angle.
            if (m_type == featureType::kCone && m_data.axisLength > 0) {
                m_data.offset =
                    2 * std::atan(std::abs(m_data.diameter - m_data.diameter2) / 2 / m_data.axisLength) * kDegrees;
            }
            break;
        case featureType::kPlane:
            if (changed & (kGivenFirst | kGivenSecond | kGivenThird)) {
                Vec width = fg::ToVec(m_data.secondPosition) - first;
                Vec depth = third - first;
                if (auto normal = fg::Normalized(width.cross(depth))) {
                    Vec old = fg::ToVec(m_data.directionVector);
                    // The new normal takes the sense of the previous direction, so reordering the
                    // corners does not turn the plane over.
                    m_data.directionVector = fg::ToFeatureVector(normal->dot(old) < 0 ? -*normal : *normal);
                }
                m_data.offset = width.norm();
                m_data.offset2 = depth.norm();
            }
            break;
        case featureType::kRadialPoint:
            if (changed & (kGivenDiameter | kGivenOffset)) {
                Vec normal = fg::PlaneNormal(m_data.activePlane);
                Vec u, v;
                fg::PlaneBasis(normal, u, v);
                Vec height = first.dot(normal) * normal;
                // Keeps the position's height along the plane normal and sets it at half the
                // diameter from the axis, at the offset angle. A diameter of 20 at 90 degrees
                // gives a point 10 from the axis along DirectionAt(90).
                Vec placed = height + m_data.diameter / 2 * fg::DirectionAt(m_data.offset, u, v);
                m_data.firstPosition = fg::ToFeatureVector(placed);
            }
            break;
        default: break;
    }
}

void Calvex::NewFeature(int16_t type) {
    m_type = type;
    FeatureData kept = m_data;
    m_data = FeatureData{};
    // The session's settings outlive a feature: the plane, the travel height, the slices and
    // the machine's scan speeds.
    m_data.activePlane = kept.activePlane;
    m_data.altitude = kept.altitude;
    m_data.distSlice = kept.distSlice;
    m_data.trackSpeed = kept.trackSpeed;
    m_data.trackSpeed2 = kept.trackSpeed2;
    m_data.clearDirection = 1;
    // Each new feature starts from its type's default point count, with no given flags and not
    // laid out.
    m_data.pointsNeeded = DefaultPoints(type);
    m_points.clear();
    m_records.Clear();
    m_given = 0;
    m_laidOut = false;
}

int32_t Calvex::AddPoint(double x, double y, double z) {
    m_points.push_back({x, y, z});
    return PointCount();
}

int32_t Calvex::DeletePoint() {
    // On no points this removes nothing and just reports the count.
    if (!m_points.empty()) m_points.pop_back();
    return PointCount();
}

bool Calvex::GetPoint(int32_t index, double& x, double& y, double& z) const {
    // Indices start at 1. Index 0 or one past the count returns false and leaves x, y and z as
    // they were.
    if (index < 1 || index > PointCount()) return false;
    Unpack(m_points[static_cast<size_t>(index - 1)], x, y, z);
    return true;
}

void Calvex::ComputeFeatureData() {
    std::vector<Vec> points = ToVecs(m_points);
    Vec planeNormal = fg::PlaneNormal(m_data.activePlane);
    // Any value other than -1 becomes 1, so the clear side is always plus or minus the plane
    // normal.
    if (m_data.clearDirection != -1) m_data.clearDirection = 1;
    Vec clearSide = planeNormal * m_data.clearDirection;
    auto given = [&](uint32_t what) { return (m_given & what) != 0; };
    Vec first = fg::ToVec(m_data.firstPosition);
    Vec second = fg::ToVec(m_data.secondPosition);
    Vec direction = fg::ToVec(m_data.directionVector);
    std::optional<Vec> compensationAxis = fg::CompensationAxis(m_probeCompType);
    // A face normal points to the side the compensation text names, else to the clear side.
    auto faceNormal = [&](Vec normal) {
        if (compensationAxis) return normal.dot(*compensationAxis) < 0 ? Vec(-normal) : normal;
        return TowardsClearSide(normal, clearSide);
    };
    // The arc a round feature's points cover: ArcLength, Offset2 and the start in SecondPosition.
    auto layOutArc = [&](const Vec& centre, const Vec& axis, double radius) {
        Vec u, v;
        fg::PlaneBasis(axis, u, v);
        Coverage coverage = CoverageOf(points, centre, axis, u, v);
        m_data.arcLength = coverage.partial ? coverage.span : 360;
        m_data.offset2 = coverage.partial ? coverage.span : 0;
        m_data.secondPosition = fg::ToFeatureVector(centre + radius * fg::DirectionAt(coverage.start, u, v));
        return coverage.start;
    };
    // Extremes of the points along a unit axis through a point of it.
    auto spread = [&](const Vec& origin, const Vec& axis) {
        // Both ends start from the first point's value; with no points the result is (0, 0).
        double low = 0;
        double high = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            double t = (points[i] - origin).dot(axis);
            low = i == 0 ? t : std::min(low, t);
            high = i == 0 ? t : std::max(high, t);
        }
        return std::pair{low, high};
    };
    // A point moved along the working plane's normal to the mean height of the points.
    auto atMeanHeight = [&](const Vec& origin) {
        double height = 0;
        for (const Vec& p : points) height += p.dot(planeNormal);
        // Every caller reaches this with at least one point, because the line and width cases stop
        // on empty input first.
        height /= static_cast<double>(points.size());
        return Vec(origin + (height - origin.dot(planeNormal)) * planeNormal);
    };

    switch (m_type) {
        case featureType::kPoint:
            // The last point taken becomes the position unless one was given.
            if (!given(kGivenFirst) && !points.empty()) m_data.firstPosition = fg::ToFeatureVector(points.back());
            if (compensationAxis) {
                m_data.directionVector = fg::ToFeatureVector(*compensationAxis);
            } else if (!fg::IsUnit(direction)) {
                m_data.directionVector = fg::ToFeatureVector(clearSide);
            }
            break;
        case featureType::kRadialPoint: {
            if (!given(kGivenFirst) && !points.empty()) m_data.firstPosition = fg::ToFeatureVector(points.back());
            Vec p = fg::ToVec(m_data.firstPosition);
            Vec u, v;
            fg::PlaneBasis(planeNormal, u, v);
            Vec radial = p - p.dot(planeNormal) * planeNormal;
            // The diameter is twice the point's distance from the plane-normal line through the
            // origin. A point at (30, 40, 5) with the Z normal gives a radial part of 50, so the
            // diameter is 100.
            m_data.diameter = 2 * radial.norm();
            m_data.offset = radial.norm() > 0 ? fg::AngleAround(radial, u, v) : 0;
            m_data.directionVector = fg::ToFeatureVector(planeNormal);
            break;
        }
        case featureType::kCircle: {
            Vec axis = fg::IsUnit(direction) ? direction.normalized() : planeNormal;
            // The sense follows the plane normal itself, not the clear direction.
            axis = TowardsClearSide(axis, planeNormal);
            // The circle is fitted only when the centre or the diameter is missing. If the fit
            // yields nothing, the previous values stay.
            if (!given(kGivenFirst) || !given(kGivenDiameter)) {
                if (auto circle = fg::FitCircle(points, axis)) {
                    first = circle->centre;
                    m_data.firstPosition = fg::ToFeatureVector(first);
                    m_data.diameter = 2 * circle->radius;
                }
            }
            m_data.directionVector = fg::ToFeatureVector(axis);
            m_data.offset = layOutArc(first, axis, m_data.diameter / 2);
            break;
        }
        case featureType::kCircularPlane:
        case featureType::kPlane: {
            Vec normal = direction;
            // The plane is fitted when there is no given position or no unit direction.
            if (!given(kGivenFirst) || !fg::IsUnit(direction)) {
                if (auto plane = fg::FitPlane(points)) {
                    first = plane->point;
                    normal = plane->normal;
                }
            }
            // This break leaves only the switch: the defaults below still run and m_laidOut is
            // still set.
            if (!fg::IsUnit(normal)) break;
            normal = faceNormal(normal.normalized());
            m_data.directionVector = fg::ToFeatureVector(normal);
            std::vector<Vec> flat;
            // Each point is projected onto the face through first along the normal.
            for (const Vec& p : points) flat.push_back(p - (p - first).dot(normal) * normal);
            if (m_type == featureType::kCircularPlane) {
                // The ring's centre is the centre of the points about the normal, on the face.
                Vec centre = first;
                if (auto circle = fg::FitCircle(flat, normal)) centre = circle->centre;
                centre -= (centre - first).dot(normal) * normal;
                m_data.firstPosition = fg::ToFeatureVector(centre);
                // Starting from infinity lets the first point set the inner radius; with no points
                // both diameters come out 0.
                double inner = flat.empty() ? 0 : INFINITY;
                double outer = 0;
                for (const Vec& p : flat) {
                    inner = std::min(inner, (p - centre).norm());
                    outer = std::max(outer, (p - centre).norm());
                }
                m_data.diameter = 2 * outer;
                m_data.diameter2 = 2 * inner;
                break;
            }
            Vec u, v;
            fg::PlaneBasis(normal, u, v);
            auto [uLow, uHigh] = spread(first, u);
            auto [vLow, vHigh] = spread(first, v);
            // The rectangle bounds the projected points in the (u, v) basis. Points reaching from
            // -5 to 15 along u give a corner at u = -5 and an offset of 20.
            Vec corner = first + uLow * u + vLow * v;
            m_data.firstPosition = fg::ToFeatureVector(corner);
            m_data.secondPosition = fg::ToFeatureVector(corner + (uHigh - uLow) * u);
            m_data.thirdPosition = fg::ToFeatureVector(corner + (vHigh - vLow) * v);
            m_data.offset = uHigh - uLow;
            m_data.offset2 = vHigh - vLow;
            break;
        }
        case featureType::kCone:
        case featureType::kCylinder: {
            // Without a unit direction or any point, nothing is laid out for these kinds.
            if (!fg::IsUnit(direction) || points.empty()) break;
            Vec axis = TowardsClearSide(direction.normalized(), clearSide);
            Vec origin = given(kGivenSecond) ? second : first;
            // A given second position is the reference point on the axis. Points from 2 to 32
            // along the axis put the bottom at 2 and give an axis length of 30.
            auto [low, high] = spread(origin, axis);
            Vec bottom = origin + low * axis;
            Vec top = origin + high * axis;
            m_data.firstPosition = fg::ToFeatureVector(bottom);
            m_data.thirdPosition = fg::ToFeatureVector(top);
            m_data.directionVector = fg::ToFeatureVector(axis);
            m_data.axisLength = high - low;
            double radius = m_data.diameter / 2;
            if (m_type == featureType::kCone) {
                // Radius against height along the axis, least squares: the diameters at both ends.
                double n = 0, st = 0, sr = 0, stt = 0, str = 0;
                for (const Vec& p : points) {
                    double t = (p - bottom).dot(axis);
                    double r = ((p - bottom) - t * axis).norm();
                    n += 1;
                    st += t;
                    sr += r;
                    stt += t * t;
                    str += t * r;
                }
                double denominator = n * stt - st * st;
                // The denominator is zero when every point lies at one height; the diameter is
                // then kept.
                if (denominator > 1e-12) {
                    double slope = (n * str - st * sr) / denominator;
                    double intercept = (sr - slope * st) / n;
                    m_data.diameter = 2 * intercept;
                    // An intercept of 10 with a slope of 0.5 over a length of 12 gives diameters
                    // of 20 and 32 and an angle of 2·atan(0.5), about 53.13 degrees.
                    m_data.diameter2 = 2 * (intercept + slope * m_data.axisLength);
                    m_data.offset = 2 * std::atan(std::abs(slope)) * kDegrees;
                    radius = intercept;
                }
            }
            layOutArc(bottom, axis, radius);
            break;
        }
        case featureType::kEllipse: {
            m_data.directionVector = fg::ToFeatureVector(planeNormal);
            double a = m_data.diameter / 2;
            double b = m_data.diameter2 / 2;
            // Both semi-axes must come from positive diameters; the negated test also rejects NaN.
            if (points.size() < 3 || !(a > 0) || !(b > 0)) break;
            // The major axis's angle that fits the points best, in case the host measures it from
            // another reference: tried every degree, then refined.
            Vec u, v;
            fg::PlaneBasis(planeNormal, u, v);
            auto misfit = [&](double degrees) {
                Vec major = fg::DirectionAt(degrees, u, v);
                Vec minor = planeNormal.cross(major);
                double sum = 0;
                for (const Vec& p : points) {
                    // The centre is the current first position, which this case never recomputes.
                    Vec w = p - first;
                    double x = w.dot(major) / a;
                    double y = w.dot(minor) / b;
                    double e = std::sqrt(x * x + y * y) - 1;
                    sum += e * e;
                }
                return sum;
            };
            double best = m_data.offset;
            double bestMisfit = misfit(best);
            for (int degrees = 0; degrees < 180; ++degrees) {
                // A whole degree replaces the current angle only when it halves the misfit, so a
                // close existing offset survives.
                if (double m = misfit(degrees); m < bestMisfit * 0.5) {
                    best = degrees;
                    bestMisfit = m;
                }
            }
            // Steps halve from 0.5 down to about 0.000122 degrees, thirteen sizes in all, each
            // trying one step either way.
            for (double step = 0.5; step > 1e-4; step /= 2) {
                for (double candidate : {best - step, best + step}) {
                    if (double m = misfit(candidate); m < bestMisfit) {
                        best = candidate;
                        bestMisfit = m;
                    }
                }
            }
            // Folds the angle into the range 0 to 180: -3 becomes 177, and 190 becomes 10.
            m_data.offset = std::fmod(std::fmod(best, 180) + 180, 180);
            m_data.arcLength = 360;
            break;
        }
        case featureType::kLine: {
            Vec along = direction;
            Vec origin = given(kGivenSecond) ? second : first;
            if (!given(kGivenSecond) || !fg::IsUnit(direction)) {
                std::vector<Vec> flat;
                // The points are flattened onto the working plane through the origin before the
                // line is fitted.
                for (const Vec& p : points) flat.push_back(p - p.dot(planeNormal) * planeNormal);
                if (auto line = fg::FitLine(flat)) {
                    origin = line->point;
                    along = line->direction;
                }
            }
            // At least two points and a unit direction are needed. The break skips the ends and
            // the normal.
            if (!fg::IsUnit(along) || points.size() < 2) break;
            along = along.normalized();
            if ((points.back() - points.front()).dot(along) < 0) along = -along;  // in the order taken
            origin = atMeanHeight(origin);
            auto [low, high] = spread(origin, along);
            m_data.firstPosition = fg::ToFeatureVector(origin + low * along);
            m_data.thirdPosition = fg::ToFeatureVector(origin + high * along);
            m_data.directionVector = fg::ToFeatureVector(along);
            m_data.axisLength = high - low;
            Vec normal = planeNormal.cross(along);
            if (compensationAxis) {
                Vec side = *compensationAxis - compensationAxis->dot(along) * along;
                // The side comes from the compensation axis with its component along the line
                // removed, if anything remains. Otherwise a unit surface normal already held
                // decides the sense.
                if (side.norm() > 1e-6) normal = normal.dot(side) < 0 ? -normal : normal;
            } else if (fg::IsUnit(fg::ToVec(m_data.surfaceNormal))) {
                normal = normal.dot(fg::ToVec(m_data.surfaceNormal)) < 0 ? -normal : normal;
            }
            m_data.surfaceNormal = fg::ToFeatureVector(normal.normalized());
            break;
        }
        case featureType::kOffsetPlane: {
            // The first three points fill only the positions that were not given.
            if (!given(kGivenFirst) && points.size() >= 1) m_data.firstPosition = fg::ToFeatureVector(points[0]);
            if (!given(kGivenSecond) && points.size() >= 2) m_data.secondPosition = fg::ToFeatureVector(points[1]);
            if (!given(kGivenThird) && points.size() >= 3) m_data.thirdPosition = fg::ToFeatureVector(points[2]);
            // The normal comes from a unit direction if there is one, else from the compensation
            // axis, else from the clear side. faceNormal then orients it.
            Vec normal = fg::IsUnit(direction) ? direction.normalized() : compensationAxis.value_or(clearSide);
            m_data.directionVector = fg::ToFeatureVector(faceNormal(normal));
            break;
        }
        case featureType::kSphere: {
            // The sphere is fitted unless both the centre and the diameter were given.
            if (!given(kGivenFirst) || !given(kGivenDiameter)) {
                if (auto sphere = fg::FitSphere(points)) {
                    first = sphere->centre;
                    m_data.firstPosition = fg::ToFeatureVector(first);
                    m_data.diameter = 2 * sphere->radius;
                }
            }
            Vec pole = fg::IsUnit(direction) ? direction.normalized() : clearSide;
            m_data.directionVector = fg::ToFeatureVector(pole);
            double radius = m_data.diameter / 2;
            if (!given(kGivenOffset) && !points.empty() && radius > 0) {
                double height = 0;
                for (const Vec& p : points) height += (p - first).dot(pole);
                height /= static_cast<double>(points.size());
                // The offset is the points' mean height along the pole, limited to 0.7 of the
                // radius: with a radius of 10, a mean of 9 becomes 7.
                m_data.offset = std::clamp(height, -0.7 * radius, 0.7 * radius);
            }
            break;
        }
        case featureType::kStepCylinder: {
            if (!fg::IsUnit(direction) || points.size() < 2) break;
            Vec axis = direction.normalized();
            Vec third = fg::ToVec(m_data.thirdPosition);
            // Each step's position at the mean height of its points: the first half, then the rest.
            size_t half = (points.size() + 1) / 2;
            auto meanHeight = [&](size_t from, size_t to, const Vec& origin) {
                double sum = 0;
                for (size_t i = from; i < to; ++i) sum += (points[i] - origin).dot(axis);
                return sum / static_cast<double>(to - from);
            };
            first += meanHeight(0, half, first) * axis;
            third += meanHeight(half, points.size(), third) * axis;
            m_data.firstPosition = fg::ToFeatureVector(first);
            m_data.thirdPosition = fg::ToFeatureVector(third);
            if (auto along = fg::Normalized(third - first)) m_data.directionVector = fg::ToFeatureVector(*along);
            m_data.axisLength = (third - first).norm();
            break;
        }
        case featureType::kWidth: {
            if (!fg::IsUnit(direction) || points.empty()) break;
            Vec across = direction.normalized();
            // The along direction lies in the working plane across the direction. If those two are
            // parallel, X is used.
            Vec along = fg::Normalized(planeNormal.cross(across)).value_or(Vec::UnitX());
            Vec origin = given(kGivenSecond) ? second : first;
            origin = atMeanHeight(origin);
            auto [low, high] = spread(origin, along);
            m_data.firstPosition = fg::ToFeatureVector(origin + low * along);
            m_data.thirdPosition = fg::ToFeatureVector(origin + high * along);
            m_data.directionVector = fg::ToFeatureVector(across);
            break;
        }
        default: break;
    }

    // Defaults where nobody gave a value, in the units the object keeps.
    if (!(m_clearance > 0)) m_clearance = kDefaultClearance;
    if (auto internal = fg::CompensationInternal(m_probeCompType); internal && *internal) {
        // Inside a round feature the approach positions must stay apart: a quarter of the
        // smallest diameter at most.
        double smallest = m_data.diameter;
        if (m_type == featureType::kCone || m_type == featureType::kStepCylinder)
            smallest = std::min(m_data.diameter, m_data.diameter2);
        if (m_type == featureType::kEllipse) smallest = m_data.diameter2;
        // In inch mode the diameter is scaled by kInch before it is compared with m_clearance. A
        // diameter of 8 gives a limit of 2, so a clearance of 5 becomes 2.
        double limit = (m_inchMode ? smallest * kInch : smallest) / 4;
        if (limit > 0 && m_clearance > limit) m_clearance = limit;
    }
    // Set only while empty; NewFeature does not clear it, so later features keep it.
    if (m_scanIncType.empty()) m_scanIncType = RoundScan(m_type) ? "PA" : "PS";
    // Because NewFeature keeps distSlice, this default applies only until a positive value is
    // held.
    if (!(m_data.distSlice > 0))
        m_data.distSlice = (m_type == featureType::kCone || m_type == featureType::kCylinder ||
                            m_type == featureType::kSphere || m_type == featureType::kPlane)
                               ? 2
                               : 1;
    if (m_data.distTouch == 0) {
        double perSlice = std::max(1.0, m_data.pointsNeeded / std::max(1.0, m_data.distSlice));
        if (m_scanIncType == "PA") {
            double arc = m_data.arcLength > 0 ? m_data.arcLength : 360;
            // For example, a 360-degree arc with 12 points over 2 slices gives 6 points per slice,
            // so the touches are 60 degrees apart.
            m_data.distTouch = arc / perSlice;
        } else if (m_type == featureType::kLine) {
            // A 50 mm line with 6 points gives touches 10 mm apart.
            m_data.distTouch = m_data.axisLength / std::max(1, m_data.pointsNeeded - 1);
        } else if (m_type == featureType::kPlane) {
            // Types other than these three keep a distTouch of 0.
            m_data.distTouch = m_data.offset / std::max(1.0, perSlice - 1);
        }
    }
    // Clearing the flags makes later setter calls count as fresh input, and being laid out lets
    // them update dependents.
    m_given = 0;
    m_laidOut = true;
}

bool Calvex::CheckData() const { return NominalComplete(CurrentMotionSettings(m_data.pointsNeeded)); }

std::string Calvex::GetDMSConeAngle() const {
    double value = std::abs(m_data.offset);
    // The value is rounded to whole seconds first, so 26.5651 degrees becomes 95634 s and prints
    // as 26°33'54".
    long long seconds = std::llround(value * 3600);
    long long degrees = seconds / 3600;
    long long minutes = seconds / 60 % 60;
    seconds %= 60;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%lld\u00b0%02lld'%02lld\"",
                  m_data.offset < 0 && (degrees || minutes || seconds) ? "-" : "", degrees, minutes, seconds);
    return buffer;
}

bool Calvex::BestFit() const {
    // Only a positive mode on a circle, cylinder or sphere counts.
    return m_bestfitMode > 0 &&
           (m_type == featureType::kCircle || m_type == featureType::kCylinder || m_type == featureType::kSphere);
}

MotionSettings Calvex::CurrentMotionSettings(int32_t points) const {
    MotionSettings s;
    s.type = m_type;
    // Taken through GetFeatureData, so fullArc is derived and inch mode converts the altitude and
    // speeds. The point count is then replaced by the argument.
    s.data = GetFeatureData();
    s.data.pointsNeeded = points;
    s.autoMode = m_autoMode;
    s.teachMode = m_teachMode;
    s.scanMode = m_scanMode;
    s.analogMode = m_analogMode;
    s.probeCompState = m_probeCompState;
    s.qualifyPoint = m_qualifyPoint;
    s.probeCompType = m_probeCompType;
    s.prompt = m_prompt;
    s.scanIncType = m_scanIncType;
    s.bestfitMode = m_bestfitMode;
    s.filterSimpleAvg = m_filterSimpleAvg;
    s.filterModeRwc = m_filterModeRwc;
    s.filterModeUnd = m_filterModeUnd;
    s.filterRwc = m_filterRwc;
    s.filterUnd = m_filterUnd;
    s.clearance = ToHost(m_clearance);
    double decimals = std::round(m_linearResolution);
    // The resolution is rounded: 5.6 gives 6 decimals, while 0 or 12 fall back to 4.
    s.decimals = decimals >= 1 && decimals <= 8 ? static_cast<int>(decimals) : 4;
    return s;
}

int16_t Calvex::MakeCommandList(int32_t points) {
    // The count is stored before generating, so later settings and CheckData see it too.
    m_data.pointsNeeded = points;
    return GenerateMotionProgram(CurrentMotionSettings(points), points, m_records);
}

bool Calvex::GetRecordTarget(int32_t key, double& x, double& y, double& z) const {
    // With no target for the key this returns false and leaves x, y and z as they were.
    std::optional<FeatureVector> target = m_records.Target(key);
    if (!target) return false;
    Unpack(*target, x, y, z);
    return true;
}

void RegisterCalvex() {
    // Every request under kClassId gets a new, separate object.
    ClassRegistry::Instance().Register(Calvex::kClassId, [] { return std::make_shared<Calvex>(); });
}

}  // namespace quillmet
