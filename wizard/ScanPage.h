// ScanPage: page 7 of the measure wizard, the scan parameters. This holds the page's heading, the
// filter lists with the cutoff lengths filled when the window loads, and the rule for Next from
// the scan values; the page's fields and frames come with the scan parameters layout.
#pragma once

#include <cstdint>

#include "wizard/WizardPage.h"

namespace quillmet {

class ScanPage : public WizardPage {
public:
    explicit ScanPage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    bool Refresh() override;

    // Writes the cutoff lengths in the locale's form and selects the machine's default: 0.025 on
    // an inch machine, 0.8 otherwise (which the list's click hands to the calculation object).
    void FillCutoffList();

private:
    void SetHeading();
};

}  // namespace quillmet
