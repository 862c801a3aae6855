// modWizardRules: the tables and small decisions the wizard windows share.
#include "wizard/modWizardRules.h"

#include <vector>

#include "platform/AsciiCase.h"
#include "support/modStringRes.h"

namespace quillmet::modWizardRules {
namespace {

// This factor divides the altitude and the scan speeds read from the calculation object when it is
// in inch mode.
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

// The table is searched in row order and the first matching word wins. The empty string counts as
// a point, and a word in no row gives nullopt. Each entry's second and third values are returned
// unchanged.
std::optional<GraphicTypeEntry> GraphicTypeOf(std::string_view word) {
    struct Row {
        std::vector<const char*> words;
        GraphicTypeEntry entry;
    };
    static const std::vector<Row> table{
        {{"", "POINT", "AXIALPOINT", "AXIAL_POINT"}, {graphicType::kPoint, "", false}},
        {{"LINE"}, {graphicType::kLine, "PS", false}},
        {{"PLANE"}, {graphicType::kPlane, "PS", false}},
        {{"CIRCLE"}, {graphicType::kCircle, "PA", false}},
        {{"ELLIPSE"}, {graphicType::kEllipse, "PA", false}},
        {{"CYLINDER"}, {graphicType::kCylinder, "PA", false}},
        {{"SPHERE"}, {graphicType::kSphere, "PS", false}},
        {{"CONE"}, {graphicType::kCone, "PA", false}},
        {{"WIDTH"}, {graphicType::kWidth, "", false}},
        {{"OFFSETPLANE", "OFFSET_PLANE"}, {graphicType::kOffsetPlane, "", false}},
        {{"STEPCYLINDER", "STEP_CYLINDER"}, {graphicType::kStepCylinder, "", false}},
        {{"CIRCULARPLANE", "CIRCULAR_PLANE"}, {graphicType::kCircularPlane, "PA", false}},
        {{"RADIALPOINT", "RADIAL_POINT", "POLARRADIUSPOINT"}, {graphicType::kRadialPoint, "", false}},
        {{"AUTOFEATURE"}, {graphicType::kAutoFeature, "", true}},
    };
    // Matching ignores ASCII case: "axial_point" becomes "AXIAL_POINT" and finds the point row.
    const std::string upper = AsciiCase::Upper(word);
    for (const Row& row : table)
        for (const char* candidate : row.words)
            if (upper == candidate) return row.entry;
    return std::nullopt;
}

// The result follows the order +X, -X, +Y, -Y, +Z, -Z (0 to 5). "EXT" and "RNPR" share index 1
// with -X, and any other text, including empty, gives 0.
int16_t AxisIndex(std::string_view probeCompType) {
    const std::string upper = AsciiCase::Upper(probeCompType);
    if (upper == "+X" || upper == "NPR,0,0") return 0;
    if (upper == "-X" || upper == "PR,0,0") return 1;
    if (upper == "+Y" || upper == "0,NPR,0") return 2;
    if (upper == "-Y" || upper == "0,PR,0") return 3;
    if (upper == "+Z" || upper == "0,0,NPR") return 4;
    if (upper == "-Z" || upper == "0,0,PR") return 5;
    if (upper == "EXT" || upper == "RNPR") return 1;
    return 0;
}

// XY and any text not listed, including empty, give 1.
int16_t PlaneIndex(std::string_view activePlane) {
    const std::string upper = AsciiCase::Upper(activePlane);
    if (upper == "AUTO") return 0;
    if (upper == "YZ") return 2;
    if (upper == "ZX") return 3;
    return 1;
}

// The result is in AxisIndex's numbering: XY gives 4 (+Z) and ZX gives 2 (+Y). YZ and any other
// text give 0 (+X).
int16_t NormalAxisIndex(std::string_view activePlane) {
    const std::string upper = AsciiCase::Upper(activePlane);
    if (upper == "XY") return 4;
    if (upper == "ZX") return 2;
    return 0;
}

// The search wraps round from the start. For start 4 with only index 1 enabled, it tries 4, 5, 0
// and then 1, and returns 1. A start outside 0 to 5 begins at 0, and -1 means no axis is enabled.
int16_t FirstEnabledAxis(int16_t start, const std::array<bool, 6>& enabled) {
    if (start < 0 || start > 5) start = 0;
    for (int16_t step = 0; step < 6; ++step) {
        const auto index = static_cast<int16_t>((start + step) % 6);
        if (enabled[static_cast<size_t>(index)]) return index;
    }
    return -1;
}

// Only the first '&' is removed: "A&&B" gives "A&B".
std::string StripAccelerator(std::string_view text) {
    const size_t mark = text.find('&');
    if (mark == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, mark)) + std::string(text.substr(mark + 1));
}

// Text 113067 is used only for exactly one. Zero, negatives and any larger count take 113068.
std::string PointCountText(int32_t count) {
    return std::to_string(count) + " " + modStringRes::GetText(count == 1 ? 113067 : 113068);
}

std::string StatusLine(int16_t mode, bool probeComp, int16_t process) {
    // The blanks spread the three settings over the width of the line.
    const std::string gap(24, ' ');
    // Any process other than 1 or 2 shows text 113056.
    const int32_t processText = process == 1 ? 113057 : process == 2 ? 113058 : 113056;
    return modStringRes::GetText(113043) + " : " +
           StripAccelerator(modStringRes::GetText(mode != 0 ? 113045 : 113044)) + gap +
           StripAccelerator(modStringRes::GetText(113050)) + " : " +
           modStringRes::GetText(probeComp ? 112035 : 112036) + gap + modStringRes::GetText(113115) + " : " +
           StripAccelerator(modStringRes::GetText(processText));
}

// Cone and step cylinder share one help text. Types without one give 0.
int32_t FeatureHelpText(int16_t type) {
    switch (type) {
        case graphicType::kPlane: return 113124;
        case graphicType::kCylinder: return 113108;
        case graphicType::kCone:
        case graphicType::kStepCylinder: return 113097;
        case graphicType::kWidth: return 113114;
        case graphicType::kCircularPlane: return 113107;
        default: return 0;
    }
}

// Positions and vectors are read component by component into the copy, and pointsNeeded comes from
// the caller rather than from fmc. Only the altitude and the scan speeds are converted. Diameters,
// offsets, lengths and distances are copied as fmc gives them.
void ReadFeatureData(FeatureData& copy, const FeatureCalculation& fmc, int32_t pointsNeeded, bool withScanSpeeds) {
    FeatureVector& first = copy.firstPosition;
    FeatureVector& second = copy.secondPosition;
    FeatureVector& third = copy.thirdPosition;
    FeatureVector& direction = copy.directionVector;
    FeatureVector& normal = copy.surfaceNormal;
    fmc.GetFirstPosition(first.x, first.y, first.z);
    fmc.GetSecondPosition(second.x, second.y, second.z);
    fmc.GetThirdPosition(third.x, third.y, third.z);
    fmc.GetDirectionVector(direction.x, direction.y, direction.z);
    fmc.GetSurfaceNormal(normal.x, normal.y, normal.z);
    copy.axisLength = fmc.AxisLength();
    copy.diameter = fmc.Diameter();
    copy.diameter2 = fmc.Diameter2();
    copy.offset = fmc.Offset();
    copy.offset2 = fmc.Offset2();
    copy.arcLength = fmc.ArcLength();
    copy.clearDirection = fmc.ClearDirection();
    copy.activePlane = fmc.ActivePlane();
    copy.pointsNeeded = pointsNeeded;
    // In inch mode an altitude of 50.8 is stored as 50.8 / 25.4 = 2.
    const double unit = fmc.InchMode() ? kMillimetresPerInch : 1.0;
    copy.altitude = fmc.Altitude() / unit;
    copy.distTouch = fmc.DistTouch();
    copy.distSlice = fmc.DistSlice();
    // Without scan speeds, the copy's trackSpeed and trackSpeed2 keep whatever they held before.
    if (withScanSpeeds) {
        copy.trackSpeed = fmc.TrackSpeed() / unit;
        copy.trackSpeed2 = fmc.TrackSpeed2() / unit;
    }
}

// Any nonzero distTouch passes, including a negative one. Analog mode also needs both track speeds
// above zero, except for the ellipse, which checks only the first. Cylinder, sphere and cone need
// distSlice above 1, so a slice distance of 1 fails for them but passes for a plane.
bool ScanValuesValid(int16_t type, const FeatureData& data, bool analogMode) {
    const bool touch = data.distTouch != 0;
    const bool speeds = data.trackSpeed > 0 && data.trackSpeed2 > 0;
    switch (type) {
        case graphicType::kLine:
        case graphicType::kCircle: return touch && (!analogMode || speeds);
        case graphicType::kPlane:
        case graphicType::kCircularPlane: return touch && data.distSlice > 0 && (!analogMode || speeds);
        case graphicType::kEllipse: return touch && (!analogMode || data.trackSpeed > 0);
        case graphicType::kCylinder:
        case graphicType::kSphere:
        case graphicType::kCone: return touch && data.distSlice > 1 && (!analogMode || speeds);
        default: return touch;
    }
}

// True only for plane, cylinder, sphere, cone and circular plane.
bool ScanFeature3D(int16_t type) {
    return type == graphicType::kPlane || type == graphicType::kCylinder || type == graphicType::kSphere ||
           type == graphicType::kCone || type == graphicType::kCircularPlane;
}

}  // namespace quillmet::modWizardRules
