// modWizardRules: the decisions of the wizard windows that need no window: graphic types from
// feature words, the compensation axis and plane indices, the axis search, the status line's
// words, the point count label, the feature data copy and the scan values check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "agent/FeatureCalculation.h"
#include "graphics/GraphicType.h"

namespace quillmet {

namespace modWizardRules {

// What a feature type word (compared upper-cased) means to the window.
struct GraphicTypeEntry {
    int16_t graphicType = graphicType::kPoint;
    std::string scanIncType;  // the scan target method written to the calculation object; empty: none
    bool autoFeature = false;
};
// nullopt for a word the table does not know (the window then keeps its graphic type).
std::optional<GraphicTypeEntry> GraphicTypeOf(std::string_view word);

// The index of optAxis (0 "+ X" … 5 "- Z") or optExternal (0 internal, 1 external) that
// matches a probe compensation text, compared upper-cased; 0 for anything unknown.
int16_t AxisIndex(std::string_view probeCompType);
// The index of optPlane for a working plane: "AUTO" 0, "XY" 1, "YZ" 2, "ZX" 3, else 1.
int16_t PlaneIndex(std::string_view activePlane);
// The first axis option of the working plane's normal axis: "XY" 4 (Z), "ZX" 2 (Y), else 0 (X).
int16_t NormalAxisIndex(std::string_view activePlane);
// From start upwards, wrapping from 5 to 0, the first enabled axis option; -1 when none is.
int16_t FirstEnabledAxis(int16_t start, const std::array<bool, 6>& enabled);

// A caption without its access-key mark: the first "&" is removed.
std::string StripAccelerator(std::string_view text);
// "5 Points", "1 Point": the number, a blank and the singular (113067) or plural (113068) word.
std::string PointCountText(int32_t count);
// The status line of the measuring page for the agent's mode, compensation and process.
std::string StatusLine(int16_t mode, bool probeComp, int16_t process);
// The text number of the measuring page's feature help; 0 when the type has none.
int32_t FeatureHelpText(int16_t graphicType);

// Refreshes the window's copy of the nominal feature from the calculation object. Altitude and the
// track speeds come in host units (divided by 25.4 in inch mode); the auto-feature window leaves the
// track speeds out. FullArc belongs to the data-entry layout and is kept.
void ReadFeatureData(FeatureData& copy, const FeatureCalculation& fmc, int32_t pointsNeeded, bool withScanSpeeds);

// Whether the scan values of the copy give a usable scan of the graphic type.
bool ScanValuesValid(int16_t graphicType, const FeatureData& data, bool analogMode);
// The scan page's three-dimensional features: plane, cylinder, sphere, cone, circular plane.
bool ScanFeature3D(int16_t graphicType);

}  // namespace modWizardRules
}  // namespace quillmet
