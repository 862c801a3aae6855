// MotionProgram: targets, paths round and over the feature, and the lines of the generated program.
#include "components/calc/MotionProgram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "agent/FeatureType.h"
#include "components/calc/FeatureGeometry.h"
#include "components/calc/NominalCheck.h"

namespace quillmet {
namespace {

using featureGeometry::Vec;
namespace fg = featureGeometry;

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr int kVectorDecimals = 6;
constexpr int kAngleDecimals = 6;
constexpr double kSame = 1e-9;

// Appends a number as command lines write it: fixed decimals, then trailing zeros and a trailing
// point removed, and no minus sign on a value that shows as zero.
void AppendNumber(std::string& out, double value, int decimals) {
    char buffer[400];  // room for the largest double in fixed form
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    char* end = result.ptr;
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
        out += '0';
        return;
    }
    out.append(buffer, end);
}

// One touch or one scan: where the probe meets the surface and where it waits before and after.
struct Station {
    Vec point;         // surface point of a touch, or start of a scan
    Vec normal;        // surface normal there, pointing to the probe's side
    Vec approach;      // where the listed approach move ends
    Vec leave;         // where the probe stands after the touch or scan
    double angle = 0;  // pattern angle about the feature axis (round features), degrees
    std::string scan;  // the scan line; empty for a touch
};

enum class Travel {
    Direct,            // straight between approach positions (inside a bore, along a face)
    ViaAxis,           // inside round features: through the axis when the level changes
    Around,            // outside round features: round the feature on a ring
    AroundSphere,      // outside a sphere: on a sphere round it
    Lift,              // over the feature at the travel level
    LiftBetweenSides,  // a rib: over it between its faces, straight along one face
};

struct Plan {
    std::vector<Station> stations;
    Travel travel = Travel::Lift;
    Vec clearAxis = Vec::UnitZ();  // unit, towards the open side: the probe leaves the feature along it
    double exitLevel = 0;          // along clearAxis, where a tilted axis has led out of the feature
    Vec clearSide = Vec::UnitZ();  // the working plane's normal towards the clear direction
    double clearPlane = 0;         // along clearSide: the plane over which the probe travels freely
    Vec centre = Vec::Zero();      // round travel: a point of the axis (sphere: its centre)
    Vec axis = Vec::UnitZ();       // round travel: the axis, with u and v the pattern's basis
    Vec u = Vec::UnitX();
    Vec v = Vec::UnitY();
    double ring = 0;       // Around: ring radius; AroundSphere: sphere radius
    double ringStep = 30;  // the largest angle between ring waypoints, degrees
};

// Everything that shapes the program, in host units, resolved once.
struct Inputs {
    const MotionSettings& s;
    const FeatureData& d;
    double clearance;
    double altitude;
    Vec planeNormal;
    std::optional<bool> internal;

    explicit Inputs(const MotionSettings& settings)
        : s(settings),
          d(settings.data),
          clearance(settings.clearance),
          altitude(settings.data.altitude),
          planeNormal(fg::PlaneNormal(settings.data.activePlane)),
          internal(fg::CompensationInternal(settings.probeCompType)) {}

    double ClearSign() const { return d.clearDirection < 0 ? -1.0 : 1.0; }
};

class ProgramWriter {
public:
    ProgramWriter(CommandRecordList& list, int decimals) : m_list(list), m_decimals(decimals) {}

    void Hidden(const std::string& text) { m_list.Append(recordFlag::kExecutable, text); }
    void HiddenMove(const Vec& to) {
        if (m_known && (to - m_position).norm() < kSame) return;
        Hidden(MoveText(to));
        Arrive(to);
    }
    // The last waypoint before an approach: left out where it is the approach position itself,
    // so that the listed move is the one that gets there.
    void HiddenMoveBefore(const Vec& to, const Station& next) {
        if ((to - next.approach).norm() < kSame) return;
        HiddenMove(to);
    }
    // A listed line, targeted at the position it starts from (where Step back returns to).
    void Listed(const std::string& text, int32_t flags) {
        int32_t key = m_list.Append(flags, text);
        if (m_known) m_list.SetTarget(key, fg::ToFeatureVector(m_position));
    }
    void ListedMove(const Vec& to) {
        Listed(MoveText(to), recordFlag::kExecutable | recordFlag::kListed);
        Arrive(to);
    }
    void Touch(const Station& station) {
        std::string text = "VT ";
        AppendLength(text, station.point.x());
        text += ',';
        AppendLength(text, station.point.y());
        text += ',';
        AppendLength(text, station.point.z());
        text += ',';
        AppendVector(text, station.normal);
        text += ",NV";
        Listed(text, recordFlag::kExecutable | recordFlag::kListed | recordFlag::kTakesPoint);
        m_known = false;  // where the probe stops is the machine's: the retract is always written
    }
    void Scan(const Station& station) {
        Listed(station.scan, recordFlag::kExecutable | recordFlag::kListed);
        m_known = false;
    }
    void Solve(const std::string& text) { m_list.Append(recordFlag::kExecutable | recordFlag::kSolveMarker, text); }

    void AppendLength(std::string& out, double value) const { AppendNumber(out, value, m_decimals); }
    static void AppendVector(std::string& out, const Vec& v) {
        AppendNumber(out, v.x(), kVectorDecimals);
        out += ',';
        AppendNumber(out, v.y(), kVectorDecimals);
        out += ',';
        AppendNumber(out, v.z(), kVectorDecimals);
    }

private:
    std::string MoveText(const Vec& to) const {
        std::string text = "AM X";
        AppendLength(text, to.x());
        text += ",Y";
        AppendLength(text, to.y());
        text += ",Z";
        AppendLength(text, to.z());
        return text;
    }
    void Arrive(const Vec& to) {
        m_position = to;
        m_known = true;
    }

