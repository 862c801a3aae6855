// modDataEntryLayout: the data-entry page's field table per kind and the fields' display.
#include "wizard/modDataEntryLayout.h"

#include <cmath>

#include "graphics/GraphicType.h"
#include "platform/AsciiCase.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet::modDataEntryLayout {
namespace {

// A place measured from a design number and the template's sizes: base + h·H + g·G, taken to
// whole twips (halves to even).
struct Twips {
    // A design number in twips.
    float base = 0;
    float h = 0;  // times the entry box's height
    float g = 0;  // times a label box and an entry box side by side
};

// For example, with a box height of 300, a label width of 400 and a box width of 900, the place
// {2800, -1.5} resolves to 2350, and kLeftOfPicture resolves to 1800 − 1300 = 500.
float Resolve(const Twips& m, const LayoutInputs& in) {
    return std::nearbyint(m.base + m.h * in.boxHeight + m.g * (in.labelWidth + in.boxWidth));
}

// A column of position or vector fields.
struct Column {
    FieldArray array;
    // The index of the column's first field; the three components take first, first + 1 and first
    // + 2.
    int16_t first;
    // Becomes the part of each field's tag before the dot.
    const char* triple;  // "FirstPosition", "DirectionVector" …
    Twips top;
    Twips left;
    bool readOnly = false;
};

// A further field.
struct Other {
    const char* tag;
    Twips top;
    Twips left;
    bool readOnly = false;
    // When empty, the field keeps its default width.
    std::optional<float> width = {};
    int32_t caption = 0;
};

struct KindTable {
    std::vector<Column> columns;
    std::vector<Other> others;
    // Both frame places are left empty for kinds that do not place these frames.
    std::optional<FramePlace> arcType;
    std::optional<FramePlace> clearDirection;
    bool scanOptionHidden = false;
    // With the full arc only the first columns and further fields stay.
    int16_t fullArcPositions = -1;
    int16_t fullArcOthers = -1;
};

constexpr Twips kLeftOfPicture{1800, 0, -1};  // a column whose entry boxes end at the picture's left
// Used as the width of the cone's two angle fields.
constexpr float kTemplateWidth = 1290;

// The table of the kinds: a column's top is its first entry box's top, its left that of its label boxes.
KindTable TableOf(int16_t type, const LayoutInputs& in) {
    using A = FieldArray;
    switch (type) {
        case graphicType::kPoint:
            return {{{A::kPosition, 1, "FirstPosition", {2800, -1.5f}, kLeftOfPicture},
                     {A::kVector, 1, "DirectionVector", {2650, -1.5f}, {6000}}},
                    {},
                    {},
                    {},
                    true};
        case graphicType::kLine:
            return {{{A::kPosition, 1, "FirstPosition", {3500}, kLeftOfPicture},
                     {A::kPosition, 4, "ThirdPosition", {2924}, {6200}},
                     {A::kVector, 1, "DirectionVector", {2830, -3}, kLeftOfPicture, true},
                     {A::kVector, 4, "SurfaceNormal", {2590, -3}, {6200}}},
                    {{"AxisLength", {4000}, {4400}, true}}};
        case graphicType::kPlane:
            return {{{A::kPosition, 1, "FirstPosition", {3250}, kLeftOfPicture},
                     {A::kPosition, 4, "SecondPosition", {3475}, {6200}},
                     {A::kPosition, 7, "ThirdPosition", {2435, -3}, kLeftOfPicture},
                     {A::kVector, 1, "DirectionVector", {2110, -3}, {6200}, true}},
                    {{"OffsetLinear", {4300}, {3750}, true}, {"Offset2Linear", {3024, -0.5f}, {6300}, true}}};
        case graphicType::kCircle: {
            KindTable table{{{A::kPosition, 1, "FirstPosition", {800}, {3750}}},
                            {{"Diameter", {4400}, {4000, 0, -1}}, {"Offset2Angular", {4100}, {6200}}},
                            FramePlace{4500, 15},
                            FramePlace{650, 2200}};
            // With the full arc the circle keeps FirstPosition (indices 1–3) and Diameter (further
            // field 1). Its SecondPosition fields (4 and 5) and Offset2Angular are removed.
            table.fullArcPositions = 3;
            table.fullArcOthers = 1;
            return table;
        }
        case graphicType::kEllipse:
            return {{{A::kPosition, 1, "FirstPosition", {2184, -3}, {6200}}},
                    {{"Diameter", {4500}, {3200}, false, {}, 113098},
                     {"Diameter2", {4000}, {5600}, false, {}, 113099},
                     {"OffsetAngular", {4200}, {1000}, false, {}, 113100}},
                    {},
                    FramePlace{600, 2000}};
        case graphicType::kCylinder: {
            KindTable table{{{A::kPosition, 1, "FirstPosition", {800}, {1000}},
                             {A::kPosition, 4, "ThirdPosition", {800}, {4600}},
                             {A::kPosition, 7, "SecondPosition", {800}, {6400}},
                             {A::kVector, 1, "DirectionVector", {800}, {2800}, true}},
                            {{"AxisLength", {4450}, {2600}, true},
                             {"Diameter", {4450}, {4100}},
                             {"Offset2Angular", {4450}, {5900}}},
                            FramePlace{5090, 15}};
            // Keeps FirstPosition and ThirdPosition (indices 1–6) and drops SecondPosition (7–9).
            // Of the further fields, AxisLength and Diameter stay.
            table.fullArcPositions = 6;
            table.fullArcOthers = 2;
            return table;
        }
        case graphicType::kSphere:
            return {{{A::kPosition, 1, "FirstPosition", {2084, -3}, {6200}},
                     {A::kVector, 1, "DirectionVector", {824}, {in.internal ? 600.0f : 3100.0f}}},
                    {{"OffsetLinear", {4450}, {3250}}, {"Diameter", {3900}, {6300}}}};
        case graphicType::kCone: {
            KindTable table{{{A::kPosition, 1, "FirstPosition", {800}, {4600}},
                             {A::kPosition, 4, "ThirdPosition", {800}, {1000}},
                             {A::kPosition, 7, "SecondPosition", {800}, {6400}},
                             {A::kVector, 1, "DirectionVector", {800}, {2800}, true}},
                            {{"OffsetAngular", {3050, -1}, {500}, true, kTemplateWidth},
                             {"OffsetDegrees", {3050}, {500}, true, kTemplateWidth},
                             {"AxisLength", {4450}, {2600}, true},
                             {"Diameter2", {4450}, {4100}},
                             {"Diameter", {4450}, {5900}},
                             {"Offset2Angular", {3900}, {6800}}},
                            FramePlace{5090, 15}};
            table.fullArcPositions = 6;
            // With the full arc only Offset2Angular, the sixth further field, is removed.
            table.fullArcOthers = 5;
            return table;
        }
        case graphicType::kWidth:
            return {
                {{A::kPosition, 1, "FirstPosition", {900}, {3500}}, {A::kPosition, 4, "ThirdPosition", {3900}, {4200}}},
                {{"Diameter", {3050, -0.5f}, {6300}}},
                {},
                FramePlace{750, 2000},
                true};
        case graphicType::kOffsetPlane:
            return {{{A::kPosition, 1, "FirstPosition", {4200}, {3400}},
                     {A::kPosition, 4, "SecondPosition", {3060, -3}, kLeftOfPicture},
                     {A::kPosition, 7, "ThirdPosition", {825}, {4900}},
                     {A::kVector, 1, "DirectionVector", {825}, {2600}, true}},
                    {{"OffsetLinear", {3500}, {1000}}, {"Offset2Linear", {2800}, {5700}}},
                    {},
                    {},
                    true};
        case graphicType::kStepCylinder:
            return {{{A::kPosition, 1, "FirstPosition", {825}, {700}},
                     {A::kPosition, 4, "ThirdPosition", {825}, {4200}},
                     {A::kVector, 1, "DirectionVector", {825}, {2400}, true}},
                    {{"AxisLength", {4300}, {2550}, true}, {"Diameter", {1700}, {6215}}, {"Diameter2", {4200}, {6215}}},
                    {},
                    {},
                    true};
        case graphicType::kCircularPlane:
            return {
                {{A::kPosition, 1, "FirstPosition", {4200}, {2400}}, {A::kVector, 1, "DirectionVector", {800}, {2400}}},
                {{"Diameter", {1500}, {6000}}, {"Diameter2", {4200}, {6000}}}};
        case graphicType::kRadialPoint:
            // Its one column is built below: which coordinates are editable follows the plane.
            return {
                {}, {{"Diameter", {4500}, {3000}}, {"OffsetAngular", {2300}, {6100}}}, {}, FramePlace{825, 1774}, true};
        // An unlisted type gets an empty table.
        default: return {};
    }
}

// The letters of a column: the axes, or the vector's components.
std::string LabelOf(FieldArray array, int component) {
    // The component must be 0, 1 or 2; the arrays are indexed without a check.
    static const char* const kAxes[] = {" X", " Y", " Z"};
    static const char* const kComponents[] = {"  I", " J", " K"};  // an I is narrow: two blanks
    return array == FieldArray::kVector ? kComponents[component] : kAxes[component];
}

void AddColumn(EntryLayout& layout, const Column& column, const LayoutInputs& in) {
    // The column's left is that of its labels; each entry box starts one label width to the right,
    // and each component sits one box height lower than the last.
    float top = Resolve(column.top, in);
    const float left = Resolve(column.left, in);
    for (int component = 0; component < 3; ++component) {
        FieldPlace field;
        field.array = column.array;
        field.index = static_cast<int16_t>(column.first + component);
        // For example, a vector column's second component gets the tag "DirectionVector.j".
        field.tag = std::string(column.triple) + "." + (column.array == FieldArray::kVector ? "ijk" : "xyz")[component];
        field.top = top;
        field.left = left + in.labelWidth;
        field.label = LabelOf(column.array, component);
        field.readOnly = column.readOnly;
        layout.fields.push_back(field);
        top += in.boxHeight;
    }
}

// The circle's start of arc: the two coordinates of the feature's plane, in the plane's order.
void AddCircleSecondPosition(EntryLayout& layout, const LayoutInputs& in) {
    // For example, "zx" becomes "ZX", which gives the tags SecondPosition.z and SecondPosition.x
    // with the labels " Z" and " X". A plane that is not one of the three leaves both fields
    // without a tag or label.
    const std::string plane = AsciiCase::Upper(in.featurePlane);
    std::string axes;
    if (plane == "XY" || plane == "YZ" || plane == "ZX") axes = plane;
    // The first field's top is 2190 − 2 × box height, and each further field is one box height
    // lower.
    float top = Resolve({2190, -2}, in);
    for (int i = 0; i < 2; ++i) {
        FieldPlace field;
        field.array = FieldArray::kPosition;
        field.index = static_cast<int16_t>(4 + i);
        if (!axes.empty()) {
            const char axis = AsciiCase::Lower(axes[i]);
            field.tag = std::string("SecondPosition.") + axis;
            field.label = std::string(" ") + axes[i];
        }
        field.top = top;
        field.left = 6200 + in.labelWidth;
        layout.fields.push_back(field);
        top += in.boxHeight;
    }
}

void AddRadialPointColumn(EntryLayout& layout, const LayoutInputs& in) {
    // Uses the agent's plane, not the feature's plane as the circle's start of arc does.
    const std::string plane = AsciiCase::Upper(in.agentPlane);
    for (int component = 0; component < 3; ++component) {
        const char axis = "XYZ"[component];
        FieldPlace field;
        field.array = FieldArray::kPosition;
        field.index = static_cast<int16_t>(1 + component);
        field.tag = std::string("FirstPosition.") + "xyz"[component];
        // Component n is placed at 625 + n × box height.
        field.top = Resolve({625, static_cast<float>(component)}, in);
        field.left = 3300 + in.labelWidth;
        field.label = LabelOf(FieldArray::kPosition, component);
        // The point lies on the circle in the working plane; only its height is the operator's.
        field.readOnly = (plane == "XY" || plane == "YZ" || plane == "ZX") && plane.find(axis) != std::string::npos;
        layout.fields.push_back(field);
    }
}

double Component(const FeatureVector& v, int component) { return component == 0 ? v.x : component == 1 ? v.y : v.z; }

}  // namespace

