// DataEntryPage: the data-entry page: its fields, their layout per kind, showing and applying
// values, the arc type and clear direction frames, and the diagram.
#include "wizard/DataEntryPage.h"

#include <cmath>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "graphics/modDataEntryGraphic.h"
#include "platform/AsciiCase.h"
#include "platform/locale/NumberFormat.h"
#include "platform/ui/Screen.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardFields.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

using modDataEntryLayout::FieldArray;
using modDataEntryLayout::FieldPlace;

constexpr float kBoxWidth = 1290;
constexpr float kBoxHeight = 285;
constexpr float kLabelWidth = 345;
constexpr float kCaptionGap = 30;      // a caption box sits this far below its field
constexpr float kCaptionMargin = 120;  // beyond the caption's text
// In inch mode ApplyValue multiplies only the altitude and the two scan speeds by this before they
// reach the calculation object, so an altitude of 2 is passed on as 50.8; the feature copy keeps
// the 2 as entered.
constexpr double kMillimetresPerInch = 25.4;
// Indexes into optArcType; ArcTypeClick compares the clicked index against kFullArc.
constexpr int16_t kFullArc = 0;
constexpr int16_t kPartialArc = 1;

// Sets the window's layout flag for a scope, so that no field's change acts meanwhile.
class LayoutInProgress {
public:
    // Keeps the flag's earlier value and restores that value, not false, so a layout run from
    // inside another guarded scope leaves the flag set for the outer scope.
    explicit LayoutInProgress(FormMeasure& form) : m_form(form), m_was(form.LayoutInProgress()) {
        form.SetLayoutInProgress(true);
    }
    ~LayoutInProgress() { m_form.SetLayoutInProgress(m_was); }
    // Not copyable, so that only one object restores the flag when its scope ends.
    LayoutInProgress(const LayoutInProgress&) = delete;
    LayoutInProgress& operator=(const LayoutInProgress&) = delete;

private:
    FormMeasure& m_form;
    bool m_was;
};

// A label box: a locked, borderless text box in the button face colour.
void DesignLabelBox(ui::TextBox& box, const char* text) {
    // Label boxes are text boxes made to look like labels: locked, without a border, and out of
    // the tab order, so tabbing passes only through entry fields.
    box.Move(0, 0, kLabelWidth, kBoxHeight);
    box.SetText(text);
    box.SetLocked(true);
    box.SetBorderStyle(0);
    box.SetBackColor(ui::SystemColor::kButtonFace);
    box.SetMousePointer(ui::MousePointer::kArrow);
    box.SetTabStop(false);
    box.SetVisible(false);
}

// Read-only fields take the label look (button face, arrow pointer, no tab stop), which tells
// computed values apart from ones the operator may type.
void SetEditable(ui::TextBox& box, bool editable) {
    box.SetLocked(!editable);
    box.SetBackColor(editable ? ui::SystemColor::kWindowBackground : ui::SystemColor::kButtonFace);
    box.SetTabStop(editable);
    box.SetMousePointer(editable ? ui::MousePointer::kIBeam : ui::MousePointer::kArrow);
}

// An Offset2 of 0, or of 180 or more, counts as a full arc. For example, 90 gives a partial arc,
// while 0 and 270 both give a full one.
bool FullArcOf(double offset2) { return offset2 >= 180 || offset2 == 0; }

}  // namespace

// ---------------------------------------------------------------- design

void DataEntryPage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(
        wizardPage::kDataEntry,
        "[Adjust any parameters as necessary. Note: some settings may be calculated and are not directly editable.]");

    // The diagram box; its Paint handler draws the feature picture through PaintDiagram.
    f.picDEG.Move(1800, 840, 4380, 2718);
    f.picDEG.SetBorderStyle(0);
    f.picDEG.SetForeColor(0xFF0000);
    f.picDEG.SetTabStop(false);
    f.picDEG.Paint.Connect([this] { PaintDiagram(); });
    DesignTemplates();
    DesignFixedFields();
    DesignFrames();
}

