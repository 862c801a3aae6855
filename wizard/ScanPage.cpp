// ScanPage: the scan parameters page: its frames and fields, what the kind of scan and of feature
// enable, the target method and filter choices, and the values shown from the calculation object.
#include "wizard/ScanPage.h"

#include <cmath>
#include <initializer_list>

#include "agent/Measure.h"
#include "graphics/GraphicType.h"
#include "platform/AutoReset.h"
#include "platform/locale/NumberFormat.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modDataEntryLayout.h"
#include "wizard/modWizardFields.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

// These are the cutoff lengths offered. An inch machine starts at index 0 (0.025) and a metric one
// at index 3 (0.8).
constexpr double kCutoffLengths[] = {0.025, 0.08, 0.25, 0.8, 2.5, 8};
constexpr int16_t kInchCutoff = 0;
constexpr int16_t kMetricCutoff = 3;

// These are the filter option indices. List i belongs to option i + 1, so No filter has no list.
constexpr int16_t kNoFilter = 0;
constexpr int16_t kAveraging = 1;
constexpr int16_t kUndulations = 2;
constexpr int16_t kCutoff = 3;

constexpr float kFieldHeight = 285;
constexpr float kListHeight = 315;
constexpr float kLabelLeft = 120;
constexpr float kLabelWidth = 1500;
constexpr float kFieldLeft = 1740;
constexpr float kFieldWidth = 1290;
constexpr float kUnitLeft = 3105;
constexpr float kUnitWidth = 690;
constexpr float kFirstRow = 360;
constexpr float kRowStep = 390;

void Enable(ui::Control& control, bool enabled) { control.SetEnabled(enabled); }

// An input that takes text: the window background colour while enabled, the button face otherwise.
void EnableInput(ui::Control& input, bool enabled) {
    // Enabling and colouring are done together, so an input's look always matches its state.
    input.SetEnabled(enabled);
    input.SetBackColor(enabled ? ui::SystemColor::kWindowBackground : ui::SystemColor::kButtonFace);
}

// A label, an entry field and its unit label on one row of a frame.
void DesignFieldRow(ui::Label& label, const char* caption, ui::TextBox& field, const char* tag, ui::Label& unit,
                    float top) {
    // The label and the unit label are lowered by 45 so their text lines up with the field.
    label.Move(kLabelLeft, top + 45, kLabelWidth, kFieldHeight);
    label.SetAlignment(1);
    label.SetCaption(caption);
    field.Move(kFieldLeft, top, kFieldWidth, kFieldHeight);
    field.SetTag(tag);
    unit.Move(kUnitLeft, top + 45, kUnitWidth, kFieldHeight);
}

}  // namespace

// ---------------------------------------------------------------- design

void ScanPage::Design() {
    // The heading is designed first, then the frames top to bottom.
    DesignHeading(wizardPage::kScan, "[Enter distance between targets, and select scan target method.]");
    DesignDistances();
    DesignTargetMethods();
    DesignSpeeds();
    DesignFilters();
    DesignSoftProbe();
}

void ScanPage::DesignDistances() {
    FormMeasure& f = m_form;
    f.fraScanDistances.Move(240, 840, 3900, 1215);
    f.fraScanDistances.SetCaption("[Distance Between Targets]");
    DesignFieldRow(f.lblDistTouch, "[Touch Points:]", f.txtDistTouch, "DistTouch", f.lblTargetUnits(0), kFirstRow);
    f.lblTargetUnits(0).SetCaption("[mm]");
    DesignFieldRow(f.lblDistSlice, "[Scan Slices:]", f.txtDistSlice, "DistSlice", f.lblTargetUnits(1),
                   kFirstRow + kRowStep);
    // Slices are counted: the second distance has no unit.
    f.lblTargetUnits(1).SetCaption("");

    using modWizardFields::KeyRule;
    // An empty distance is 0 before the page is refreshed, so these come before the field's own.
    f.txtDistTouch.LostFocus.Connect([this] { DistanceLostFocus(m_form.txtDistTouch); });
    f.txtDistSlice.LostFocus.Connect([this] { DistanceLostFocus(m_form.txtDistSlice); });
    modWizardFields::ConnectNumberField(f, f.txtDistTouch, KeyRule{true, true},
                                        [this] { return m_form.lblDistTouch.Caption(); });
    modWizardFields::ConnectNumberField(f, f.txtDistSlice, KeyRule{false, false},
                                        [this] { return m_form.lblDistSlice.Caption(); });
    // The change writes the field to the calculation object only while ShowValues is not filling
    // it.
    for (ui::TextBox* box : {&f.txtDistTouch, &f.txtDistSlice})
        box->Change.Connect([this, box] {
            if (!m_showingValues) m_form.ApplyFieldValue(*box);
        });
}