// Adds fields in a fixed order: the table's columns, then the fields built for the circle or the
// radial point, then the further fields. The full-arc trimming comes last, once every index is
// known.
EntryLayout LayoutFor(int16_t type, const LayoutInputs& in) {
    const KindTable table = TableOf(type, in);
    EntryLayout layout;
    layout.arcType = table.arcType;
    layout.clearDirection = table.clearDirection;
    layout.scanOptionHidden = table.scanOptionHidden;
    for (const Column& column : table.columns) AddColumn(layout, column, in);
    if (type == graphicType::kCircle) AddCircleSecondPosition(layout, in);
    if (type == graphicType::kRadialPoint) AddRadialPointColumn(layout, in);
    int16_t other = 1;
    for (const Other& entry : table.others) {
        FieldPlace field;
        field.array = FieldArray::kOther;
        // Further fields are numbered from 1 in table order; fullArcOthers is compared with these
        // numbers.
        field.index = other++;
        field.tag = entry.tag;
        field.top = Resolve(entry.top, in);
        field.left = Resolve(entry.left, in);
        field.readOnly = entry.readOnly;
        field.width = entry.width;
        field.caption = entry.caption;
        layout.fields.push_back(field);
    }
    // A kind whose limit is -1 keeps every field, even with the full arc.
    if (in.fullArc && table.fullArcPositions >= 0) {
        std::erase_if(layout.fields, [&](const FieldPlace& field) {
            return (field.array == FieldArray::kPosition && field.index > table.fullArcPositions) ||
                   (field.array == FieldArray::kOther && field.index > table.fullArcOthers);
        });
    }
    return layout;
}