void DataEntryPage::DesignTemplates() {
    FormMeasure& f = m_form;
    // Only the index-0 templates are sized and hidden here; HideFields never touches index 0, so
    // the templates stay hidden.
    for (auto* array : {&f.txtPosition, &f.txtVector, &f.txtOther}) {
        ui::TextBox& box = (*array)(0);
        box.Move(0, 0, kBoxWidth, kBoxHeight);
        box.SetVisible(false);
    }
    DesignLabelBox(f.txtPositionLbl(0), " X");
    DesignLabelBox(f.txtVectorLbl(0), "  I");
    DesignLabelBox(f.txtOtherLbl(0), "");

    using modWizardFields::KeyRule;
    // The label callback looks the label up when it is called, so it returns whatever text
    // PlaceField last gave the label of the same index, or an empty string if that label was never
    // loaded.
    f.txtPosition.ForEach([this](ui::TextBox& box) {
        modWizardFields::ConnectNumberField(m_form, box, KeyRule{true, true}, [this, &box] {
            return m_form.txtPositionLbl.Exists(box.Index()) ? m_form.txtPositionLbl(box.Index()).Text()
                                                             : std::string();
        });
        // Every field's Change leads to ApplyFieldValue, which returns at once while a layout is
        // running, so ShowFieldValues can set texts without writing them back.
        box.Change.Connect([this, &box] { ApplyFieldValue(box); });
    });
    f.txtVector.ForEach([this](ui::TextBox& box) {
        modWizardFields::ConnectNumberField(m_form, box, KeyRule{true, true}, [this, &box] {
            return m_form.txtVectorLbl.Exists(box.Index()) ? m_form.txtVectorLbl(box.Index()).Text() : std::string();
        });
        box.Change.Connect([this, &box] { ApplyFieldValue(box); });
    });
    f.txtOther.ForEach([this](ui::TextBox& box) {
        // Other fields have no label array and get no label callback; their captions come from
        // PlaceCaption instead.
        modWizardFields::ConnectNumberField(m_form, box, KeyRule{false, true}, {});
        box.Change.Connect([this, &box] { ApplyFieldValue(box); });
    });
}

void DataEntryPage::DesignFixedFields() {
    FormMeasure& f = m_form;
    struct Row {
        ui::Label& label;
        const char* caption;
        ui::TextBox& box;
        const char* tag;
        float top;
    };
    // clang-format off
    const Row rows[] = {
        {f.lblDENeeded, "[Points Needed]", f.txtNeeded, "PointsNeeded", 5415},
        {f.lblAltitude, "[Altitude]", f.txtAltitude, "Altitude", 5820},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The label is dropped 45 below its box and ends at 6225, which leaves a 120 gap before
        // the box at 6345.
        row.label.Move(4545, row.top + 45, 1680, kBoxHeight);
        row.label.SetAlignment(1);
        row.label.SetCaption(row.caption);
        row.box.Move(6345, row.top, kBoxWidth, kBoxHeight);
        row.box.SetTag(row.tag);
        // Both tags match ApplyValue's POINTSNEEDED and ALTITUDE branches once uppercased, so
        // these two fixed boxes follow the same path as the loaded fields.
        row.box.Change.Connect([this, &box = row.box] { ApplyFieldValue(box); });
    }
    using modWizardFields::KeyRule;
    modWizardFields::ConnectNumberField(f, f.txtNeeded, KeyRule{false, false},
                                        [this] { return m_form.lblNeeded.Caption(); });
    modWizardFields::ConnectNumberField(f, f.txtAltitude, KeyRule{true, true},
                                        [this] { return m_form.lblAltitude.Caption(); });

    m_scanOption.Design();
}

