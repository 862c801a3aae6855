// PlanePage: page 5 of the measure wizard: the working plane of a two-dimensional feature, or
// automatic, where the machine determines it.
#pragma once

#include <cstdint>

#include "wizard/WizardPage.h"

namespace quillmet {

class PlanePage : public WizardPage {
public:
    explicit PlanePage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    void Leave() override;
};

}  // namespace quillmet
