// AxisPage: page 2 of the measure wizard, shown by a feature program when it needs the probe
// compensation direction: the axis the probe approached along (six options around a picture of
// the machine axes) or, for round features, whether the feature is internal or external.
#pragma once

#include <cstdint>

#include "wizard/WizardPage.h"

namespace quillmet {

class AxisPage : public WizardPage {
public:
    explicit AxisPage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    void Leave() override;
};

}  // namespace quillmet