void ScanPage::DesignTargetMethods() {
    FormMeasure& f = m_form;
    f.fraScanTargetMethod.Move(4320, 840, 3645, 2115);
    f.fraScanTargetMethod.SetCaption("[Target Methods]");
    struct Method {
        ui::OptionButton& option;
        const char* placeholder;
        const char* code;
    };
    // clang-format off
    const Method methods[] = {
        {f.optPartAxisX, "[Part Axis (X)]", "PX"}, {f.optPartAxisY, "[Part Axis (Y)]", "PY"},
        {f.optPartAxisZ, "[Part Axis (Z)]", "PZ"}, {f.optPartAxisA, "[Part Axis (A)]", "PA"},
        {f.optPartSurface, "[Part Surface]", "PS"},
    };
    // clang-format on
    float top = 330;
    for (const Method& method : methods) {
        method.option.Move(240, top, 3240, 300);
        method.option.SetCaption(method.placeholder);
        // The click captures the option by reference and the method code, which is a string
        // literal.
        method.option.Click.Connect(
            [this, &option = method.option, code = method.code] { TargetMethodClick(option, code); });
        // The five methods sit 345 apart: 330, 675, 1020, 1365 and 1710.
        top += 345;
    }
}

void ScanPage::DesignSpeeds() {
    FormMeasure& f = m_form;
    f.fraScanSpeed.Move(240, 2235, 3900, 1215);
    f.fraScanSpeed.SetCaption("[Scan Speed]");
    DesignFieldRow(f.lblScanSpeed, "[Primary:]", f.txtScanSpeed, "ScanSpeed", f.lblScanUnits(0), kFirstRow);
    DesignFieldRow(f.lblSecScanSpeed, "[Secondary:]", f.txtSecScanSpeed, "SecScanSpeed", f.lblScanUnits(1),
                   kFirstRow + kRowStep);
    for (ui::Label* unit : f.lblScanUnits.Elements()) unit->SetCaption("[mm/sec]");
    for (ui::TextBox* box : {&f.txtScanSpeed, &f.txtSecScanSpeed}) {
        // Speeds get only the key filter, not ConnectNumberField with a caption as the distances
        // do.
        modWizardFields::ConnectNumberKeys(f, *box, modWizardFields::KeyRule{false, true});
        box->Change.Connect([this, box] {
            if (!m_showingValues) m_form.ApplyFieldValue(*box);
        });
    }
}

void ScanPage::DesignFilters() {
    FormMeasure& f = m_form;
    f.fraFilters.Move(4320, 3135, 3645, 1830);
    f.fraFilters.SetCaption("[Filters]");
    const char* placeholders[] = {"[None]", "[Averaging]", "[Undulations/Rev]", "[Cutoff]"};
    for (int16_t i = 0; i <= kCutoff; ++i) {
        auto& option = f.optFilters(i);
        // The four filter options have their tops at 330, 690, 1050 and 1410.
        option.Move(240, 330 + 360 * static_cast<float>(i), 1860, 300);
        option.SetCaption(placeholders[i]);
        option.Click.Connect([this, i] { FilterClick(i); });
    }
    // Each list beside the option it belongs to.
    for (int16_t i = 0; i < 3; ++i) {
        auto& list = f.cboFilters(i);
        // Each list is aligned 15 above its option, the option at index i + 1.
        list.Move(2160, f.optFilters(static_cast<int16_t>(i + 1)).Top() - 15, 1290, kListHeight);
        list.SetStyle(ui::ComboStyle::kDropDownList);
        list.Click.Connect([this, i] { FilterListClick(i); });
    }
    // The averaging items run from 0 to 7, so a list index equals the averaging value it shows.
    for (int averaging = 0; averaging <= 7; ++averaging) f.cboFilters(0).AddItem(std::to_string(averaging));
    for (const char* undulations : {"15", "50"}) f.cboFilters(1).AddItem(undulations);
    f.cboFilters(1).SetListIndex(0);
    // At design Averaging is selected and the undulations list shows 15.
    f.optFilters(kAveraging).SetValue(true);
}

