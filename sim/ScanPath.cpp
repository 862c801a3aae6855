// ScanPath: the agent's scan lines read into a nominal path of targets.
#include "sim/ScanPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/AsciiCase.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet::sim {
namespace {

// An analog scan of a whole part stays within what a controller's memory holds.
constexpr size_t kMaxTargets = 200000;

using AsciiCase::Upper;

// Items hands out the line's items in order through a cursor. Each read names what it expects, so
// an error says which item is missing or wrong. It keeps a reference, so the params must outlive
// it.
class Items {
public:
    explicit Items(const std::vector<std::string>& params) : m_params(params) {}

    const std::string& Word(const char* what) {
        if (m_next >= m_params.size()) throw std::invalid_argument(std::string("Scan.Scan: ") + what + " is missing");
        return m_params[m_next++];
    }
    double Number(const char* what) {
        const std::string& text = Word(what);
        const ParsedNumber n = ParseInvariantNumber(text);
        if (!n.Ok()) throw std::invalid_argument("Scan.Scan: " + std::string(what) + " '" + text + "' is not a number");
        return n.value;
    }
    Vec3 Triple(const char* what) {
        // The three reads are separate declarations, which fixes the x, y, z order. Three calls as
        // constructor arguments would be evaluated in an unspecified order.
        const double x = Number(what), y = Number(what), z = Number(what);
        return Vec3(x, y, z);
    }
    Vec3 Direction(const char* what) {
        const Vec3 d = Triple(what);
        // A zero vector is rejected before it is normalised, since normalising it would divide by
        // zero.
        if (d.norm() == 0) throw std::invalid_argument(std::string("Scan.Scan: a zero ") + what);
        return d.normalized();
    }
    void End() const {
        if (m_next != m_params.size()) throw std::invalid_argument("Scan.Scan: more items than the line's kind takes");
    }

private:
    const std::vector<std::string>& m_params;
    size_t m_next = 0;
};

// Filter words are case-insensitive: NONE, AVGn, UNDn or RWCn. Only the cutoff is a length and
// gets scaled: "RWC0.8" in inch mode (unit 25.4) gives 20.32 mm. Negative values are refused, and
// so is RWC0, but AVG0 is allowed.
ScanFilter ReadFilter(const std::string& word, double unit) {
    const std::string upper = Upper(word);
    if (upper == "NONE") return {};
    const auto value = [&](size_t prefix) {
        const ParsedNumber n = ParseInvariantNumber(upper.substr(prefix));
        if (!n.Ok() || n.value < 0) throw std::invalid_argument("Scan.Scan: filter '" + word + "' has no value");
        return n.value;
    };
    if (upper.rfind("AVG", 0) == 0) return {ScanFilter::Kind::kAveraging, value(3)};
    if (upper.rfind("UND", 0) == 0) return {ScanFilter::Kind::kUndulations, value(3)};
    if (upper.rfind("RWC", 0) == 0) {
        const double cutoff = value(3) * unit;
        if (cutoff <= 0) throw std::invalid_argument("Scan.Scan: a cutoff length of 0");
        return {ScanFilter::Kind::kCutoff, cutoff};
    }
    throw std::invalid_argument("Scan.Scan: unknown filter '" + word + "'");
}

// What the end of every line says: the target method, the distance between targets, the speeds
// and the filter.
struct Tail {
    bool angular = false;
    double distance = 0;  // degrees for the angular method, else mm
    double speed = 0;     // mm/s
    ScanFilter filter;
};

Tail ReadTail(Items& items, double unit) {
    Tail tail;
    const std::string method = Upper(items.Word("target method"));
    // Only PA is told apart. PS, PX, PY and PZ all space targets by distance along the path.
    if (method != "PA" && method != "PS" && method != "PX" && method != "PY" && method != "PZ")
        throw std::invalid_argument("Scan.Scan: unknown target method '" + method + "'");
    tail.angular = method == "PA";
    // The sign is dropped, and only non-angular distances are scaled to millimetres.
    tail.distance = std::abs(items.Number("distance between targets"));
    if (!tail.angular) tail.distance *= unit;
    tail.speed = items.Number("scan speed") * unit;
    // The secondary speed must be a number, but its value is discarded.
    items.Number("secondary scan speed");
    tail.filter = ReadFilter(items.Word("filter"), unit);
    items.End();
    // Zero is checked after End, so surplus items are reported first.
    if (tail.distance <= 0) throw std::invalid_argument("Scan.Scan: a distance between targets of 0");
    return tail;
}

// The finer of the targets' spacing and an analog probe's sampling, in mm along the path.
double Spacing(const Tail& tail, bool analog, double radius, const AnalogSampling& sampling) {
    // Degrees become arc length at the given radius. Lines pass a radius of 1, so PA on a line
    // means distance × π/180 mm.
    double spacing = tail.angular ? tail.distance * std::numbers::pi / 180 * radius : tail.distance;
    if (analog) {
        // A speed of 0 falls back to the default. For example, 10 mm/s at 100 points/s gives 0.1
        // mm, and the finer of the two spacings wins.
        const double speed = tail.speed > 0 ? tail.speed : sampling.defaultSpeed;
        spacing = std::min(spacing, speed / sampling.pointsPerSecond);
    }
    return spacing;
}

size_t Steps(double length, double spacing) {
    // The 1e-9 keeps exact multiples from rounding up: 10 mm at 0.1 mm gives 100 steps, not 101.
    // The negated comparison also rejects NaN, and a zero length still yields one step.
    const double steps = std::ceil(length / spacing - 1e-9);
    if (!(steps < static_cast<double>(kMaxTargets)))
        throw std::invalid_argument("Scan.Scan: too many targets for the controller");
    return std::max<size_t>(1, static_cast<size_t>(steps));
}

ScanPath ReadLine(Items& items, bool analog, double unit, const AnalogSampling& sampling) {
    const Vec3 from = items.Triple("start") * unit, to = items.Triple("end") * unit;
    const Vec3 normal = items.Direction("surface normal");
    const Tail tail = ReadTail(items, unit);
    ScanPath path;
    path.analog = analog;
    path.filter = tail.filter;
    const double length = (to - from).norm();
    const size_t steps = Steps(length, Spacing(tail, analog, 1, sampling));
    // The spacing is evened out and never exceeds the one asked for. 10 mm at 3 mm gives 4 steps
    // of 2.5 mm and 5 targets, both ends included.
    path.spacing = length / static_cast<double>(steps);
    for (size_t i = 0; i <= steps; ++i)
        path.targets.push_back({from + (to - from) * (static_cast<double>(i) / static_cast<double>(steps)), normal});
    return path;
}

// An arc or an ellipse about an axis: a point and its normal at an angle (radians) from the start.
struct Round {
    Vec3 centre, axis, u, v;
    double a = 0, b = 0;  // semi-axes along u and v (equal for an arc)
    std::string side;     // INT, EXT or AXIAL

