// DataEntryPage: page 4 of the measure wizard, the feature's nominal data. This holds the page's
// heading, its scan option controls as the engine reads them, the window's copy of the feature
// data and the rule for Next; the entry fields and the diagram come with the data-entry layout.
#pragma once

#include <cstdint>

#include "wizard/WizardPage.h"

namespace quillmet {

class DataEntryPage : public WizardPage {
public:
    explicit DataEntryPage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    bool Refresh() override;
    void Leave() override;

private:
    // picDEG's width when the page loaded; the cylinder and the cone widen it while they show.
    float m_diagramWidth = 0;
};

}  // namespace quillmet