// Accepts a tag in any letter case, with exactly one letter after the first dot. "firstposition.x"
// gives the first position with component 0. "DirectionVector.x" is refused because vectors use I,
// J and K, and "FirstPosition.xy" is refused for its length.
std::optional<TripleTag> ParseTripleTag(const std::string& tag) {
    const std::string upper = AsciiCase::Upper(tag);
    const size_t dot = upper.find('.');
    if (dot == std::string::npos || dot + 2 != upper.size()) return std::nullopt;
    const std::string name = upper.substr(0, dot);
    const char letter = upper[dot + 1];
    TripleTag parsed;
    bool vector = false;
    if (name == "FIRSTPOSITION") {
        parsed.triple = TripleTag::Triple::kFirst;
    } else if (name == "SECONDPOSITION") {
        parsed.triple = TripleTag::Triple::kSecond;
    } else if (name == "THIRDPOSITION") {
        parsed.triple = TripleTag::Triple::kThird;
    } else if (name == "DIRECTIONVECTOR") {
        parsed.triple = TripleTag::Triple::kDirection;
        vector = true;
    } else if (name == "SURFACENORMAL") {
        parsed.triple = TripleTag::Triple::kNormal;
        vector = true;
    } else {
        return std::nullopt;
    }
    const std::string letters = vector ? "IJK" : "XYZ";
    const size_t component = letters.find(letter);
    if (component == std::string::npos) return std::nullopt;
    parsed.component = static_cast<int>(component);
    return parsed;
}

