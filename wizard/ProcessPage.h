// ProcessPage: page 1 of the measure wizard: the measuring process (normal, teach, skip), the
// points needed, the offsets of an offset plane, teaching a plane with a soft scan, the best-fit
// method where the machine supports it, and the note that the hand control records drive moves.
#pragma once

#include <cstdint>

#include "wizard/WizardPage.h"

namespace quillmet {

class ProcessPage : public WizardPage {
public:
    // Where the points-needed label goes when the page loads, below the three processes.
    static constexpr float kNeededTop = 3040;
    static constexpr float kFirstProcessTop = 780;
    static constexpr float kProcessStep = 735;

    explicit ProcessPage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    bool Refresh() override;

    // The offsets are still 0 and the operator chose not to go on: offset 2 takes the focus.
    void SetExtras();

private:
    void ProcessClick(int16_t index);
    void WithScanClick();
    void SetBestFitTexts();
    // Whether the feature can choose its best-fit method on this machine.
    bool BestFitOffered();
};

}  // namespace quillmet
