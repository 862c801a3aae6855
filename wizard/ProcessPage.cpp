// ProcessPage: the measuring process page.
#include "wizard/ProcessPage.h"

#include <optional>

#include "agent/Measure.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/locale/NumberFormat.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardFields.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

// A whole number in the range of a 32-bit integer, or nothing (only pasting can bring other text).
std::optional<int32_t> WholeNumber(const std::string& text) {
    // Empty text, any non-digit (including a sign) and more than 10 digits are all refused. The
    // length limit keeps stoll from overflowing: "4294967295" passes it and is then refused by the
    // bound below.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return std::nullopt;
    const long long value = std::stoll(text);
    // The bound is the largest 32-bit signed value, so "2147483648" gives nothing and "2147483647"
    // is returned.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

// Lays out the three processes with their explanations, the hidden soft-scan box, the
// points-needed and offset fields, and the hidden best-fit frame. It then connects the clicks and
// changes that write to the agent and the calculation object.
void ProcessPage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(wizardPage::kProcess, "[Select the measuring process for this feature.]");

    const char* processes[] = {"[&Normal]", "[&Teach]", "[&Skip]"};
    // clang-format off
    const char* explanations[] = {
        "[Choose this option if you want to measure points.]",
        "[Choose this option if you are going to teach the machine how to select points.]",
        "[Choose this option if you do not want to measure any points.]",
    };
    // clang-format on
    // Explanations have room for a second line: a touch screen's larger font needs it.
    for (int16_t i = 0; i < 3; ++i) {
        // Process i has its top at 780 + 735 × i, so Teach is at 1515 and Skip at 2250; each
        // explanation sits 285 below its option.
        const float top = kFirstProcessTop + kProcessStep * static_cast<float>(i);
        f.optProcess(i).Move(240, top, 1935, 300);
        f.optProcess(i).SetCaption(processes[i]);
        f.lblProcess(i).Move(570, top + 285, 7515, 480);
        f.lblProcess(i).SetWordWrap(true);
        f.lblProcess(i).SetCaption(explanations[i]);
    }
    // The box sits to the right of Teach on the same row. It stays hidden and disabled until
    // ProcessClick shows it.
    f.chkWithScan.Move(2295, kFirstProcessTop + kProcessStep, 3000, 300);
    f.chkWithScan.SetCaption("[with Soft Scan]");
    f.chkWithScan.SetVisible(false);
    f.chkWithScan.SetEnabled(false);

    f.lblProcessNeeded.Move(570, kNeededTop, 2385, 285);
    f.lblProcessNeeded.SetCaption("[Points Needed]");
    f.txtProcessNeeded.Move(3000, kNeededTop - 45, 1050, 315);
    f.txtProcessNeeded.SetTag("PointsNeeded");
    // Offset 1 takes the same place as Points Needed, so Prepare shows at most what the agent asks
    // for. All offset controls start hidden.
    f.lblOffset1.Move(570, kNeededTop, 2385, 285);
    f.lblOffset1.SetCaption("[Offset 1]");
    f.txtExtra(2).Move(3000, kNeededTop - 45, 1290, 315);
    f.lblOffset2.Move(570, kNeededTop + 420, 2385, 285);
    f.lblOffset2.SetCaption("[Offset 2]");
    f.txtExtra(3).Move(3000, kNeededTop + 375, 1290, 315);
    for (ui::Control* offset :
         std::initializer_list<ui::Control*>{&f.lblOffset1, &f.lblOffset2, &f.txtExtra(2), &f.txtExtra(3)})
        offset->SetVisible(false);

    f.fraBestFitMode.Move(240, 3600, 7845, 1170);
    f.fraBestFitMode.SetCaption("[Best Fit Method]");
    const char* fits[] = {"[Least Squares]", "[Min. Circumscribed]", "[Max. Inscribed]", "[Min. Radial Separation]"};
    for (int16_t i = 0; i < 4; ++i) {
        // The options form a two-by-two grid: even indices go in the left column at 240 and odd
        // ones at 4080; indices 0 and 1 are on the row at 330, and 2 and 3 on the row at 720.
        f.optBestFit(i).Move(i % 2 == 0 ? 240 : 4080, i < 2 ? 330 : 720, 3525, 300);
        f.optBestFit(i).SetCaption(fits[i]);
    }
    f.fraBestFitMode.SetVisible(false);
    f.fraBestFitMode.SetEnabled(false);

    f.lblDriveMove.Move(240, 5160, 7845, 495);
    f.lblDriveMove.SetWordWrap(true);
    f.lblDriveMove.SetForeColor(ui::QBColor(4));
    f.lblDriveMove.SetCaption(
        "[Note: The RCU is now active if you wish to record drive moves. Press the Drive button to record each move.]");

    f.optProcess.ForEach(
        [this](ui::OptionButton& option) { option.Click.Connect([this, &option] { ProcessClick(option.Index()); }); });
    f.chkWithScan.Click.Connect([this] { WithScanClick(); });
    f.optBestFit.ForEach([this](ui::OptionButton& option) {
        option.Click.Connect([this, &option] {
            if (!m_form.HasAgent()) return;
            Measure& agent = m_form.Agent();
            // Without SMP400 the calculation object gets -1. Prepare reads -1 as no method chosen
            // and then asks the machine.
            m_form.FmcOrRaise().SetBestfitMode(agent.SMP400Available() ? option.Index() : int16_t{-1});
        });
    });

    modWizardFields::ConnectNumberField(f, f.txtProcessNeeded, modWizardFields::KeyRule{false, false}, {});
    f.txtProcessNeeded.Change.Connect([this] {
        // Empty text is ignored, so clearing the field keeps the agent's count. Text that
        // WholeNumber refuses is dropped as well.
        if (!m_form.HasAgent() || m_form.txtProcessNeeded.Text().empty()) return;
        if (const auto points = WholeNumber(m_form.txtProcessNeeded.Text())) m_form.Agent().SetPointsNeeded(*points);
    });
    modWizardFields::ConnectOffsetField(f, f.txtExtra(2));
    modWizardFields::ConnectOffsetField(f, f.txtExtra(3));
}