    CommandRecordList& m_list;
    int m_decimals;
    Vec m_position = Vec::Zero();
    bool m_known = false;
};

// ---- Scan lines -------------------------------------------------------------------------------

std::string ScanHead(const Inputs& in, const char* kind) {
    std::string text = "AG Scan.Scan ";
    text += kind;
    text += in.s.analogMode ? ",ANALOG," : ",TOUCH,";
    return text;
}

void AppendScanTail(const Inputs& in, const ProgramWriter& writer, std::string& text) {
    text += in.s.scanIncType.empty() ? std::string("PS") : in.s.scanIncType;
    text += ',';
    AppendNumber(text, std::abs(in.d.distTouch), in.s.scanIncType == "PA" ? kAngleDecimals : in.s.decimals);
    text += ',';
    writer.AppendLength(text, in.s.analogMode ? in.d.trackSpeed : 0);
    text += ',';
    writer.AppendLength(text, in.s.analogMode ? in.d.trackSpeed2 : 0);
    text += ',';
    if (in.s.filterModeUnd && in.s.filterModeRwc) {
        text += "UND";
        AppendNumber(text, in.s.filterUnd, 0);
    } else if (in.s.filterModeRwc) {
        text += "RWC";
        AppendNumber(text, in.s.filterRwc, in.s.decimals);
    } else if (in.s.filterSimpleAvg > 0) {
        text += "AVG";
        AppendNumber(text, in.s.filterSimpleAvg, 0);
    } else {
        text += "NONE";
    }
}

void AppendPoint(const ProgramWriter& writer, std::string& text, const Vec& p) {
    writer.AppendLength(text, p.x());
    text += ',';
    writer.AppendLength(text, p.y());
    text += ',';
    writer.AppendLength(text, p.z());
    text += ',';
}

// An arc scan of radius r about centre and axis, starting at direction u for span degrees.
std::string ArcScan(const Inputs& in, const ProgramWriter& writer, const Vec& centre, const Vec& axis, const Vec& u,
                    double radius, double span, const char* side) {
    std::string text = ScanHead(in, "ARC");
    AppendPoint(writer, text, centre);
    ProgramWriter::AppendVector(text, axis);
    text += ',';
    ProgramWriter::AppendVector(text, u);
    text += ',';
    writer.AppendLength(text, radius);
    text += ',';
    AppendNumber(text, span, kAngleDecimals);
    text += ',';
    text += side;
    text += ',';
    AppendScanTail(in, writer, text);
    return text;
}

// ---- Targets ----------------------------------------------------------------------------------

// The feature axis of a round feature, its pattern basis and the travel axis out of it.
struct RoundFrame {
    Vec axis;       // the feature's axis, oriented towards the working plane's normal
    Vec u, v;       // pattern basis: angles are measured from u towards v about axis
    Vec clearAxis;  // where the probe leaves the feature
};

RoundFrame FrameOf(const Inputs& in, const Vec& direction, bool followClearDirection) {
    RoundFrame frame;
    frame.axis = fg::Normalized(direction).value_or(in.planeNormal);
    if (frame.axis.dot(in.planeNormal) < -kSame) frame.axis = -frame.axis;
    fg::PlaneBasis(frame.axis, frame.u, frame.v);
    frame.clearAxis = followClearDirection ? frame.axis * in.ClearSign() : frame.axis;
    return frame;
}

// The start angle and span of the arc a round feature's points are spread over: a partial arc
// when ArcLength is between 0 and 360, starting where SecondPosition points from the centre.
struct Arc {
    double start = 0;
    double span = 360;
    bool partial = false;
};

Arc ArcOf(const Inputs& in, const RoundFrame& frame, const Vec& centre) {
    Arc arc;
    Vec w = fg::ToVec(in.d.secondPosition) - centre;
    w -= w.dot(frame.axis) * frame.axis;
    if (w.norm() > kSame) arc.start = fg::AngleAround(w, frame.u, frame.v);
    if (in.d.arcLength > 0 && in.d.arcLength < 360) {
        arc.span = in.d.arcLength;
        arc.partial = true;
    }
    return arc;
}

// Angles of count points on the arc: evenly round a full circle, or one in the middle of each of
// count equal parts of a partial arc, so that none falls on an end of the material.
double PatternAngle(const Arc& arc, int32_t index, int32_t count, double stagger) {
    if (!arc.partial) return arc.start + (index + stagger) * 360.0 / count;
    return arc.start + (index + 0.5) * arc.span / count;
}

Station MakeStation(const Inputs& in, const Vec& point, const Vec& normal, double angle = 0) {
    Station station;
    station.point = point;
    station.normal = normal;
    station.approach = point + normal * in.clearance;
    station.leave = station.approach;
    station.angle = angle;
    return station;
}

// Points on the circle of the given radius about the axis point, surface normal radial.
void RingStations(const Inputs& in, Plan& plan, const RoundFrame& frame, const Arc& arc, const Vec& centre,
                  double radius, int32_t count, double stagger) {
    double side = in.internal.value_or(false) ? -1.0 : 1.0;
    for (int32_t i = 0; i < count; ++i) {
        double angle = PatternAngle(arc, i, count, stagger);
        Vec radial = fg::DirectionAt(angle, frame.u, frame.v);
        plan.stations.push_back(MakeStation(in, centre + radius * radial, side * radial, angle));
    }
}

// Outside a round feature the probe travels on a ring twice the clearance off the surface, in
// steps short enough that the chord between two waypoints keeps the whole clearance off it, so a
// probe whose radius is below the clearance never grazes the feature.
void SetRing(Plan& plan, double radius, double clearance) {
    plan.ring = radius + 2 * clearance;
    double ratio = (radius + clearance) / plan.ring;
    plan.ringStep = std::clamp(2 * std::acos(std::clamp(ratio, -1.0, 1.0)) * kDegrees, 5.0, 60.0);
}

void RoundTravel(const Inputs& in, Plan& plan, const RoundFrame& frame, const Vec& centre, double largestRadius) {
    plan.centre = centre;
    plan.axis = frame.axis;
    plan.u = frame.u;
    plan.v = frame.v;
    plan.clearAxis = frame.clearAxis;
    if (in.internal.value_or(false)) {
        plan.travel = Travel::ViaAxis;
        return;
    }
    plan.travel = Travel::Around;
    SetRing(plan, largestRadius, in.clearance);
}

// Levels of a cylinder or cone between its two end positions, each level's share of the points.
std::vector<int32_t> ShareOut(int32_t points, int32_t levels) {
    std::vector<int32_t> shares(static_cast<size_t>(levels), points / levels);
    for (int32_t i = 0; i < points % levels; ++i) ++shares[static_cast<size_t>(i)];
    return shares;
}

int32_t SliceCount(const Inputs& in) {
    return static_cast<int32_t>(std::clamp<double>(std::round(in.d.distSlice), 1, kMaxTargets));
}

// One scan over the arc at the given centre and radius, a little inside a partial arc's ends. A
// negative distance between targets scans clockwise: the other way round the axis.
Station ArcScanStation(const Inputs& in, const ProgramWriter& writer, const RoundFrame& frame, const Arc& arc,
                       const Vec& centre, double radius) {
    bool internal = in.internal.value_or(false);
    double start = arc.partial ? arc.start + 0.02 * arc.span : arc.start;
    double span = arc.partial ? 0.96 * arc.span : 360.0;
    bool clockwise = in.d.distTouch < 0;
    if (clockwise) start += span;
    Vec u = fg::DirectionAt(start, frame.u, frame.v);
    Vec end = fg::DirectionAt(clockwise ? start - span : start + span, frame.u, frame.v);
    Station station = MakeStation(in, centre + radius * u, internal ? -u : u, start);
    station.leave = centre + radius * end + (internal ? -end : end) * in.clearance;
    station.scan = ArcScan(in, writer, centre, clockwise ? Vec(-frame.axis) : frame.axis, u, radius, span,
                           internal ? "INT" : "EXT");
    return station;
}

// Circle (2): the working plane's circle.
void PlanCircle(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    RoundFrame frame = FrameOf(in, fg::ToVec(in.d.directionVector), true);
    Vec centre = fg::ToVec(in.d.firstPosition);
    double radius = in.d.diameter / 2;
    Arc arc = ArcOf(in, frame, centre);
    RoundTravel(in, plan, frame, centre, radius);
    if (!in.s.scanMode) {
        RingStations(in, plan, frame, arc, centre, radius, points, 0);
        return;
    }
    plan.stations.push_back(ArcScanStation(in, writer, frame, arc, centre, radius));
}

// Cylinder (5), cone (4), step cylinder (12): levels along the axis from FirstPosition to ThirdPosition.
void PlanAxial(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    Vec first = fg::ToVec(in.d.firstPosition);
    Vec third = fg::ToVec(in.d.thirdPosition);
    Vec along = third - first;
    double length = along.norm();
    RoundFrame frame = FrameOf(in, along, false);
    frame.clearAxis = frame.axis;
    int16_t type = in.s.type;
    double r1 = in.d.diameter / 2;
    double r2 = type == featureType::kCylinder ? r1 : in.d.diameter2 / 2;
    Arc arc = type == featureType::kStepCylinder ? Arc{} : ArcOf(in, frame, first);
    RoundTravel(in, plan, frame, first, std::max(r1, r2));
    Vec unit = along / length;
    auto levelPoint = [&](double t) { return first + t * length * unit; };
    auto radiusAt = [&](double t) { return r1 + t * (r2 - r1); };

    if (type == featureType::kStepCylinder) {
        std::vector<int32_t> shares = ShareOut(points, 2);
        RingStations(in, plan, frame, arc, first, r1, shares[0], 0);
        RingStations(in, plan, frame, arc, third, r2, shares[1], 0.5);
        return;
    }
    bool scanning = in.s.scanMode;
    int32_t levels = scanning ? SliceCount(in) : (points >= 12 ? 3 : 2);
    if (!scanning) levels = std::min(levels, points);
    std::vector<int32_t> shares = ShareOut(points, levels);
    for (int32_t level = 0; level < levels; ++level) {
        double t = levels == 1 ? 0.5 : static_cast<double>(level) / (levels - 1);
        Vec centre = levelPoint(t);
        double radius = radiusAt(t);
        if (!scanning) {
            RingStations(in, plan, frame, arc, centre, radius, shares[static_cast<size_t>(level)], 0.5 * (level % 2));
            continue;
        }
        plan.stations.push_back(ArcScanStation(in, writer, frame, arc, centre, radius));
    }
}

// Sphere (11): the pole, then a ring at the height Offset along DirectionVector.
void PlanSphere(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    Vec centre = fg::ToVec(in.d.firstPosition);
    double radius = in.d.diameter / 2;
    Vec pole = fg::Normalized(fg::ToVec(in.d.directionVector)).value_or(in.planeNormal);
    Vec u, v;
    fg::PlaneBasis(pole, u, v);
    bool internal = in.internal.value_or(false);
    plan.centre = centre;
    plan.axis = pole;
    plan.u = u;
    plan.v = v;
    plan.clearAxis = pole;
    if (internal) {
        plan.travel = Travel::ViaAxis;
    } else {
        plan.travel = Travel::AroundSphere;
        SetRing(plan, radius, in.clearance);
    }
    double side = internal ? -1.0 : 1.0;
    auto ringAt = [&](double height) { return std::sqrt(std::max(0.0, radius * radius - height * height)); };
    double height = std::clamp(in.d.offset, -0.9 * radius, 0.9 * radius);
    if (!in.s.scanMode) {
        // The pole a probe reaches: the top of a ball, the bottom of a cavity.
        Vec polePoint = centre + (internal ? -radius : radius) * pole;
        plan.stations.push_back(MakeStation(in, polePoint, pole, 90));
        Arc full;
        for (int32_t i = 0; i < points - 1; ++i) {
            double angle = PatternAngle(full, i, points - 1, 0);
            Vec radial = fg::DirectionAt(angle, u, v);
            Vec point = centre + height * pole + ringAt(height) * radial;
            plan.stations.push_back(MakeStation(in, point, side * (point - centre) / radius, angle));
        }
        return;
    }
    int32_t rings = SliceCount(in);
    double last = internal ? -0.8 * radius : 0.8 * radius;
    for (int32_t ring = 0; ring < rings; ++ring) {
        double h = rings == 1 ? height : height + (last - height) * ring / (rings - 1);
        Vec ringCentre = centre + h * pole;
        Vec point = ringCentre + ringAt(h) * u;
        Station station = MakeStation(in, point, side * (point - centre) / radius, 0);
        station.scan = ArcScan(in, writer, ringCentre, pole, u, ringAt(h), 360, internal ? "INT" : "EXT");
        plan.stations.push_back(station);
    }
}

// Ellipse (6): FirstPosition the centre, Diameter the major axis at the angle Offset.
void PlanEllipse(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    RoundFrame frame = FrameOf(in, in.planeNormal, true);
    Vec centre = fg::ToVec(in.d.firstPosition);
    double a = in.d.diameter / 2;
    double b = in.d.diameter2 / 2;
    Vec major = fg::DirectionAt(in.d.offset, frame.u, frame.v);
    Vec minor = frame.axis.cross(major);
    RoundTravel(in, plan, frame, centre, std::max(a, b));
    bool internal = in.internal.value_or(false);
    double side = internal ? -1.0 : 1.0;
    auto stationAt = [&](double t) {
        double radians = t / kDegrees;
        Vec point = centre + a * std::cos(radians) * major + b * std::sin(radians) * minor;
        Vec normal = (b * std::cos(radians) * major + a * std::sin(radians) * minor).normalized();
        return MakeStation(in, point, side * normal, fg::AngleAround(point - centre, frame.u, frame.v));
    };
    if (!in.s.scanMode) {
        for (int32_t i = 0; i < points; ++i) plan.stations.push_back(stationAt(i * 360.0 / points));
        // Pattern angles follow the ellipse round, unwrapped, so that travel goes one way.
        for (size_t i = 1; i < plan.stations.size(); ++i) {
            while (plan.stations[i].angle < plan.stations[i - 1].angle) plan.stations[i].angle += 360;
        }
        return;
    }
    Station station = stationAt(0);
    std::string text = ScanHead(in, "ELLIPSE");
    AppendPoint(writer, text, centre);
    ProgramWriter::AppendVector(text, frame.axis);
    text += ',';
    ProgramWriter::AppendVector(text, major);
    text += ',';
    writer.AppendLength(text, a);
    text += ',';
    writer.AppendLength(text, b);
    text += ",360,";
    text += internal ? "INT," : "EXT,";
    AppendScanTail(in, writer, text);
    station.scan = text;
    plan.stations.push_back(station);
}

std::string LineScan(const Inputs& in, const ProgramWriter& writer, const Vec& from, const Vec& to, const Vec& normal) {
    std::string text = ScanHead(in, "LINE");
    AppendPoint(writer, text, from);
    AppendPoint(writer, text, to);
    ProgramWriter::AppendVector(text, normal);
    text += ',';
    AppendScanTail(in, writer, text);
    return text;
}

// The face normal of a planar feature, turned to the side its compensation text names.
Vec FaceNormal(const Inputs& in, const Vec& given) {
    Vec normal = fg::Normalized(given).value_or(in.planeNormal);
    if (auto side = fg::CompensationAxis(in.s.probeCompType); side && normal.dot(*side) < 0) normal = -normal;
    return normal;
}

// Faces and points: the probe lifts straight up the working plane's normal between touches.
void LiftTravel(const Inputs& in, Plan& plan) {
    plan.travel = Travel::Lift;
    plan.clearAxis = in.planeNormal * in.ClearSign();
}

// Line (7): from FirstPosition to ThirdPosition on the face whose normal is SurfaceNormal.
void PlanLine(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    Vec first = fg::ToVec(in.d.firstPosition);
    Vec third = fg::ToVec(in.d.thirdPosition);
    Vec normal = fg::Normalized(fg::ToVec(in.d.surfaceNormal)).value_or(in.planeNormal);
    plan.travel = Travel::Direct;
    plan.clearAxis = in.planeNormal * in.ClearSign();
    if (in.s.scanMode) {
        Station station = MakeStation(in, first, normal);
        station.leave = third + normal * in.clearance;
        station.scan = LineScan(in, writer, first, third, normal);
        plan.stations.push_back(station);
        return;
    }
    for (int32_t i = 0; i < points; ++i) {
        double t = points == 1 ? 0.5 : static_cast<double>(i) / (points - 1);
        plan.stations.push_back(MakeStation(in, first + t * (third - first), normal));
    }
}

// Plane (9): the parallelogram FirstPosition, SecondPosition (along its width), ThirdPosition
// (along its depth); points on a grid that includes its edges.
void PlanPlane(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    Vec first = fg::ToVec(in.d.firstPosition);
    Vec width = fg::ToVec(in.d.secondPosition) - first;
    Vec depth = fg::ToVec(in.d.thirdPosition) - first;
    Vec normal = FaceNormal(in, fg::ToVec(in.d.directionVector));
    LiftTravel(in, plan);
    if (in.s.scanMode) {
        int32_t rows = SliceCount(in);
        for (int32_t row = 0; row < rows; ++row) {
            double b = rows == 1 ? 0.5 : static_cast<double>(row) / (rows - 1);
            // Rows run back and forth, so that each starts near where the last one ended.
            Vec from = first + b * depth + (row % 2 ? width : Vec::Zero());
            Vec to = first + b * depth + (row % 2 ? Vec::Zero() : width);
            Station station = MakeStation(in, from, normal);
            station.leave = to + normal * in.clearance;
            station.scan = LineScan(in, writer, from, to, normal);
            plan.stations.push_back(station);
        }
        return;
    }
    int32_t columns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(points))));
    int32_t rows = (points + columns - 1) / columns;
    for (int32_t i = 0; i < points; ++i) {
        int32_t row = i / columns;
        int32_t column = row % 2 ? columns - 1 - i % columns : i % columns;
        double a = columns == 1 ? 0.5 : static_cast<double>(column) / (columns - 1);
        double b = rows == 1 ? 0.5 : static_cast<double>(row) / (rows - 1);
        plan.stations.push_back(MakeStation(in, first + a * width + b * depth, normal));
    }
}