void ScanPage::DesignSoftProbe() {
    FormMeasure& f = m_form;
    f.chkAdvSettings.Move(240, 3600, 3900, 300);
    f.chkAdvSettings.SetCaption("[Advanced Settings]");
    f.chkAdvSettings.SetVisible(false);
    f.fraSoftProbe.Move(240, 4020, 3900, 1830);
    f.fraSoftProbe.SetCaption("[Soft Probe]");
    f.fraSoftProbe.SetVisible(false);
    // The four soft-probe labels use the same rows as the field rows, 390 apart.
    for (int16_t i = 0; i < 4; ++i)
        f.lblSoftProbe(i).Move(kLabelLeft, kFirstRow + kRowStep * static_cast<float>(i), kLabelWidth, kFieldHeight);
}

void ScanPage::FillCutoffList() {
    auto& list = m_form.cboFilters(2);
    list.Clear();
    for (double length : kCutoffLengths) list.AddItem(FormatGeneral(length));
    const auto mlb = m_form.Agent().MLB();
    // If there is no MLB, the cutoff list starts at the metric default.
    list.SetListIndex(mlb && mlb->Inches() ? kInchCutoff : kMetricCutoff);
}

// ---------------------------------------------------------------- texts

void ScanPage::SetHeading() {
    // The heading text depends on whether the agent is in analog mode.
    m_form.lblHeading(wizardPage::kScan)
        .SetCaption(modStringRes::GetText(m_form.Agent().AnalogMode() ? 124109 : 124029));
}

void ScanPage::Localise() {
    FormMeasure& f = m_form;
    SetHeading();
    // clang-format off
    const std::pair<ui::Frame*, int32_t> frames[] = {
        {&f.fraScanDistances, 124002}, {&f.fraScanTargetMethod, 124005}, {&f.fraScanSpeed, 124247},
        {&f.fraFilters, 124248},       {&f.fraSoftProbe, 124110},
    };
    // clang-format on
    // clang-format off
    const std::pair<ui::Label*, int32_t> labels[] = {
        {&f.lblDistTouch, 124003},    {&f.lblDistSlice, 124004},    {&f.lblScanSpeed, 124268},
        {&f.lblSecScanSpeed, 124269}, {&f.lblSoftProbe(0), 124111}, {&f.lblSoftProbe(1), 124112},
        {&f.lblSoftProbe(2), 124113}, {&f.lblSoftProbe(3), 124114},
    };
    // clang-format on
    // clang-format off
    const std::pair<ui::OptionButton*, int32_t> options[] = {
        {&f.optPartAxisX, 124006},  {&f.optPartAxisY, 124007},  {&f.optPartAxisZ, 124008},  {&f.optPartAxisA, 124009},
        {&f.optPartSurface, 124010}, {&f.optFilters(0), 124249}, {&f.optFilters(1), 124250}, {&f.optFilters(2), 124251},
        {&f.optFilters(3), 124270},
    };
    // clang-format on
    for (const auto& [frame, text] : frames) frame->SetCaption(modStringRes::GetText(text));
    for (const auto& [label, text] : labels) label->SetCaption(modStringRes::GetText(text));
    for (const auto& [option, text] : options) option->SetCaption(modStringRes::GetText(text));
    f.chkAdvSettings.SetCaption(modStringRes::GetText(124252));
    // Both speed unit labels follow the calculation object's inch mode.
    const int32_t speedUnits = f.FmcOrRaise().InchMode() ? 124184 : 124185;
    for (ui::Label* unit : f.lblScanUnits.Elements()) unit->SetCaption(modStringRes::GetText(speedUnits));
}

// ---------------------------------------------------------------- page frame

ui::Control* ScanPage::Prepare() {
    FormMeasure& f = m_form;
    SetHeading();
    // The soft-probe frame is hidden on every Prepare; the distances and target methods are always
    // shown.
    f.fraSoftProbe.SetEnabled(false);
    f.fraSoftProbe.SetVisible(false);
    for (ui::Frame* frame : {&f.fraScanDistances, &f.fraScanTargetMethod}) {
        frame->SetEnabled(true);
        frame->SetVisible(true);
    }
    // The machine filter is read at most once for this page, and only in analog mode. The flag is
    // set only after a read that succeeds.
    if (f.Agent().AnalogMode() && !m_machineFilterRead) ReadMachineFilter();
    EnableAnalogControls();
    SetTargetUnits();
    SelectTargetMethod();
    // The touch distance field takes the focus.
    return &f.txtDistTouch;
}

bool ScanPage::Refresh() {
    FormMeasure& f = m_form;
    ShowValues();
    FeatureData& copy = f.FeatureCopy();
    // The feature data are read into the copy, and Refresh returns whether they are valid scan
    // values for this graphic type and analog mode.
    modWizardRules::ReadFeatureData(copy, f.FmcOrRaise(), f.Agent().PointsNeeded(), true);
    return modWizardRules::ScanValuesValid(f.GraphicType(), copy, f.Agent().AnalogMode());
}

