// ModePage: page 0 of the measure wizard: manual or automatic mode, the operator prompt with its
// list of recent prompts kept in the registry, and probe compensation with its verification.
#pragma once

#include <cstdint>

#include "wizard/WizardPage.h"

namespace quillmet {

class ModePage : public WizardPage {
public:
    // The registry key of the recent operator prompts, below the agent's root.
    static constexpr const char* kPromptKey = "Common\\MeasurePrompts";
    // The list keeps at most this many prompts; the oldest goes first.
    static constexpr int kMaxPrompts = 21;

    explicit ModePage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    void Leave() override;

    // Reads the recent prompts into the combo's list; the list stays pending when the key is missing.
    void LoadPromptList();
    // Puts the combo's prompt at the top of the list when it is new and writes the list back.
    void SavePrompts();

private:
    void ModeClick(int16_t index);
    void ProbeCompClick();
    void ShowVerify(bool show);
    void PromptClick();
};

}  // namespace quillmet