// Circular plane (3): rings on the face about FirstPosition, between Diameter2 and Diameter.
void PlanCircularPlane(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    Vec centre = fg::ToVec(in.d.firstPosition);
    Vec normal = FaceNormal(in, fg::ToVec(in.d.directionVector));
    Vec u, v;
    fg::PlaneBasis(normal, u, v);
    LiftTravel(in, plan);
    double outer = in.d.diameter / 2;
    double inner = std::clamp(in.d.diameter2 / 2, 0.0, outer);
    int32_t rings = in.s.scanMode ? SliceCount(in) : (points >= 6 && inner < outer ? 2 : 1);
    std::vector<int32_t> shares = ShareOut(points, rings);
    for (int32_t ring = 0; ring < rings; ++ring) {
        double radius = inner + (ring + 0.5) * (outer - inner) / rings;
        if (in.s.scanMode) {
            Station station = MakeStation(in, centre + radius * u, normal);
            station.scan = ArcScan(in, writer, centre, normal, u, radius, 360, "AXIAL");
            plan.stations.push_back(station);
            continue;
        }
        int32_t count = shares[static_cast<size_t>(ring)];
        for (int32_t i = 0; i < count; ++i) {
            double angle = (i + 0.5 * (ring % 2)) * 360.0 / count;
            plan.stations.push_back(MakeStation(in, centre + radius * fg::DirectionAt(angle, u, v), normal));
        }
    }
}

