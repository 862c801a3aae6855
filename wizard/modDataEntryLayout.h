// modDataEntryLayout: what the data-entry page shows for each kind of feature, without the page:
// which fields (positions, vectors, further fields), the nominal value each shows by its tag,
// where each sits against the diagram, which are computed and read-only, the frames the kind uses;
// and a tag's value as the field shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"

namespace quillmet::modDataEntryLayout {

// The page's three arrays of entry fields.
enum class FieldArray { kPosition, kVector, kOther };

// One field in use: its element (1 upwards), the FeatureData property it shows, its place on the
// page in twips, the text of its label box (positions and vectors) and whether it is computed.
struct FieldPlace {
    FieldArray array = FieldArray::kPosition;
    int16_t index = 1;
    std::string tag;  // empty for a field that shows nothing (a circle on an unknown plane)
    float top = 0;
    float left = 0;     // the entry box's left; a label box sits to its left
    std::string label;  // " X", "  I" …; empty for further fields
    bool readOnly = false;
    std::optional<float> width;  // set by the layout rather than kept from the template
    int32_t caption = 0;         // a caption box's text number under a further field; 0: none
};

struct FramePlace {
    float top = 0;
    float left = 0;
};

struct EntryLayout {
    std::vector<FieldPlace> fields;
    std::optional<FramePlace> arcType;         // full or partial arc
    std::optional<FramePlace> clearDirection;  // + or - along the working plane's normal
    bool scanOptionHidden = false;
};

// What the layout depends on besides the graphic type.
struct LayoutInputs {
    float labelWidth = 345;    // the template label box
    float boxWidth = 1290;     // the template entry box
    float boxHeight = 285;     // H, the template entry box
    float labelDrop = 30;      // two screen pixels: how far a label box sits below its field's top
    bool fullArc = true;       // circle, cylinder and cone: the full-arc rows
    std::string featurePlane;  // the copy's ActivePlane: the circle's second-position fields
    std::string agentPlane;    // the agent's ActivePlane: the radial point's read-only coordinates
    bool internal = false;     // the sphere's vector column moves left for an inner sphere
};

EntryLayout LayoutFor(int16_t graphicType, const LayoutInputs& inputs);

// The number formats of the fields.
struct DisplayFormats {
    std::string linear = "0.000";
    std::string angular = "0.000";
};

// How a tag (compared upper-cased) shows its value of the copy: the text, or nullopt for a tag
// that names nothing. "OffsetDegrees" shows the cone angle text the calculation object gives.
std::optional<std::string> FieldText(const std::string& tag, const FeatureData& copy, const std::string& coneAngle,
                                     const DisplayFormats& formats);

// Which triple a position or vector tag belongs to and which of its components it names.
struct TripleTag {
    enum class Triple { kFirst, kSecond, kThird, kDirection, kNormal } triple = Triple::kFirst;
    int component = 0;  // 0 x (i), 1 y (j), 2 z (k)
};
std::optional<TripleTag> ParseTripleTag(const std::string& tag);
FeatureVector& TripleOf(FeatureData& data, TripleTag::Triple triple);
const FeatureVector& TripleOf(const FeatureData& data, TripleTag::Triple triple);

}  // namespace quillmet::modDataEntryLayout
