// FeatureChoice: what the agent measures: the feature type (with its name, title and default
// points), the points needed and taken, the working plane and the probe compensation, and what
// follows from them (2D, internal or external, more points allowed, the clearance axis).
#pragma once

#include <cstdint>
#include <string>

#include "agent/FeatureType.h"

namespace quillmet {

class FeatureChoice {
public:
    // Start-up forgets the last feature: no type or name, no points, no plane, compensation off,
    // auto-feature mode off. The title and default points stay until a type is chosen.
    void Clear();
    // Takes the type, its name, title and default points from the type's name (the first argument
    // of the command string; any case). An unknown name measures a point; AUTOFEATURE turns on
    // auto-feature mode, which stays on for the agent's run. The count of points taken starts again.
    void ChooseType(const std::string& name);
    // The name that re-resolves a type when the report asks to measure again as another type.
    static std::string TypeNameForReResolve(int16_t type);

    int16_t Type() const { return m_type; }
    const std::string& Name() const { return m_name; }
    int32_t Title() const { return m_title; }
    int32_t DefaultPoints() const { return m_defaultPoints; }
    // Whether the operator's registry minimum may set the points needed for this type.
    bool PointsFromRegistry() const { return m_pointsFromRegistry; }
    bool AutoFeatureMode() const { return m_autoFeatureMode; }

    int32_t PointsNeeded() const { return m_pointsNeeded; }
    void SetPointsNeeded(int32_t value) { m_pointsNeeded = value; }
    int32_t PointsTaken() const { return m_pointsTaken; }
    void SetPointsTaken(int32_t value) { m_pointsTaken = value; }

    const std::string& ActivePlane() const { return m_activePlane; }
    void SetActivePlaneText(std::string value) { m_activePlane = std::move(value); }
    // 0 AUTO, 1 XY, 2 YZ, 3 ZX; any other index leaves no plane.
    void SetActivePlane(int16_t index);
    bool AutoPlane() const { return m_activePlane == "AUTO"; }
    // The clearance axis of a known plane; empty for AUTO or none.
    std::string ClearDirection() const;

    bool ProbeComp() const { return m_probeComp; }
    void SetProbeComp(bool value) { m_probeComp = value; }
    const std::string& ProbeCompType() const { return m_probeCompType; }
    void SetProbeCompTypeText(std::string value) { m_probeCompType = std::move(value); }
    // Picks the compensation by its index in the type's list; a type without one turns it off.
    // Raises subscript out of range for an index outside the list.
    void SetProbeCompType(int16_t index);

    bool Feature2D() const;
    bool FeatureIntExt() const;
    bool FeatureInternal() const;
    bool ExtrasNeeded() const { return m_type == featureType::kOffsetPlane; }
    // Whether the operator may ask for more points than the type's own; never in design mode.
    bool AllowMorePoints(bool designMode) const;
    // The types whose plane the calculation object may find itself.
    bool TypeAllowsAutoPlane() const;

private:
    int16_t m_type = -1;
    std::string m_name;
    int32_t m_title = 0;
    int32_t m_defaultPoints = 0;
    bool m_pointsFromRegistry = false;
    bool m_autoFeatureMode = false;
    int32_t m_pointsNeeded = -1;
    int32_t m_pointsTaken = -1;
    std::string m_activePlane;
    bool m_probeComp = false;
    std::string m_probeCompType = "off";
};

}  // namespace quillmet