// Width (13): the faces DiameterWidth apart either side of the mid-plane through FirstPosition
// and ThirdPosition, whose normal is DirectionVector.
void PlanWidth(const Inputs& in, Plan& plan, int32_t points) {
    Vec first = fg::ToVec(in.d.firstPosition);
    Vec third = fg::ToVec(in.d.thirdPosition);
    Vec across = fg::Normalized(fg::ToVec(in.d.directionVector)).value_or(Vec::UnitX());
    bool internal = in.internal.value_or(false);
    plan.travel = internal ? Travel::Direct : Travel::LiftBetweenSides;
    plan.clearAxis = in.planeNormal * in.ClearSign();
    std::vector<int32_t> shares = ShareOut(points, 2);
    for (int32_t face = 0; face < 2; ++face) {
        double sign = face == 0 ? 1.0 : -1.0;
        Vec offset = sign * in.d.diameter / 2 * across;
        Vec normal = (internal ? -sign : sign) * across;
        int32_t count = shares[static_cast<size_t>(face)];
        for (int32_t i = 0; i < count; ++i) {
            double t = (i + 0.5) / count;
            if (face == 1) t = 1 - t;  // back along the other face
            plan.stations.push_back(MakeStation(in, first + t * (third - first) + offset, normal));
        }
    }
}