void ScanPage::ReadMachineFilter() {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    agent.InternalSendCommand("FS");
    // The agent can be detached or terminated during the command, so both are checked before the
    // reply is read.
    if (!f.HasAgent() || agent.Terminated()) return;
    m_machineFilterRead = true;
    const double average = agent.MLB()->S7();
    // The bound keeps the cast to int16_t in range.
    if (std::abs(average) > 32767) return;  // not a 16-bit number: the machine has no filter to offer
    // A reply of 3.4 rounds to 3, which selects item "3" of the averaging list.
    const auto filter = static_cast<int16_t>(std::lround(average));
    f.FmcOrRaise().SetFilterSimpleAvg(filter);
    if (filter >= 0 && filter < f.cboFilters(0).ListCount()) f.cboFilters(0).SetListIndex(filter);
    // The cutoff list is set again from the calculation object's value.
    ShowListValue(2, f.FmcOrRaise().FilterRwc());
}

// ---------------------------------------------------------------- enabling

void ScanPage::EnableAnalogControls() {
    FormMeasure& f = m_form;
    const bool analog = f.Agent().AnalogMode();
    for (ui::Control* control :
         std::initializer_list<ui::Control*>{&f.fraFilters, &f.fraScanSpeed, &f.lblScanSpeed, &f.lblSecScanSpeed,
                                             &f.lblScanUnits(0), &f.lblScanUnits(1)})
        Enable(*control, analog);
    EnableInput(f.txtScanSpeed, analog);
    EnableInput(f.txtSecScanSpeed, analog);
    // Outside analog mode every filter list and option is disabled, and the selection is left as
    // it is.
    if (!analog) {
        for (ui::ComboBox* list : f.cboFilters.Elements()) EnableInput(*list, false);
        for (ui::OptionButton* option : f.optFilters.Elements()) option->SetEnabled(false);
        return;
    }
    const int16_t type = f.GraphicType();
    f.optFilters(kNoFilter).SetEnabled(true);
    f.optFilters(kAveraging).SetEnabled(true);
    // Undulations per revolution need a round profile; a cutoff length needs a straight one.
    f.optFilters(kUndulations)
        .SetEnabled(type == graphicType::kCircle || type == graphicType::kCylinder || type == graphicType::kSphere ||
                    type == graphicType::kCone);
    // A cutoff is offered only for lines.
    f.optFilters(kCutoff).SetEnabled(type == graphicType::kLine);
    EnableFilterLists();
}

void ScanPage::EnableFilterLists() {
    FormMeasure& f = m_form;
    int16_t chosen = -1;
    for (ui::OptionButton* option : f.optFilters.Elements())
        if (option->Value()) chosen = option->Index();
    if (chosen < 0) return;
    // Only the selected option's list is enabled. With Averaging (1) list 0 is enabled; with No
    // filter none is, because no list has index -1. If no option is selected, the lists keep their
    // state.
    for (ui::ComboBox* list : f.cboFilters.Elements()) EnableInput(*list, list->Index() == chosen - 1);
}

void ScanPage::SetTargetUnits() {
    FormMeasure& f = m_form;
    const std::string method = f.FmcOrRaise().ScanIncType();
    // Text stays 0 for an unknown method, and then the unit label keeps its caption.
    int32_t text = 0;
    if (method == "PA")
        text = 124036;
    else if (method == "PX" || method == "PY" || method == "PZ" || method == "PS")
        text = f.FmcOrRaise().InchMode() ? 124034 : 124035;
    if (text != 0) f.lblTargetUnits(0).SetCaption(modStringRes::GetText(text));
}

void ScanPage::SelectTargetMethod() {
    FormMeasure& f = m_form;
    // Targets are spaced along the part's surface or around its axis, never along a machine axis.
    for (ui::OptionButton* option : {&f.optPartAxisX, &f.optPartAxisY, &f.optPartAxisZ}) option->SetEnabled(false);
    const std::string method = f.FmcOrRaise().ScanIncType();
    const std::pair<const char*, ui::OptionButton*> options[] = {{"PX", &f.optPartAxisX},
                                                                 {"PY", &f.optPartAxisY},
                                                                 {"PZ", &f.optPartAxisZ},
                                                                 {"PA", &f.optPartAxisA},
                                                                 {"PS", &f.optPartSurface}};
    for (const auto& [code, option] : options)
        if (method == code) option->SetValue(true);
    // Part axis A is enabled for round features and disabled for a line, plane or sphere. Any
    // other type leaves its state as it is.
    switch (f.GraphicType()) {
        case graphicType::kLine:
        case graphicType::kPlane:
        case graphicType::kSphere: f.optPartAxisA.SetEnabled(false); break;
        case graphicType::kCircle:
        case graphicType::kEllipse:
        case graphicType::kCylinder:
        case graphicType::kCone:
        case graphicType::kCircularPlane: f.optPartAxisA.SetEnabled(true); break;
        default: break;
    }
}