void DataEntryPage::DesignFrames() {
    FormMeasure& f = m_form;
    // Both frames are built hidden; LayoutEntryFields moves each one and shows it only when the
    // layout for the feature asks for it.
    f.fraArcType.Move(15, 4500, 1575, 1035);
    f.fraArcType.SetCaption("[Arc Type]");
    f.fraArcType.SetVisible(false);
    f.optArcType(kFullArc).Move(120, 300, 1335, 300);
    f.optArcType(kFullArc).SetCaption("[Full]");
    f.optArcType(kPartialArc).Move(120, 630, 1335, 300);
    f.optArcType(kPartialArc).SetCaption("[Partial]");
    f.optArcType.ForEach(
        [this](ui::OptionButton& option) { option.Click.Connect([this, &option] { ArcTypeClick(option.Index()); }); });

    // Side by side, so that the frame leaves the diagram's side view free below it.
    f.fraClearDir.Move(2200, 650, 1215, 435);
    f.fraClearDir.SetCaption("");
    f.fraClearDir.SetVisible(false);
    // These captions are replaced in LayoutEntryFields by the agent's clear-direction axis. Index
    // 0 is always the plus side and index 1 the minus side, which ClearDirClick relies on.
    f.optClearDir(0).Move(75, 90, 525, 285);
    f.optClearDir(0).SetCaption("+ Z");
    f.optClearDir(1).Move(630, 90, 525, 285);
    f.optClearDir(1).SetCaption("- Z");
    f.optClearDir.ForEach(
        [this](ui::OptionButton& option) { option.Click.Connect([this, &option] { ClearDirClick(option.Index()); }); });
}

// Replaces the bracketed design-time captions with string-resource texts and refills the scan
// option list in the same language.
void DataEntryPage::Localise() {
    FormMeasure& f = m_form;
    f.lblHeading(wizardPage::kDataEntry).SetCaption(modStringRes::GetText(113069));
    f.fraArcType.SetCaption(modStringRes::GetText(113070));
    f.optArcType(kFullArc).SetCaption(modStringRes::GetText(113071));
    f.optArcType(kPartialArc).SetCaption(modStringRes::GetText(113072));
    f.lblDENeeded.SetCaption(modStringRes::GetText(textId::kPointsNeeded));
    f.lblAltitude.SetCaption(modStringRes::GetText(113096));
    f.lblScanOpt.SetCaption(modStringRes::GetText(124001));
    m_scanOption.Fill();
}

// ---------------------------------------------------------------- page frame

ui::Control* DataEntryPage::Prepare() {
    FormMeasure& f = m_form;
    // The width is saved before any layout can widen the diagram, so that Leave can put it back.
    m_diagramWidth = f.picDEG.Width();
    // The number formats are copied before the layout because ShowFieldValue formats each value
    // with LinearFormat and AngularFormat.
    f.CopyNumberFormats();
    LayoutEntryFields();
    const int16_t scanMode = f.Agent().ScanMode();
    // A scan mode outside the list's range, such as -1, leaves the list's current selection as it
    // is.
    if (scanMode >= 0 && scanMode < f.cboScanOpt.ListCount()) f.cboScanOpt.SetListIndex(scanMode);
    if (f.Agent().StreamlinedMode()) {
        f.cmdReport.SetVisible(true);
        f.cmdReport.SetEnabled(true);
    }
    // Focus goes to the first position field, or nowhere when the feature has no position fields.
    return m_positions > 0 ? &f.txtPosition(1) : nullptr;
}

bool DataEntryPage::Refresh() {
    ShowFieldValues();
    return DataComplete();
}

void DataEntryPage::Leave() {
    FormMeasure& f = m_form;
    // A width of 0 means Prepare never ran, so there is no width to restore.
    if (m_diagramWidth > 0) f.picDEG.SetWidth(m_diagramWidth);
    f.cmdReport.SetEnabled(false);
    f.cmdReport.SetVisible(false);
    HideFields();
    // Captions are unloaded from the top down to 1, which keeps the template. Entry fields are
    // only hidden, and later layouts reuse them.
    for (int16_t i = f.txtOtherLbl.UBound(); i >= 1; --i) f.txtOtherLbl.Unload(i);
    m_captions = 0;
}