// Offset plane (8): the three positions, on planes sharing DirectionVector.
void PlanOffsetPlane(const Inputs& in, Plan& plan) {
    Vec normal = FaceNormal(in, fg::ToVec(in.d.directionVector));
    LiftTravel(in, plan);
    for (const FeatureVector& p : {in.d.firstPosition, in.d.secondPosition, in.d.thirdPosition}) {
        plan.stations.push_back(MakeStation(in, fg::ToVec(p), normal));
    }
}

// Point (1): FirstPosition touched along DirectionVector. Radial point (10): touched along the
// radius in the working plane, inwards for "rpr".
void PlanPoint(const Inputs& in, Plan& plan) {
    Vec point = fg::ToVec(in.d.firstPosition);
    Vec normal;
    if (in.s.type == featureType::kRadialPoint) {
        Vec radial = point - point.dot(in.planeNormal) * in.planeNormal;
        normal = fg::Normalized(radial).value_or(Vec::UnitX()) * (in.internal.value_or(false) ? -1.0 : 1.0);
        LiftTravel(in, plan);
    } else {
        normal = FaceNormal(in, fg::ToVec(in.d.directionVector));
        LiftTravel(in, plan);
    }
    plan.stations.push_back(MakeStation(in, point, normal));
}

// ---- Paths ------------------------------------------------------------------------------------