// ---------------------------------------------------------------- values

void ScanPage::ShowValues() {
    FormMeasure& f = m_form;
    // What the page shows is what the calculation object holds: showing it rounded to the field's
    // format must not write the rounded value back (a speed would creep with every refresh).
    AutoReset<bool> showing(m_showingValues, true);
    FeatureData& copy = f.FeatureCopy();
    modWizardRules::ReadFeatureData(copy, f.FmcOrRaise(), f.Agent().PointsNeeded(), true);
    const modDataEntryLayout::DisplayFormats formats{f.LinearFormat(), f.AngularFormat()};
    std::vector<ui::TextBox*> fields{&f.txtDistTouch, &f.txtScanSpeed, &f.txtSecScanSpeed};
    // The slice distance is filled only for features that are not two-dimensional.
    if (!f.Agent().Feature2D()) fields.push_back(&f.txtDistSlice);
    for (ui::TextBox* field : fields)
        if (const auto text = modDataEntryLayout::FieldText(field->Tag(), copy, {}, formats)) field->SetText(*text);
    ShowListValue(0, f.FmcOrRaise().FilterSimpleAvg());
    ShowListValue(1, f.FmcOrRaise().FilterUnd());
    ShowListValue(2, f.FmcOrRaise().FilterRwc());
}

void ScanPage::ShowListValue(int16_t index, double value) {
    // A value that is none of the list's items leaves the list as it is.
    auto& list = m_form.cboFilters(index);
    for (int16_t i = 0; i < list.ListCount(); ++i) {
        const ParsedNumber item = ParseNumber(list.List(i));
        // The value must equal the parsed item exactly, because the comparison is ==.
        if (item.Ok() && item.value == value) {
            list.SetListIndex(i);
            return;
        }
    }
}

// ---------------------------------------------------------------- events

void ScanPage::DistanceLostFocus(ui::TextBox& box) {
    if (!m_form.HasAgent()) return;
    // The field's change hands "0" to the calculation object.
    if (box.Text().empty()) box.SetText("0");
}

void ScanPage::TargetMethodClick(ui::OptionButton& option, const char* code) {
    FormMeasure& f = m_form;
    if (!f.HasAgent()) return;
    // The code is stored only when the click leaves this option selected; the unit label is
    // updated either way.
    if (option.Value()) f.FmcOrRaise().SetScanIncType(code);
    SetTargetUnits();
}

void ScanPage::FilterClick(int16_t index) {
    FormMeasure& f = m_form;
    // Clicks that leave the option unselected change nothing.
    if (!f.HasAgent() || !f.optFilters(index).Value()) return;
    FeatureCalculation& fmc = f.FmcOrRaise();
    fmc.SetFilterModeUnd(index == kUndulations);
    // Undulations sets both modes, and Cutoff sets only Rwc. For example, Cutoff gives Und false
    // and Rwc true, and then list 2's length is written.
    fmc.SetFilterModeRwc(index == kUndulations || index == kCutoff);
    if (index == kNoFilter)
        fmc.SetFilterSimpleAvg(0);
    else
        // The scan filters with what the option's list shows, also when it was chosen before.
        FilterListClick(static_cast<int16_t>(index - 1));
    EnableFilterLists();
}

void ScanPage::FilterListClick(int16_t index) {
    FormMeasure& f = m_form;
    auto& list = f.cboFilters(index);
    if (!f.HasAgent() || list.ListIndex() < 0) return;
    const ParsedNumber item = ParseNumber(list.List(list.ListIndex()));
    if (!item.Ok()) return;
    // The cutoff length is stored as a real number; averaging and undulations are rounded to whole
    // numbers.
    if (index == 2) {
        f.FmcOrRaise().SetFilterRwc(item.value);
        return;
    }
    const auto whole = static_cast<int16_t>(std::lround(item.value));
    if (index == 0)
        f.FmcOrRaise().SetFilterSimpleAvg(whole);
    else
        f.FmcOrRaise().SetFilterUnd(whole);
}

}  // namespace quillmet