bool DataEntryPage::DataComplete() {
    FormMeasure& f = m_form;
    // The data count as complete only when the points needed reach the agent's default and the
    // calculation object's own CheckData passes as well.
    return f.FeatureCopy().pointsNeeded >= f.Agent().DefaultPoints() && f.FmcOrRaise().CheckData();
}

// ---------------------------------------------------------------- layout

void DataEntryPage::LayoutEntryFields(std::optional<bool> fullArcChoice) {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    // Held until the function returns, so the option clicks, field changes and diagram paints
    // caused by the layout are all ignored.
    LayoutInProgress layout(f);
    const int16_t type = f.GraphicType();

    HideFields();
    // The counters are reset here and raised again by PlaceField to the highest index placed,
    // which ShowFieldValues then uses as its loop bound.
    m_positions = m_vectors = m_others = 0;
    f.fraClearDir.SetVisible(false);
    f.fraArcType.SetVisible(false);

    const bool morePoints = agent.AllowMorePoints();
    f.lblDENeeded.SetVisible(morePoints);
    f.txtNeeded.SetVisible(morePoints);
    f.lblScanOpt.SetVisible(true);
    f.lblScanOpt.SetEnabled(true);
    f.cboScanOpt.SetVisible(true);
    f.cboScanOpt.SetEnabled(true);
    // A slice distance belongs to features with depth.
    const bool slices = !agent.Feature2D();
    for (ui::Control* control :
         std::initializer_list<ui::Control*>{&f.lblDistSlice, &f.lblTargetUnits(1), &f.txtDistSlice})
        control->SetEnabled(slices);

    FeatureData& copy = f.FeatureCopy();
    // Reread from the calculation object, so the layout and the arc choice follow its current
    // state rather than an older copy.
    modWizardRules::ReadFeatureData(copy, f.FmcOrRaise(), agent.PointsNeeded(), true);
    // An explicit click wins over the choice derived from Offset2. Only a circle also records the
    // choice in the program.
    copy.fullArc = fullArcChoice.value_or(FullArcOf(copy.offset2));
    if (type == graphicType::kCircle) Program().fullArc = copy.fullArc;

    modDataEntryLayout::LayoutInputs inputs;
    inputs.labelWidth = f.txtPositionLbl(0).Width();
    inputs.boxWidth = f.txtPosition(0).Width();
    inputs.boxHeight = f.txtPosition(0).Height();
    // Two screen pixels in twips, which is the same drop PlaceField gives each label; at 15 twips
    // per pixel this is 30.
    inputs.labelDrop = 2.0f * static_cast<float>(ui::Screen::TwipsPerPixelY());
    inputs.fullArc = copy.fullArc;
    inputs.featurePlane = copy.activePlane;
    inputs.agentPlane = agent.ActivePlane();
    inputs.internal = agent.FeatureInternal();
    // LayoutFor decides which fields, frames and options appear and where they go; this page only
    // carries out its placements.
    const modDataEntryLayout::EntryLayout entries = modDataEntryLayout::LayoutFor(type, inputs);

    for (const FieldPlace& place : entries.fields) PlaceField(place);
    if (entries.arcType) {
        f.fraArcType.Move(entries.arcType->left, entries.arcType->top);
        f.fraArcType.SetVisible(true);
        // If selecting the option raises Click, ArcTypeClick returns straight away because the
        // layout flag is set.
        f.optArcType(copy.fullArc ? kFullArc : kPartialArc).SetValue(true);
    }
    if (entries.clearDirection) {
        f.fraClearDir.Move(entries.clearDirection->left, entries.clearDirection->top);
        const std::string axis = agent.ClearDirection();
        f.optClearDir(0).SetCaption("+ " + axis);
        f.optClearDir(1).SetCaption("- " + axis);
        // A calculation-object direction of -1 selects the minus option; any other value selects
        // the plus option.
        f.optClearDir(f.FmcOrRaise().ClearDirection() == -1 ? 1 : 0).SetValue(true);
        f.fraClearDir.SetVisible(true);
    }
    if (entries.scanOptionHidden) {
        f.lblScanOpt.SetVisible(false);
        f.cboScanOpt.SetVisible(false);
    }
    // Only some graphic types get a widened width; Leave restores the saved width when the page is
    // left.
    if (const auto width = modDataEntryGraphic::WidenedWidth(type)) f.picDEG.SetWidth(*width);

    // Values are shown only after every field has its tag, because FieldText picks each value by
    // the box's tag. The two fixed boxes are then brought in front of the placed fields.
    ShowFieldValues();
    for (ui::TextBox* box : {&f.txtNeeded, &f.txtAltitude}) box->ZOrder(0);
}