double Level(const Plan& plan, const Vec& p) { return p.dot(plan.axis); }
Vec AxisPointAt(const Plan& plan, const Vec& p) { return plan.centre + (p - plan.centre).dot(plan.axis) * plan.axis; }
Vec RingPoint(const Plan& plan, const Vec& p, double angle) {
    return AxisPointAt(plan, p) + plan.ring * fg::DirectionAt(angle, plan.u, plan.v);
}
// Out of the feature along its axis, where the axis is tilted from the working plane's normal.
bool Tilted(const Plan& plan) { return std::abs(plan.clearAxis.dot(plan.clearSide)) < 1 - 1e-9; }
Vec OutAlongAxis(const Plan& plan, const Vec& p) {
    if (!Tilted(plan)) return p;
    return p + std::max(0.0, plan.exitLevel - p.dot(plan.clearAxis)) * plan.clearAxis;
}
Vec OnClearPlane(const Plan& plan, const Vec& p) {
    return p + std::max(0.0, plan.clearPlane - p.dot(plan.clearSide)) * plan.clearSide;
}
// From p out of the feature and up to the clearance plane.
void Rise(ProgramWriter& writer, const Plan& plan, const Vec& p) {
    Vec out = OutAlongAxis(plan, p);
    writer.HiddenMove(out);
    writer.HiddenMove(OnClearPlane(plan, out));
}
// The reverse: from the clearance plane down to p; the last move is left to the listed approach
// when p is the station's approach position.
void Descend(ProgramWriter& writer, const Plan& plan, const Vec& p, const Station& next) {
    Vec out = OutAlongAxis(plan, p);
    writer.HiddenMoveBefore(OnClearPlane(plan, out), next);
    writer.HiddenMoveBefore(out, next);
}

Vec SphereDirection(const Plan& plan, const Vec& p) { return fg::Normalized(p - plan.centre).value_or(plan.axis); }

// Waypoints on the sphere round the centre from one direction to another, no wider apart than
// ringStep.
void SlerpOnSphere(ProgramWriter& writer, const Plan& plan, const Vec& from, const Vec& to) {
    double angle = std::acos(std::clamp(from.dot(to), -1.0, 1.0)) * kDegrees;
    int steps = static_cast<int>(std::ceil(angle / plan.ringStep));
    Vec axis = from.cross(to);
    if (axis.norm() < kSame) axis = plan.u;  // opposite directions: go over any side
    axis.normalize();
    for (int i = 0; i <= steps; ++i) {
        double a = steps == 0 ? 0 : angle * i / steps / kDegrees;
        Vec direction = from * std::cos(a) + axis.cross(from) * std::sin(a) + axis * axis.dot(from) * (1 - std::cos(a));
        writer.HiddenMove(plan.centre + plan.ring * direction);
    }
}

void Enter(ProgramWriter& writer, const Plan& plan, const Station& first) {
    switch (plan.travel) {
        case Travel::ViaAxis: {
            Vec axisPoint = AxisPointAt(plan, first.approach);
            Descend(writer, plan, axisPoint, first);
            writer.HiddenMoveBefore(axisPoint, first);
            return;
        }
        case Travel::Around: {
            Vec ring = RingPoint(plan, first.approach, first.angle);
            Descend(writer, plan, ring, first);
            writer.HiddenMoveBefore(ring, first);
            return;
        }
        case Travel::AroundSphere: {
            Vec top = plan.centre + plan.ring * plan.axis;
            Descend(writer, plan, top, first);
            SlerpOnSphere(writer, plan, plan.axis, SphereDirection(plan, first.approach));
            return;
        }
        default: Descend(writer, plan, first.approach, first);
    }
}

void Transition(ProgramWriter& writer, const Plan& plan, const Station& from, const Station& to) {
    const Vec& here = from.leave;
    switch (plan.travel) {
        case Travel::Direct: return;
        case Travel::ViaAxis:
            if (std::abs(Level(plan, here) - Level(plan, to.approach)) < kSame) return;
            writer.HiddenMove(AxisPointAt(plan, here));
            writer.HiddenMoveBefore(AxisPointAt(plan, to.approach), to);
            return;
        case Travel::Around: {
            writer.HiddenMove(RingPoint(plan, here, from.angle));
            double delta = to.angle - from.angle;
            int steps = static_cast<int>(std::ceil(std::abs(delta) / plan.ringStep));
            for (int i = 1; i < steps; ++i) writer.HiddenMove(RingPoint(plan, here, from.angle + delta * i / steps));
            writer.HiddenMoveBefore(RingPoint(plan, here, to.angle), to);
            writer.HiddenMoveBefore(RingPoint(plan, to.approach, to.angle), to);
            return;
        }
        case Travel::AroundSphere:
            SlerpOnSphere(writer, plan, SphereDirection(plan, here), SphereDirection(plan, to.approach));
            return;
        case Travel::LiftBetweenSides:
            if ((from.normal - to.normal).norm() < kSame) return;
            [[fallthrough]];
        case Travel::Lift:
            Rise(writer, plan, here);
            Descend(writer, plan, to.approach, to);
            return;
    }
}