// Each value of Triple returns above; the last return only gives the function a value on every
// path.
const FeatureVector& TripleOf(const FeatureData& data, TripleTag::Triple triple) {
    switch (triple) {
        case TripleTag::Triple::kFirst: return data.firstPosition;
        case TripleTag::Triple::kSecond: return data.secondPosition;
        case TripleTag::Triple::kThird: return data.thirdPosition;
        case TripleTag::Triple::kDirection: return data.directionVector;
        case TripleTag::Triple::kNormal: return data.surfaceNormal;
    }
    return data.firstPosition;
}

FeatureVector& TripleOf(FeatureData& data, TripleTag::Triple triple) {
    // Shares the const overload's switch. The const_cast only removes the const that the call
    // itself added to the data.
    return const_cast<FeatureVector&>(TripleOf(static_cast<const FeatureData&>(data), triple));
}

// Tries the triple tags first: vector components get six decimals and positions the linear format.
// Then comes the table of numbers, and after it the values that have their own form. An unknown
// tag gives nothing.
std::optional<std::string> FieldText(const std::string& tag, const FeatureData& copy, const std::string& coneAngle,
                                     const DisplayFormats& formats) {
    if (const auto triple = ParseTripleTag(tag)) {
        const bool vector =
            triple->triple == TripleTag::Triple::kDirection || triple->triple == TripleTag::Triple::kNormal;
        return FormatNumber(Component(TripleOf(copy, triple->triple), triple->component),
                            vector ? "0.000000" : formats.linear);
    }
    const std::string upper = AsciiCase::Upper(tag);
    struct Row {
        const char* tag;
        double FeatureData::*value;
        bool angular;
    };
    // clang-format off
    static const Row kRows[] = {
        {"AXISLENGTH", &FeatureData::axisLength, false},     {"DIAMETER", &FeatureData::diameter, false},
        {"DIAMETER2", &FeatureData::diameter2, false},       {"OFFSETLINEAR", &FeatureData::offset, false},
        {"OFFSET", &FeatureData::offset, false},             {"OFFSET2LINEAR", &FeatureData::offset2, false},
        {"OFFSET2", &FeatureData::offset2, false},           {"ALTITUDE", &FeatureData::altitude, false},
        {"DISTTOUCH", &FeatureData::distTouch, false},       {"SCANSPEED", &FeatureData::trackSpeed, false},
        {"SECSCANSPEED", &FeatureData::trackSpeed2, false},  {"OFFSETANGULAR", &FeatureData::offset, true},
        {"OFFSET2ANGULAR", &FeatureData::offset2, true},     {"OFFSET2ARCLENGTH", &FeatureData::offset2, true},
        {"ARCLENGTH", &FeatureData::arcLength, true},
    };
    // clang-format on
    for (const Row& row : kRows)
        if (upper == row.tag) return FormatNumber(copy.*row.value, row.angular ? formats.angular : formats.linear);
    // The cone's angle arrives as text already formatted and is returned unchanged.
    if (upper == "OFFSETDEGREES") return coneAngle;
    if (upper == "POINTSNEEDED") return std::to_string(copy.pointsNeeded);
    // The slice distance is shown with no decimals.
    if (upper == "DISTSLICE") return FormatNumber(copy.distSlice, "0");
    return std::nullopt;
}

}  // namespace quillmet::modDataEntryLayout