void DataEntryPage::PlaceField(const FieldPlace& place) {
    FormMeasure& f = m_form;
    // The arrays default to position fields; other fields have no label array, so no label is
    // placed for them.
    const ui::ControlArray<ui::TextBox>* boxes = &f.txtPosition;
    const ui::ControlArray<ui::TextBox>* labels = &f.txtPositionLbl;
    int16_t* inUse = &m_positions;
    if (place.array == FieldArray::kVector) {
        boxes = &f.txtVector;
        labels = &f.txtVectorLbl;
        inUse = &m_vectors;
    } else if (place.array == FieldArray::kOther) {
        boxes = &f.txtOther;
        labels = nullptr;
        inUse = &m_others;
    }
    // A field is loaded the first time any layout needs its index, and is reused by every layout
    // after that.
    if (!boxes->Exists(place.index)) boxes->Load(place.index);
    ui::TextBox& box = (*boxes)(place.index);
    box.SetTag(place.tag);
    box.Move(place.left, place.top);
    if (place.width) box.SetWidth(*place.width);
    SetEditable(box, !place.readOnly);
    box.SetVisible(true);
    box.ZOrder(0);
    if (labels) {
        if (!labels->Exists(place.index)) labels->Load(place.index);
        ui::TextBox& label = (*labels)(place.index);
        label.SetText(place.label);
        // The label's right edge meets the field's left edge, and the label sits two pixels lower,
        // matching labelDrop.
        label.Move(place.left - label.Width(), place.top + 2.0f * static_cast<float>(ui::Screen::TwipsPerPixelY()));
        label.SetVisible(true);
        label.ZOrder(0);
    }
    // A text id of 0 means the field has no caption.
    if (place.caption != 0) PlaceCaption(place.index, place.caption);
    *inUse = std::max(*inUse, place.index);
}

// A caption goes under the other-field of the same index, with its width taken from the text's
// width in the diagram's drawing. For example, text 900 wide gives a caption 1020 wide.
void DataEntryPage::PlaceCaption(int16_t index, int32_t text) {
    FormMeasure& f = m_form;
    if (!f.txtOtherLbl.Exists(index)) f.txtOtherLbl.Load(index);
    ui::TextBox& caption = f.txtOtherLbl(index);
    const ui::TextBox& field = f.txtOther(index);
    const std::string words = modStringRes::GetText(text);
    caption.SetText(words);
    caption.Move(field.Left(), field.Top() + field.Height() + kCaptionGap,
                 f.picDEG.Drawing().TextWidth(words) + kCaptionMargin, caption.Height());
    caption.SetVisible(true);
    caption.ZOrder(0);
    // Leave unloads captions up to this index.
    m_captions = std::max(m_captions, index);
}