    SurfacePoint At(double t) const {
        // This is the ellipse a cos t along u plus b sin t along v. The normal (b cos t, a sin t)
        // is proportional to the gradient (cos t / a, sin t / b), so it points outward for EXT.
        // INT flips it, and AXIAL uses the axis.
        const Vec3 point = centre + u * (a * std::cos(t)) + v * (b * std::sin(t));
        if (side == "AXIAL") return {point, axis};
        const Vec3 out = (u * (b * std::cos(t)) + v * (a * std::sin(t))).normalized();
        return {point, side == "INT" ? Vec3(-out) : out};
    }
};

ScanPath ReadRound(Items& items, bool ellipse, bool analog, double unit, const AnalogSampling& sampling) {
    Round round;
    round.centre = items.Triple("centre") * unit;
    round.axis = items.Direction("axis");
    const Vec3 start = items.Direction("start direction");
    // The start is projected onto the plane normal to the axis. Then v = axis × u makes a
    // right-handed frame, so angles run anticlockwise about the axis.
    round.u = (start - round.axis * start.dot(round.axis));
    if (round.u.norm() < 1e-9) throw std::invalid_argument("Scan.Scan: the start direction lies along the axis");
    round.u.normalize();
    round.v = round.axis.cross(round.u);
    round.a = items.Number(ellipse ? "major semi-axis" : "radius") * unit;
    round.b = ellipse ? items.Number("minor semi-axis") * unit : round.a;
    const double span = items.Number("span");
    round.side = Upper(items.Word("side"));
    const bool sideKnown = round.side == "INT" || round.side == "EXT" || (!ellipse && round.side == "AXIAL");
    if (!sideKnown) throw std::invalid_argument("Scan.Scan: unknown side '" + round.side + "'");
    // These checks run before the tail is read, so they are reported ahead of any tail error.
    if (round.a <= 0 || round.b <= 0 || span <= 0) throw std::invalid_argument("Scan.Scan: a zero radius or span");
    const Tail tail = ReadTail(items, unit);

    ScanPath path;
    path.analog = analog;
    path.filter = tail.filter;
    // A span within 1e-9 of 360° closes the path, and anything larger is clamped to one turn.
    path.closed = span >= 360 - 1e-9;
    const double radians = std::min(span, 360.0) * std::numbers::pi / 180;
    // The arc length uses the mean semi-axis; this is exact for an arc and an estimate for an
    // ellipse.
    const double mean = (round.a + round.b) / 2;
    const size_t steps = Steps(radians * mean, Spacing(tail, analog, mean, sampling));
    path.spacing = radians * mean / static_cast<double>(steps);
    // A closed path leaves out the end target, which would repeat the start: 360° in 10 steps
    // gives 10 targets 36° apart.
    const size_t count = path.closed ? steps : steps + 1;
    for (size_t i = 0; i < count; ++i)
        path.targets.push_back(round.At(radians * static_cast<double>(i) / static_cast<double>(steps)));
    return path;
}

}  // namespace

bool IsAgentScanLine(const std::vector<std::string>& params) {
    // Only the second word is checked (TOUCH or ANALOG, in any case); the kind is checked later by
    // ReadScanLine.
    if (params.size() < 2) return false;
    const std::string probing = Upper(params[1]);
    return probing == "TOUCH" || probing == "ANALOG";
}

ScanPath ReadScanLine(const std::vector<std::string>& params, double unit, const AnalogSampling& sampling) {
    Items items(params);
    const std::string kind = Upper(items.Word("kind"));
    // Any probing word other than ANALOG counts as touch here; IsAgentScanLine is where the word
    // is restricted.
    const bool analog = Upper(items.Word("probing")) == "ANALOG";
    if (kind == "LINE") return ReadLine(items, analog, unit, sampling);
    if (kind == "ARC") return ReadRound(items, false, analog, unit, sampling);
    if (kind == "ELLIPSE") return ReadRound(items, true, analog, unit, sampling);
    throw std::invalid_argument("Scan.Scan: expected LINE, ARC or ELLIPSE, got '" + kind + "'");
}

}  // namespace quillmet::sim