void Leave(ProgramWriter& writer, const Plan& plan, const Station& last) {
    const Vec& here = last.leave;
    switch (plan.travel) {
        case Travel::ViaAxis:
            writer.HiddenMove(AxisPointAt(plan, here));
            Rise(writer, plan, AxisPointAt(plan, here));
            return;
        case Travel::Around:
            writer.HiddenMove(RingPoint(plan, here, last.angle));
            Rise(writer, plan, RingPoint(plan, here, last.angle));
            return;
        case Travel::AroundSphere:
            SlerpOnSphere(writer, plan, SphereDirection(plan, here), plan.axis);
            Rise(writer, plan, plan.centre + plan.ring * plan.axis);
            return;
        default: Rise(writer, plan, here);
    }
}

// The clearance plane: the altitude, a height along the working plane's normal above which the
// probe moves freely between features, but never below the clearance over the feature's highest
// station. A tilted axis leads out by twice the clearance past its highest station first.
void SetTravelLevels(Plan& plan, const Inputs& in) {
    plan.clearSide = in.planeNormal * in.ClearSign();
    double highest = -INFINITY;
    double highestAlong = -INFINITY;
    auto visit = [&](const Vec& p) {
        highest = std::max(highest, p.dot(plan.clearSide));
        highestAlong = std::max(highestAlong, p.dot(plan.clearAxis));
    };
    for (const Station& station : plan.stations) {
        visit(station.approach);
        visit(station.leave);
    }
    if (plan.travel == Travel::AroundSphere) visit(plan.centre + plan.ring * plan.axis);
    plan.exitLevel = highestAlong + 2 * in.clearance;
    plan.clearPlane = std::max(in.ClearSign() * in.altitude, highest + in.clearance);
}

// ---- Build lines ------------------------------------------------------------------------------

bool IsOff(const std::string& text) {
    return text.empty() || (text.size() == 3 && (text[0] == 'o' || text[0] == 'O') &&
                            (text[1] == 'f' || text[1] == 'F') && (text[2] == 'f' || text[2] == 'F'));
}

std::string CompensationMode(const MotionSettings& s, bool bestFitSuffix) {
    std::string text = "CM ";
    text += s.probeCompState && !IsOff(s.probeCompType) ? s.probeCompType : std::string("OFF");
    static const std::array<const char*, 4> codes{"LSQ", "MCC", "MIC", "MRS"};
    if (bestFitSuffix && s.bestfitMode >= 0 && s.bestfitMode < 4) {
        text += ',';
        text += codes[static_cast<size_t>(s.bestfitMode)];
    }
    return text;
}

std::string PlaneLine(const MotionSettings& s) {
    const std::string& plane = s.data.activePlane;
    if (plane == "XY" || plane == "YZ" || plane == "ZX") return plane;
    return {};
}

// The lines after the solve marker, as the feature programs build the feature.
std::vector<std::string> BuildLines(const MotionSettings& s, const ProgramWriter& writer) {
    bool compensate = s.probeCompState && !IsOff(s.probeCompType);
    std::string plane = PlaneLine(s);
    std::string autoPlane = plane.empty() ? ",AP" : "";
    std::vector<std::string> lines;
    auto withPlane = [&](std::vector<std::string> rest) {
        if (!plane.empty()) lines.push_back(plane);
        for (auto& line : rest) lines.push_back(std::move(line));
    };
    switch (s.type) {
        case featureType::kPoint:
        case featureType::kRadialPoint:
            lines.push_back("RB -1,INTERNAL");
            if (compensate) lines.push_back("MV " + s.probeCompType);
            break;
        case featureType::kCircle: withPlane({CompensationMode(s, true), "BC INTERNAL" + autoPlane}); break;
        case featureType::kCircularPlane:
        case featureType::kPlane: {
            if (compensate) {
                lines.push_back("BP INTERNAL, " + s.probeCompType);
                break;
            }
            // Uncompensated, the plane still needs its side: the nominal's normal.
            Inputs in(s);
            std::string text = "BP INTERNAL,";
            ProgramWriter::AppendVector(text, FaceNormal(in, fg::ToVec(s.data.directionVector)));
            lines.push_back(text);
            break;
        }
        case featureType::kCone: lines = {CompensationMode(s, false), "BK INTERNAL"}; break;
        case featureType::kCylinder: lines = {CompensationMode(s, true), "BI INTERNAL,PLNE"}; break;
        case featureType::kEllipse: withPlane({CompensationMode(s, false), "BD INTERNAL" + autoPlane}); break;
        case featureType::kLine:
            withPlane({compensate ? "B2 INTERNAL, " + s.probeCompType : std::string("B2 INTERNAL")});
            break;
        case featureType::kOffsetPlane: {
            std::string text = "OP INTERNAL,";
            text += compensate ? s.probeCompType : std::string("off");
            text += ",0,";
            writer.AppendLength(text, s.data.offset);
            text += ',';
            writer.AppendLength(text, s.data.offset2);
            text += ',';
            text += s.probeCompType;
            lines.push_back(text);
            break;
        }
        case featureType::kSphere: lines = {CompensationMode(s, true), "BS INTERNAL"}; break;
        case featureType::kStepCylinder: lines = {CompensationMode(s, false), "SC INTERNAL"}; break;
        case featureType::kWidth: withPlane({CompensationMode(s, false), "BW INTERNAL" + autoPlane}); break;
        default: break;
    }
    return lines;
}

void WriteBuild(ProgramWriter& writer, const MotionSettings& s) {
    std::vector<std::string> lines = BuildLines(s, writer);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            writer.Solve(lines[i]);
        } else {
            writer.Hidden(lines[i]);
        }
    }
}