void DataEntryPage::HideFields() {
    FormMeasure& f = m_form;
    for (const auto* array :
         {&f.txtPosition, &f.txtPositionLbl, &f.txtVector, &f.txtVectorLbl, &f.txtOther, &f.txtOtherLbl})
        for (ui::TextBox* box : array->Elements())
            if (box->Index() > 0) box->SetVisible(false);
}

// ---------------------------------------------------------------- values

void DataEntryPage::ShowFieldValues() {
    FormMeasure& f = m_form;
    for (int16_t i = 1; i <= m_positions; ++i) ShowFieldValue(f.txtPosition(i));
    for (int16_t i = 1; i <= m_vectors; ++i) ShowFieldValue(f.txtVector(i));
    for (int16_t i = 1; i <= m_others; ++i) ShowFieldValue(f.txtOther(i));
    ShowFieldValue(f.txtNeeded);
    ShowFieldValue(f.txtAltitude);
}

void DataEntryPage::ShowFieldValue(ui::TextBox& box) {
    FormMeasure& f = m_form;
    // Each field reads the calculation object afresh: showing the one before may have written to it.
    FeatureData& copy = f.FeatureCopy();
    modWizardRules::ReadFeatureData(copy, f.FmcOrRaise(), f.Agent().PointsNeeded(), true);
    // FieldText returns nothing for a tag it does not handle, and the box's text is then left as
    // it was.
    const auto text = modDataEntryLayout::FieldText(box.Tag(), copy, f.FmcOrRaise().GetDMSConeAngle(),
                                                    {f.LinearFormat(), f.AngularFormat()});
    if (text) box.SetText(*text);
}

void DataEntryPage::ApplyFieldValue(ui::TextBox& box) {
    FormMeasure& f = m_form;
    if (!f.HasAgent() || f.LayoutInProgress()) return;
    // Text that does not parse changes neither the calculation object nor the Next button.
    const ParsedNumber number = ParseNumber(box.Text());
    if (!number.Ok()) return;
    ApplyValue(box.Tag(), number.value);
}

