// ScanOptionList: the scan option list and the hidden scan check box of the data-entry page.
#include "wizard/ScanOptionList.h"

#include "agent/Measure.h"
#include "graphics/GraphicType.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"

namespace quillmet {
namespace {

constexpr int16_t kTouchScan = 1;
constexpr int16_t kAnalogScan = 2;
constexpr double kMillimetresPerInch = 25.4;

// An analog probe follows lines, planes, circles, ellipses, cylinders, spheres, cones and circular
// planes; the other kinds are touched or touch-scanned only.
bool AnalogScanOffered(int16_t type) {
    return (type >= graphicType::kLine && type <= graphicType::kCone) || type == graphicType::kCircularPlane;
}

}  // namespace

void ScanOptionList::Design() {
    FormMeasure& f = m_form;
    f.lblScanOpt.Move(4545, 5055, 1680, 285);
    f.lblScanOpt.SetAlignment(1);
    f.lblScanOpt.SetCaption("[Scan Option]");
    f.lblScanOpt.SetVisible(false);
    f.cboScanOpt.Move(6345, 5010, 1290, 315);
    f.cboScanOpt.SetStyle(ui::ComboStyle::kDropDownList);
    for (const char* item : {"[None]", "[Touch]", "[Analog]"}) f.cboScanOpt.AddItem(item);
    f.cboScanOpt.SetVisible(false);
    // Under the scan list, where nobody sees it; the engine clears it when the wizard starts.
    f.chkScanOpt.Move(6345, 5010, 1290, 315);
    f.chkScanOpt.SetVisible(false);

    f.cboScanOpt.Click.Connect([this] { ListClick(); });
    f.chkScanOpt.Click.Connect([this] { CheckClick(); });
}

void ScanOptionList::Fill() {
    FormMeasure& f = m_form;
    f.cboScanOpt.Clear();
    f.cboScanOpt.AddItem(modStringRes::GetText(124115));
    f.cboScanOpt.AddItem(modStringRes::GetText(124116));
    if (AnalogScanOffered(f.GraphicType())) f.cboScanOpt.AddItem(modStringRes::GetText(124117));
    const int16_t mode = f.Agent().ScanMode();
    if (mode >= 0 && mode < f.cboScanOpt.ListCount()) f.cboScanOpt.SetListIndex(mode);
}

void ScanOptionList::ListClick() {
    FormMeasure& f = m_form;
    const int16_t index = f.cboScanOpt.ListIndex();
    if (!f.HasAgent() || index < 0) return;
    Measure& agent = f.Agent();
    FeatureCalculation& fmc = f.FmcOrRaise();
    agent.SetScanMode(index);
    if (index != kAnalogScan) {
        fmc.SetScanMode(index == kTouchScan);
        fmc.SetAnalogMode(false);
        return;
    }
    fmc.SetScanMode(true);
    fmc.SetAnalogMode(true);
    // The machine's own scan speeds are the starting point; the scan page shows them.
    agent.InternalSendCommand("KS");
    if (!f.HasAgent() || agent.Terminated()) return;
    const auto mlb = agent.MLB();
    const double unit = mlb->Inches() ? kMillimetresPerInch : 1.0;
    fmc.SetTrackSpeed(mlb->S7() * unit);
    fmc.SetTrackSpeed2(mlb->s8() * unit);
}

void ScanOptionList::CheckClick() {
    FormMeasure& f = m_form;
    if (!f.HasAgent()) return;
    const bool ticked = f.chkScanOpt.Value() == 1;
    if (!ticked) {
        f.txtNeeded.SetEnabled(true);
        f.txtNeeded.SetBackColor(ui::SystemColor::kWindowBackground);
        f.lblDENeeded.SetEnabled(true);
    } else if (f.ScanFeature3D()) {
        // A scanned surface takes as many points as its slices give: the count is not the operator's.
        f.txtNeeded.SetEnabled(false);
        f.txtNeeded.SetBackColor(ui::SystemColor::kButtonFace);
        f.lblDENeeded.SetEnabled(false);
    }
    f.FmcOrRaise().SetScanMode(ticked);
}

}  // namespace quillmet
