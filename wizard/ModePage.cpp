// ModePage: the mode, prompt and probe compensation page and the recent prompt list.
#include "wizard/ModePage.h"

#include <string>
#include <vector>

#include "agent/Measure.h"
#include "platform/automation/VariantArray.h"
#include "support/RegEntry.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "wizard/FormMeasure.h"

namespace quillmet {
namespace {

// Only spaces are stripped, not tabs; empty or all-space text gives an empty string, and "  ab c "
// gives "ab c".
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// MRU00, MRU01, …: the position as two digits.
std::string PromptValueName(int index) {
    // Index 7 gives MRU07 and 12 gives MRU12; three digits get no padding, so 123 gives MRU123.
    const std::string digits = std::to_string(index);
    return "MRU" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

}  // namespace

// Lays out the mode, prompt and probe compensation controls once and connects their handlers to
// the agent.
void ModePage::Design() {
    FormMeasure& f = m_form;
    // Explanations have room for a second line: a touch screen's larger font needs it.
    DesignHeading(wizardPage::kMode, "[Select the program settings appropriate for measuring this feature.]");

    f.fraMode.Move(120, 780, 7965, 2775);
    f.fraMode.SetCaption("[Mode]");
    f.optMode(0).Move(240, 330, 4200, 285);
    f.optMode(0).SetCaption("[&Manual Mode]");
    f.lblMode(0).Move(570, 630, 7230, 255);
    f.lblMode(0).SetCaption("[The user must measure this feature manually.]");
    f.optMode(1).Move(240, 1005, 4200, 285);
    f.optMode(1).SetCaption("[&Automatic Mode]");
    f.lblMode(1).Move(570, 1305, 7230, 255);
    f.lblMode(1).SetCaption("[The machine will measure this feature without user intervention.]");
    f.lblPrompt.Move(240, 1800, 4200, 255);
    f.lblPrompt.SetCaption("[Operator Prompt:]");
    f.cboPrompt.Move(240, 2085, 7485, 315);
    // A drop-down combo lets the operator type a new prompt or pick a recent one.
    f.cboPrompt.SetStyle(ui::ComboStyle::kDropDownCombo);
    f.cboPrompt.SetBackColor(ui::SystemColor::kWindowBackground);

    f.chkProbeComp.Move(240, 3840, 4200, 300);
    f.chkProbeComp.SetCaption("[Probe &Compensation]");
    f.lblProbeComp.Move(570, 4140, 7515, 510);
    f.lblProbeComp.SetWordWrap(true);
    f.lblProbeComp.SetCaption("[Select this option to correct for the physical radius of the probe.]");
    f.chkVerifyProbeComp.Move(240, 4740, 4200, 300);
    f.chkVerifyProbeComp.SetCaption("[&Verify Compensation Direction]");
    f.lblVerifyProbeComp.Move(570, 5040, 7515, 510);
    f.lblVerifyProbeComp.SetWordWrap(true);
    f.lblVerifyProbeComp.SetCaption(
        "[The system allows the user to verify the calculated probe compensation direction.]");

    // Option index 0 is manual and 1 is automatic; the index is passed to ModeClick unchanged.
    f.optMode.ForEach(
        [this](ui::OptionButton& option) { option.Click.Connect([this, &option] { ModeClick(option.Index()); }); });
    f.chkProbeComp.Click.Connect([this] { ProbeCompClick(); });
    // A checked box has Value 1; the verify setting reaches the agent as soon as it is toggled.
    f.chkVerifyProbeComp.Click.Connect([this] {
        if (m_form.HasAgent()) m_form.Agent().SetVerifyProbeComp(m_form.chkVerifyProbeComp.Value() == 1);
    });
    // The recent prompts are read on the first drop-down; the flag is cleared only when the key
    // exists, so a missing key is looked for again on the next drop-down.
    f.cboPrompt.DropDown.Connect([this] {
        if (m_form.PromptListPending()) LoadPromptList();
    });
    // Every edit of the text goes straight to the agent.
    f.cboPrompt.Change.Connect([this] {
        if (m_form.HasAgent()) m_form.Agent().SetPrompt(m_form.cboPrompt.Text());
    });
    f.cboPrompt.Click.Connect([this] { PromptClick(); });
}

void ModePage::Localise() {
    FormMeasure& f = m_form;
    f.lblHeading(wizardPage::kMode).SetCaption(modStringRes::GetText(113042));
    f.fraMode.SetCaption(modStringRes::GetText(113043));
    f.optMode(0).SetCaption(modStringRes::GetText(113044));
    f.optMode(1).SetCaption(modStringRes::GetText(113045));
    f.lblMode(0).SetCaption(modStringRes::GetText(113046));
    f.lblMode(1).SetCaption(modStringRes::GetText(113047));
    f.lblPrompt.SetCaption(modStringRes::GetText(113048));
    f.lblProbeComp.SetCaption(modStringRes::GetText(113049));
    f.chkProbeComp.SetCaption(modStringRes::GetText(113050));
    f.lblVerifyProbeComp.SetCaption(modStringRes::GetText(113126));
    f.chkVerifyProbeComp.SetCaption(modStringRes::GetText(113125));
}

// Automatic is enabled only when the agent has DCC, and any non-zero agent mode selects it; focus
// goes to the selected mode option.
ui::Control* ModePage::Prepare() {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    f.optMode(1).SetEnabled(agent.DCCAvailable());
    int16_t mode = agent.Mode() != 0 ? 1 : 0;
    f.optMode(mode).SetValue(true);
    // A form-fit alignment is always measured by hand.
    if (agent.FormFitAlignment()) {
        mode = 0;
        f.optMode(mode).SetValue(true);
    }

    // The verify check and its text show only with compensation on; when it is off the box is
    // cleared but the agent's verify setting is left untouched here.
    if (agent.ProbeComp()) {
        f.chkProbeComp.SetValue(1);
        ShowVerify(true);
        f.chkVerifyProbeComp.SetValue(agent.VerifyProbeComp() ? 1 : 0);
    } else {
        f.chkProbeComp.SetValue(0);
        f.chkVerifyProbeComp.SetValue(0);
        ShowVerify(false);
    }
    return &f.optMode(mode);
}

// An empty box is not passed on, so leaving with no text keeps the agent's prompt.
void ModePage::Leave() {
    if (!m_form.HasAgent()) return;
    if (!m_form.cboPrompt.Text().empty()) m_form.Agent().SetPrompt(m_form.cboPrompt.Text());
}

void ModePage::ModeClick(int16_t index) {
    // A prompt is for the operator measuring by hand; the machine measures without one.
    modUtilities::EnableControl(&m_form.cboPrompt, index == 0);
    if (m_form.HasAgent()) m_form.Agent().SetMode(index);
}

// Turning compensation off also clears the agent's verify setting; turning it on shows the box
// checked as the agent's stored setting says.
void ModePage::ProbeCompClick() {
    if (!m_form.HasAgent()) return;
    Measure& agent = m_form.Agent();
    if (m_form.chkProbeComp.Value() == 1) {
        agent.SetProbeComp(true);
        ShowVerify(true);
        m_form.chkVerifyProbeComp.SetValue(agent.VerifyProbeComp() ? 1 : 0);
    } else {
        agent.SetProbeComp(false);
        agent.SetVerifyProbeComp(false);
        m_form.chkVerifyProbeComp.SetValue(0);
        ShowVerify(false);
    }
}

void ModePage::ShowVerify(bool show) {
    m_form.chkVerifyProbeComp.SetVisible(show);
    m_form.lblVerifyProbeComp.SetVisible(show);
}

// Picking with an empty box while the agent already has a prompt puts that prompt back into the
// box; otherwise the box's text becomes the agent's prompt.
void ModePage::PromptClick() {
    if (!m_form.HasAgent()) return;
    Measure& agent = m_form.Agent();
    if (m_form.cboPrompt.Text().empty() && !agent.Prompt().empty())
        m_form.cboPrompt.SetText(agent.Prompt());
    else
        agent.SetPrompt(m_form.cboPrompt.Text());
}

// Fills the list from the prompt key, one item per value in the order QueryValues returns them;
// the typed text is saved first because Clear may empty it.
void ModePage::LoadPromptList() {
    FormMeasure& f = m_form;
    f.SetMousePointer(ui::MousePointer::kHourglass);
    // Emptying the list leaves the typed prompt alone.
    const std::string typed = f.cboPrompt.Text();
    f.cboPrompt.Clear();
    if (f.cboPrompt.Text() != typed) f.cboPrompt.SetText(typed);
    RegEntry entry;
    if (entry.TestKey(kPromptKey)) {
        entry.OpenKey(kPromptKey);
        VariantArray values;
        const int16_t count = entry.QueryValues(values);
        for (int16_t i = 0; i < count; ++i) f.cboPrompt.AddItem(values.At(1, i).ToString());
        f.SetPromptListPending(false);
    }
    f.SetMousePointer(ui::MousePointer::kDefault);
}

// Loads any stored list first so that saving does not drop the stored prompts, then writes the
// whole list back under MRU00 upward.
void ModePage::SavePrompts() {
    FormMeasure& f = m_form;
    const std::string prompt = Trim(f.cboPrompt.Text());
    if (f.PromptListPending()) LoadPromptList();
    if (!prompt.empty()) {
        bool known = false;
        // The comparison is exact and case-sensitive, and once a match is found known stays true.
        for (int16_t i = 0; i < f.cboPrompt.ListCount(); ++i) known = known || f.cboPrompt.List(i) == prompt;
        if (!known) {
            // At the limit the oldest (last) item is dropped before the new prompt goes to the
            // top: with [a, b] and new c, the list becomes [c, a, b], saved as MRU00 c, MRU01 a,
            // MRU02 b.
            if (f.cboPrompt.ListCount() >= kMaxPrompts)
                f.cboPrompt.RemoveItem(static_cast<int16_t>(f.cboPrompt.ListCount() - 1));
            f.cboPrompt.AddItem(prompt, 0);
        }
    }
    RegEntry entry;
    entry.CreateKey(kPromptKey);
    for (int16_t i = 0; i < f.cboPrompt.ListCount(); ++i) entry.SetString(PromptValueName(i), f.cboPrompt.List(i));
}

}  // namespace quillmet