void DataEntryPage::ApplyValue(const std::string& tag, double value) {
    FormMeasure& f = m_form;
    FeatureCalculation& fmc = f.FmcOrRaise();
    FeatureData& copy = f.FeatureCopy();
    const double unit = fmc.InchMode() ? kMillimetresPerInch : 1.0;
    // Named fields are matched case-insensitively through the uppercased tag, while ParseTripleTag
    // is given the tag as written.
    const std::string upper = AsciiCase::Upper(tag);

    // A triple tag changes one component in the copy, and the whole triple is then written to the
    // calculation object so the other two components stay as they were.
    if (const auto triple = modDataEntryLayout::ParseTripleTag(tag)) {
        FeatureVector& v = modDataEntryLayout::TripleOf(copy, triple->triple);
        (triple->component == 0 ? v.x : triple->component == 1 ? v.y : v.z) = value;
        using T = modDataEntryLayout::TripleTag::Triple;
        switch (triple->triple) {
            case T::kFirst: fmc.SetFirstPosition(v.x, v.y, v.z); break;
            case T::kSecond: fmc.SetSecondPosition(v.x, v.y, v.z); break;
            case T::kThird: fmc.SetThirdPosition(v.x, v.y, v.z); break;
            case T::kDirection: fmc.SetDirectionVector(v.x, v.y, v.z); break;
            case T::kNormal: fmc.SetSurfaceNormal(v.x, v.y, v.z); break;
        }
    } else if (upper == "DIAMETER") {
        copy.diameter = value;
        fmc.SetDiameter(value);
    } else if (upper == "DIAMETER2") {
        copy.diameter2 = value;
        fmc.SetDiameter2(value);
    } else if (upper == "AXISLENGTH") {
        copy.axisLength = value;
        fmc.SetAxisLength(value);
    } else if (upper == "ARCLENGTH") {
        copy.arcLength = value;
        fmc.SetArcLength(value);
    } else if (upper == "OFFSETLINEAR" || upper == "OFFSETANGULAR" || upper == "OFFSET") {
        copy.offset = value;
        fmc.SetOffset(value);
    } else if (upper == "OFFSET2LINEAR" || upper == "OFFSET2") {
        copy.offset2 = value;
        fmc.SetOffset2(value);
    } else if (upper == "OFFSET2ANGULAR" || upper == "OFFSET2ARCLENGTH") {
        copy.offset2 = value;
        // Both angular Offset2 tags also set the arc length to the same value.
        copy.arcLength = value;
        fmc.SetOffset2(value);
        fmc.SetArcLength(value);
    } else if (upper == "POINTSNEEDED") {
        // Rounded to the nearest count, so 12.6 gives 13; a negative value returns before anything
        // changes.
        const double points = std::nearbyint(value);
        // Only pasting brings a number beyond a count's range; it is not a count.
        if (points < 0 || points > 2147483647.0) return;
        copy.pointsNeeded = static_cast<int32_t>(points);
        f.Agent().SetPointsNeeded(copy.pointsNeeded);
    } else if (upper == "ALTITUDE") {
        copy.altitude = value;
        fmc.SetAltitude(value * unit);
    } else if (upper == "SCANSPEED") {
        copy.trackSpeed = value;
        fmc.SetTrackSpeed(value * unit);
    } else if (upper == "SECSCANSPEED") {
        copy.trackSpeed2 = value;
        fmc.SetTrackSpeed2(value * unit);
    } else if (upper == "DISTTOUCH") {
        copy.distTouch = value;
        fmc.SetDistTouch(value);
    } else if (upper == "DISTSLICE") {
        copy.distSlice = value;
        fmc.SetDistSlice(value);
    }

    // Next is enabled only when the data are complete and, in any scan mode other than 0, the scan
    // values read back from the calculation object are valid too.
    bool next = DataComplete();
    if (next && f.Agent().ScanMode() != 0) {
        FeatureData scan;
        modWizardRules::ReadFeatureData(scan, fmc, copy.pointsNeeded, true);
        next = modWizardRules::ScanValuesValid(f.GraphicType(), scan, f.Agent().AnalogMode());
    }
    f.cmdNext.SetEnabled(next);
}

// ---------------------------------------------------------------- frames and diagram

void DataEntryPage::ArcTypeClick(int16_t index) {
    FormMeasure& f = m_form;
    if (!f.HasAgent() || f.LayoutInProgress()) return;
    const bool full = index == kFullArc;
    FeatureData& copy = f.FeatureCopy();
    copy.fullArc = full;
    Program().fullArc = full;
    // A full arc gets an arc length of 360, and a partial arc takes its length from Offset2; for
    // example, an Offset2 of 90 gives 90.
    ApplyValue("ArcLength", full ? 360.0 : copy.offset2);
    // The layout is rerun with the clicked choice, because deriving it from Offset2 could give the
    // other answer. The diagram is then repainted, since paints during the layout were skipped.
    LayoutEntryFields(full);
    f.picDEG.Refresh();
}

void DataEntryPage::ClearDirClick(int16_t index) {
    FormMeasure& f = m_form;
    if (!f.HasAgent() || f.LayoutInProgress()) return;
    // Index 0, the plus option, stores 1; index 1 stores -1.
    f.FmcOrRaise().SetClearDirection(index == 0 ? 1 : -1);
}

void DataEntryPage::PaintDiagram() {
    FormMeasure& f = m_form;
    if (!f.HasAgent() || f.LayoutInProgress()) return;
    const auto side =
        f.Agent().FeatureInternal() ? modDataEntryGraphic::Side::kInternal : modDataEntryGraphic::Side::kExternal;
    const auto arc = f.FeatureCopy().fullArc ? modDataEntryGraphic::Arc::kFull : modDataEntryGraphic::Arc::kPartial;
    modDataEntryGraphic::DrawDiagram(f.picDEG, f.GraphicType(), side, arc);
}

}  // namespace quillmet
