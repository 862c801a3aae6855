// ScanPage: page 7 of the measure wizard, the scan parameters: the distance between scan targets
// (along the scan and between slices), the target method, and for analog scans the primary and
// secondary scan speeds and the filter. What can be set follows the kind of scan and of feature;
// every value goes straight into the calculation object, from which the scan program is made.
#pragma once

#include <cstdint>
#include <string>

#include "wizard/WizardPage.h"

namespace quillmet {

namespace ui {
class OptionButton;
class TextBox;
}  // namespace ui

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
    void DesignDistances();
    void DesignTargetMethods();
    void DesignSpeeds();
    void DesignFilters();
    void DesignSoftProbe();
    void SetHeading();
    // Filter and speed controls by the kind of scan, and the filter options the feature allows.
    void EnableAnalogControls();
    // Only the list of the chosen filter option takes input.
    void EnableFilterLists();
    void SetTargetUnits();
    void SelectTargetMethod();
    // The machine's averaging filter, asked for once: the starting point of an analog scan's filter.
    void ReadMachineFilter();
    void ShowValues();
    void ShowListValue(int16_t list, double value);
    // A distance field losing the focus: empty is 0, and the calculation object takes the number.
    void DistanceLostFocus(ui::TextBox& box);
    void TargetMethodClick(ui::OptionButton& option, const char* code);
    void FilterClick(int16_t index);
    void FilterListClick(int16_t index);

    bool m_showingValues = false;
    bool m_machineFilterRead = false;
};

}  // namespace quillmet