void ProcessPage::Localise() {
    FormMeasure& f = m_form;
    // The best-fit heading set by the preparation stays while the frame is shown.
    if (!f.fraBestFitMode.Visible()) f.lblHeading(wizardPage::kProcess).SetCaption(modStringRes::GetText(113051));
    for (int16_t i = 0; i < 3; ++i) {
        // The explanations use ids 113052 to 113054 and the captions 113056 to 113058; the
        // drive-move note takes 113055, which lies between them.
        f.lblProcess(i).SetCaption(modStringRes::GetText(113052 + i));
        f.optProcess(i).SetCaption(modStringRes::GetText(113056 + i));
    }
    f.lblDriveMove.SetCaption(modStringRes::GetText(113055));
    f.lblProcessNeeded.SetCaption(modStringRes::GetText(textId::kPointsNeeded));
    f.lblOffset1.SetCaption(modStringRes::GetText(113103));
    f.lblOffset2.SetCaption(modStringRes::GetText(113104));
    f.chkWithScan.SetCaption(modStringRes::GetText(124217));
}

bool ProcessPage::BestFitOffered() {
    const int16_t type = m_form.GraphicType();
    // Best fit is offered only for a circle, cylinder or sphere, and only when SMP400 is
    // available.
    return m_form.Agent().SMP400Available() &&
           (type == graphicType::kCircle || type == graphicType::kCylinder || type == graphicType::kSphere);
}

void ProcessPage::SetBestFitTexts() {
    FormMeasure& f = m_form;
    f.lblHeading(wizardPage::kProcess).SetCaption(modStringRes::GetText(124128));
    f.fraBestFitMode.SetCaption(modStringRes::GetText(124118));
    f.fraBestFitMode.SetToolTipText(modStringRes::GetText(124123));
    // The ids do not rise with the option index, so these arrays map each option index to its
    // caption and tip.
    const int32_t captions[] = {124119, 124122, 124121, 124120};
    const int32_t tips[] = {124124, 124127, 124126, 124125};
    for (int16_t i = 0; i < 4; ++i) {
        f.optBestFit(i).SetCaption(modStringRes::GetText(captions[i]));
        f.optBestFit(i).SetToolTipText(modStringRes::GetText(tips[i]));
    }
}