bool ScannedType(int16_t type) {
    return type == featureType::kCircle || type == featureType::kCircularPlane || type == featureType::kCone ||
           type == featureType::kCylinder || type == featureType::kEllipse || type == featureType::kLine ||
           type == featureType::kPlane || type == featureType::kSphere;
}

bool ScanSettingsValid(const MotionSettings& s) {
    if (s.data.distTouch == 0 || !std::isfinite(s.data.distTouch)) return false;
    if (s.data.distTouch < 0 && s.type != featureType::kCircle) return false;
    if (s.analogMode && !(s.data.trackSpeed > 0)) return false;
    switch (s.type) {
        case featureType::kCone:
        case featureType::kCylinder:
        case featureType::kSphere: return s.data.distSlice > 1;
        case featureType::kCircularPlane:
        case featureType::kPlane: return s.data.distSlice > 0;
        default: return true;
    }
}

void PlanTargets(const Inputs& in, const ProgramWriter& writer, Plan& plan, int32_t points) {
    switch (in.s.type) {
        case featureType::kPoint:
        case featureType::kRadialPoint: PlanPoint(in, plan); break;
        case featureType::kCircle: PlanCircle(in, writer, plan, points); break;
        case featureType::kCircularPlane: PlanCircularPlane(in, writer, plan, points); break;
        case featureType::kCone:
        case featureType::kCylinder:
        case featureType::kStepCylinder: PlanAxial(in, writer, plan, points); break;
        case featureType::kEllipse: PlanEllipse(in, writer, plan, points); break;
        case featureType::kLine: PlanLine(in, writer, plan, points); break;
        case featureType::kOffsetPlane: PlanOffsetPlane(in, plan); break;
        case featureType::kPlane: PlanPlane(in, writer, plan, points); break;
        case featureType::kSphere: PlanSphere(in, writer, plan, points); break;
        case featureType::kWidth: PlanWidth(in, plan, points); break;
        default: break;
    }
}

// Types whose compensation text must say inside or outside before the probe can approach.
bool NeedsSide(int16_t type) {
    return type == featureType::kCircle || type == featureType::kCone || type == featureType::kCylinder ||
           type == featureType::kEllipse || type == featureType::kRadialPoint || type == featureType::kSphere ||
           type == featureType::kStepCylinder || type == featureType::kWidth;
}

// The clearance must leave room between the approach positions inside an internal feature.
bool ClearanceFits(const Inputs& in) {
    if (!(in.clearance > 0)) return false;
    if (!in.internal.value_or(false)) return true;
    switch (in.s.type) {
        case featureType::kCircle:
        case featureType::kCylinder:
        case featureType::kSphere:
        case featureType::kWidth: return in.clearance < in.d.diameter / 2;
        case featureType::kCone:
        case featureType::kStepCylinder: return in.clearance < std::min(in.d.diameter, in.d.diameter2) / 2;
        case featureType::kEllipse: return in.clearance < in.d.diameter2 / 2;
        default: return true;
    }
}

}  // namespace

int32_t MinimumPoints(int16_t type) {
    static const std::array<int32_t, featureType::kCount> minimum{0, 1, 3, 3, 6, 5, 5, 2, 3, 3, 1, 4, 6, 3};
    if (type < 0 || type >= static_cast<int16_t>(minimum.size())) return 0;
    return minimum[static_cast<size_t>(type)];
}

int16_t GenerateMotionProgram(const MotionSettings& s, int32_t points, CommandRecordList& list) {
    list.Clear();
    if (MinimumPoints(s.type) == 0) return commandListResult::kNoProgram;
    if (points < MinimumPoints(s.type)) return commandListResult::kTooFewPoints;
    if (points > kMaxTargets) return commandListResult::kTooManyTargets;
    ProgramWriter writer(list, s.decimals);
    bool generated = s.autoMode && !s.teachMode;
    bool scanning = generated && s.scanMode && ScannedType(s.type);
    MotionSettings settings = s;
    settings.scanMode = scanning;
    Inputs in(settings);
    if (generated) {
        if (!NominalComplete(settings)) return commandListResult::kNominalIncomplete;
        if (NeedsSide(s.type) && !in.internal) return commandListResult::kApproachSideUnknown;
        if (!ClearanceFits(in)) return commandListResult::kClearanceTooLarge;
        if (scanning && !ScanSettingsValid(settings)) return commandListResult::kScanSettingsInvalid;
        if (scanning && settings.data.distSlice > kMaxTargets) return commandListResult::kTooManyTargets;
    }

    writer.Hidden("CB INTERNAL");
    if (generated) {
        Plan plan;
        PlanTargets(in, writer, plan, points);
        SetTravelLevels(plan, in);
        Enter(writer, plan, plan.stations.front());
        for (size_t i = 0; i < plan.stations.size(); ++i) {
            const Station& station = plan.stations[i];
            if (i > 0) Transition(writer, plan, plan.stations[i - 1], station);
            writer.ListedMove(station.approach);
            if (station.scan.empty()) {
                writer.Touch(station);
            } else {
                writer.Scan(station);
            }
            writer.HiddenMove(station.leave);
        }
        Leave(writer, plan, plan.stations.back());
    } else if (!s.autoMode) {
        if (!s.prompt.empty()) writer.Hidden("G$ @DPR@,@" + s.prompt + "@");
        const char* probe = s.qualifyPoint ? "QQ $CRI" : "QQ $CRQI";
        for (int32_t i = 0; i < points; ++i) list.Append(recordFlag::kExecutable | recordFlag::kTakesPoint, probe);
    }
    WriteBuild(writer, settings);
    list.Rewind();
    return commandListResult::kOk;
}

}  // namespace quillmet
