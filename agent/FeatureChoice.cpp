// FeatureChoice: the feature type table, the plane and compensation lists, and the derived properties.
#include "agent/FeatureChoice.h"

#include <vector>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"

namespace quillmet {
namespace {

// Source name passed to AgentError when a probe compensation index is out of range.
constexpr const char* kAgentSource = "Quillmet.Measure";

// names holds the accepted spellings in upper case; the other fields are copied into FeatureChoice
// by ChooseType.
struct FeatureTypeRow {
    std::vector<const char*> names;
    int16_t type;
    const char* featureName;
    int32_t title;
    int32_t defaultPoints;
    bool pointsFromRegistry;
};

// Built once; CIRCULARPLANE shares the feature name "Plane" with PLANE, and AUTOFEATURE maps to
// the unknown type.
const std::vector<FeatureTypeRow>& FeatureTypeTable() {
    static const std::vector<FeatureTypeRow> table{
        {{"POINT", "AXIALPOINT", "AXIAL_POINT"}, featureType::kPoint, "Point", 113002, 1, false},
        {{"RADIALPOINT", "RADIAL_POINT", "POLARRADIUSPOINT"},
         featureType::kRadialPoint,
         "RadialPoint",
         113003,
         1,
         false},
        {{"LINE"}, featureType::kLine, "Line", 113004, 2, true},
        {{"CIRCLE"}, featureType::kCircle, "Circle", 113005, 3, true},
        {{"PLANE"}, featureType::kPlane, "Plane", 113006, 3, true},
        {{"ELLIPSE"}, featureType::kEllipse, "Ellipse", 113007, 5, true},
        {{"CYLINDER"}, featureType::kCylinder, "Cylinder", 113008, 5, true},
        {{"STEPCYLINDER", "STEP_CYLINDER"}, featureType::kStepCylinder, "StepCylinder", 113009, 6, false},
        {{"SPHERE"}, featureType::kSphere, "Sphere", 113010, 4, true},
        {{"CONE"}, featureType::kCone, "Cone", 113011, 6, true},
        {{"OFFSETPLANE", "OFFSET_PLANE"}, featureType::kOffsetPlane, "OffsetPlane", 113012, 3, false},
        {{"CIRCULARPLANE", "CIRCULAR_PLANE"}, featureType::kCircularPlane, "Plane", 113013, 3, true},
        {{"WIDTH"}, featureType::kWidth, "Width", 113014, 3, true},
        {{"AUTOFEATURE"}, featureType::kUnknown, "Unknown", 113121, 1, false},
    };
    return table;
}

// Matching ignores case; an unmatched name falls back to a point row whose empty name list can
// never match itself, e.g. "circle" gives Circle, "hexagon" gives Point.
const FeatureTypeRow& FindFeatureType(const std::string& name) {
    static const FeatureTypeRow kFallback{{}, featureType::kPoint, "Point", 113002, 1, false};
    std::string upper = AsciiCase::Upper(name);
    for (const auto& row : FeatureTypeTable())
        for (const char* candidate : row.names)
            if (upper == candidate) return row;
    return kFallback;
}

}  // namespace

// -1 marks no type and no point counts; the title, default points and registry flag keep their
// previous values.
void FeatureChoice::Clear() {
    m_type = -1;
    m_name.clear();
    m_autoFeatureMode = false;
    m_pointsNeeded = -1;
    m_pointsTaken = -1;
    m_activePlane.clear();
    m_probeComp = false;
    m_probeCompType = "off";
}

// Auto-feature mode is only switched on here, never off, so it lasts until Clear even if another
// type is chosen later.
void FeatureChoice::ChooseType(const std::string& name) {
    m_pointsTaken = 0;
    const FeatureTypeRow& row = FindFeatureType(name);
    m_type = row.type;
    m_name = row.featureName;
    m_title = row.title;
    m_defaultPoints = row.defaultPoints;
    m_pointsNeeded = row.defaultPoints;
    m_pointsFromRegistry = row.pointsFromRegistry;
    if (row.type == featureType::kUnknown) m_autoFeatureMode = true;
}

// Only eight types have names of their own; radial point, step cylinder, offset and circular
// planes and the unknown type all come back as "POINT", which ChooseType resolves to Point.
std::string FeatureChoice::TypeNameForReResolve(int16_t type) {
    switch (type) {
        case featureType::kCircle: return "CIRCLE";
        case featureType::kCone: return "CONE";
        case featureType::kCylinder: return "CYLINDER";
        case featureType::kEllipse: return "ELLIPSE";
        case featureType::kLine: return "LINE";
        case featureType::kPlane: return "PLANE";
        case featureType::kSphere: return "SPHERE";
        case featureType::kWidth: return "WIDTH";
        default: return "POINT";
    }
}

void FeatureChoice::SetActivePlane(int16_t index) {
    static const char* kPlanes[] = {"AUTO", "XY", "YZ", "ZX"};
    // Index 0 gives "AUTO"; any index outside 0 to 3 leaves the plane empty, and ClearDirection
    // returns empty for both.
    m_activePlane = index >= 0 && index <= 3 ? kPlanes[index] : "";
}

std::string FeatureChoice::ClearDirection() const {
    if (m_activePlane == "XY") return "Z";
    if (m_activePlane == "YZ") return "X";
    if (m_activePlane == "ZX") return "Y";
    return {};
}

void FeatureChoice::SetProbeCompType(int16_t index) {
    static const std::vector<std::string> kPoint{"npr,0,0", "pr,0,0", "0,npr,0", "0,pr,0", "0,0,npr", "0,0,pr"};
    static const std::vector<std::string> kRound{"int", "ext"};
    static const std::vector<std::string> kAxis{"+x", "-x", "+y", "-y", "+z", "-z"};
    static const std::vector<std::string> kRadial{"rpr", "rnpr"};
    const std::vector<std::string>* list = nullptr;
    // The list depends on m_type, so ChooseType has to run first.
    switch (m_type) {
        case featureType::kPoint: list = &kPoint; break;
        case featureType::kCircle:
        case featureType::kCone:
        case featureType::kCylinder:
        case featureType::kEllipse:
        case featureType::kSphere:
        case featureType::kStepCylinder:
        case featureType::kWidth: list = &kRound; break;
        case featureType::kCircularPlane:
        case featureType::kLine:
        case featureType::kOffsetPlane:
        case featureType::kPlane: list = &kAxis; break;
        case featureType::kRadialPoint: list = &kRadial; break;
        default: break;
    }
    // Types without a list (unknown, or -1 after Clear) become "off" whatever the index; with a
    // list, e.g. Circle, index 1 gives "ext" and index 2 throws.
    if (!list) {
        m_probeCompType = "off";
        return;
    }
    if (index < 0 || index >= static_cast<int16_t>(list->size()))
        throw AgentError(vbError::kSubscriptOutOfRange, kAgentSource,
                         "subscript out of range: probe compensation index " + std::to_string(index));
    m_probeCompType = (*list)[static_cast<size_t>(index)];
}

bool FeatureChoice::Feature2D() const {
    switch (m_type) {
        case featureType::kLine:
        case featureType::kCircle:
        case featureType::kEllipse:
        case featureType::kWidth:
        case featureType::kRadialPoint: return true;
        default: return false;
    }
}

bool FeatureChoice::FeatureIntExt() const {
    switch (m_type) {
        case featureType::kCircle:
        case featureType::kCylinder:
        case featureType::kSphere:
        case featureType::kCone:
        case featureType::kEllipse:
        case featureType::kStepCylinder:
        case featureType::kWidth:
        case featureType::kRadialPoint: return true;
        default: return false;
    }
}

bool FeatureChoice::FeatureInternal() const {
    // Case-insensitive, so "INT", "int" and "Rpr" all count as internal.
    std::string upper = AsciiCase::Upper(m_probeCompType);
    return upper == "INT" || upper == "RPR";
}

bool FeatureChoice::AllowMorePoints(bool designMode) const {
    // Auto-feature mode forbids extra points for every type; otherwise the four fixed-count types
    // refuse them and the rest allow them except in design mode.
    if (m_autoFeatureMode) return false;
    switch (m_type) {
        case featureType::kPoint:
        case featureType::kRadialPoint:
        case featureType::kOffsetPlane:
        case featureType::kStepCylinder: return false;
        default: return !designMode;
    }
}

bool FeatureChoice::TypeAllowsAutoPlane() const {
    // Only circle, ellipse and width accept the "AUTO" plane choice.
    return m_type == featureType::kCircle || m_type == featureType::kEllipse || m_type == featureType::kWidth;
}

}  // namespace quillmet