ui::Control* ProcessPage::Prepare() {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    const bool onLine = agent.MlbOrRaise().MpOnLine();

    // Normal needs the machine on line; teach needs automatic mode.
    f.optProcess(0).SetEnabled(onLine);
    // Normal chosen while off line moves the choice to Teach before Teach's own check, so the next
    // line can move it again.
    if (!onLine && f.optProcess(0).Value()) f.optProcess(1).SetValue(true);
    f.optProcess(1).SetEnabled(agent.AutoMode());
    // The fallback is Normal if it is enabled, otherwise Skip, which this method never disables.
    // For example, off line and not in auto mode: Normal moves to Teach here at the first check,
    // then to Skip.
    if (!agent.AutoMode() && f.optProcess(1).Value()) f.optProcess(f.optProcess(0).Enabled() ? 0 : 2).SetValue(true);

    f.lblProcessNeeded.SetTop(kNeededTop);
    f.lblProcessNeeded.SetVisible(agent.AllowMorePoints());
    f.txtProcessNeeded.SetVisible(agent.AllowMorePoints());

    f.CopyNumberFormats();
    const bool extras = agent.ExtrasNeeded();
    for (ui::Control* offset :
         std::initializer_list<ui::Control*>{&f.lblOffset1, &f.lblOffset2, &f.txtExtra(2), &f.txtExtra(3)})
        offset->SetVisible(extras);
    f.lblDriveMove.SetVisible(onLine && agent.AutoMode());

    ui::Control* focus = nullptr;
    // The first selected process becomes the agent's process and the focus. If none is selected,
    // the page returns a null focus.
    for (int16_t i = 0; i < 3 && !focus; ++i) {
        if (!f.optProcess(i).Value()) continue;
        agent.SetProcess(i);
        focus = &f.optProcess(i);
    }

    f.chkWithScan.SetEnabled(false);
    f.chkWithScan.SetVisible(false);
    // The soft-scan box is cleared on every Prepare. Only a click on Teach for a plane shows it
    // again.
    f.chkWithScan.SetValue(0);

    if (BestFitOffered()) {
        SetBestFitTexts();
        f.fraBestFitMode.SetEnabled(true);
        f.fraBestFitMode.SetVisible(true);
        for (ui::OptionButton* option : f.optBestFit.Elements()) {
            option->SetEnabled(true);
            option->SetVisible(true);
        }
        int16_t mode = f.FmcOrRaise().BestfitMode();
        // -1 means the calculation object holds no method yet.
        if (mode == -1) {
            // The calculation object has no method yet: the machine says which one it uses now.
            agent.InternalSendCommand("CM");
            mode = static_cast<int16_t>(agent.MlbOrRaise().s8());
        }
        // Exists guards against a mode from the machine that matches none of the four options.
        if (f.optBestFit.Exists(mode)) f.optBestFit(mode).SetValue(true);
    } else {
        // An earlier Prepare may have put up the best-fit heading; this restores the plain heading
        // on a machine with SMP400.
        if (agent.SMP400Available()) f.lblHeading(wizardPage::kProcess).SetCaption(modStringRes::GetText(113051));
        f.fraBestFitMode.SetEnabled(false);
        f.fraBestFitMode.SetVisible(false);
        f.FmcOrRaise().SetBestfitMode(-1);
        for (ui::OptionButton* option : f.optBestFit.Elements()) option->SetEnabled(false);
    }
    return focus;
}

bool ProcessPage::Refresh() {
    FormMeasure& f = m_form;
    // The field shows the agent's current count. Refresh returns true in every case.
    f.txtProcessNeeded.SetText(std::to_string(f.Agent().PointsNeeded()));
    if (f.Agent().ExtrasNeeded()) modWizardFields::ShowOffsets(f, f.txtExtra(2), f.txtExtra(3));
    return true;
}

void ProcessPage::ProcessClick(int16_t index) {
    FormMeasure& f = m_form;
    if (!f.HasAgent()) return;
    Measure& agent = f.Agent();
    agent.SetProcess(index);
    if (agent.AllowMorePoints()) {
        // The points needed are given by hand only when none are measured.
        f.lblProcessNeeded.SetEnabled(index == 2);
        modUtilities::EnableControl(&f.txtProcessNeeded, index == 2);
    }
    if (agent.ExtrasNeeded()) {
        // Measured points give the offsets; taught or skipped ones need them typed.
        f.lblOffset1.SetEnabled(index > 0);
        f.lblOffset2.SetEnabled(index > 0);
        modUtilities::EnableControl(&f.txtExtra(2), index > 0);
        modUtilities::EnableControl(&f.txtExtra(3), index > 0);
    }
    // The soft scan is offered only when teaching a plane.
    const bool withScan = index == 1 && f.GraphicType() == graphicType::kPlane;
    f.chkWithScan.SetEnabled(withScan);
    f.chkWithScan.SetVisible(withScan);
}

void ProcessPage::WithScanClick() {
    FormMeasure& f = m_form;
    if (!f.HasAgent()) return;
    // Value 1 means ticked. The agent's scan mode becomes 2 or 0, and the calculation object's
    // scan and analog switches follow the tick.
    const bool ticked = f.chkWithScan.Value() == 1;
    f.Agent().SetScanMode(ticked ? 2 : 0);
    f.FmcOrRaise().SetScanMode(ticked);
    f.FmcOrRaise().SetAnalogMode(ticked);
}

void ProcessPage::SetExtras() {
    // The focus moves only if offset 2 can take it at this moment.
    if (m_form.txtExtra(3).CanTakeFocusNow()) m_form.txtExtra(3).SetFocus();
}

}  // namespace quillmet
