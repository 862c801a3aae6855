// ScanOptionList: the scan option list of the data-entry page (none, touch scan, analog scan) and
// the hidden scan check box under it. Choosing an option sets the agent's scan mode and the
// calculation object's scan switches; an analog scan fetches the machine's scan speeds.
#pragma once

namespace quillmet {

class FormMeasure;

class ScanOptionList {
public:
    explicit ScanOptionList(FormMeasure& form) : m_form(form) {}

    // Places the list and the check box on the page and connects their clicks.
    void Design();
    // Fills the list anew for the window's graphic type (analog scanning only for the kinds an
    // analog probe can follow) and selects the agent's scan mode, which runs the choice again.
    void Fill();

private:
    void ListClick();
    void CheckClick();

    FormMeasure& m_form;
};

}  // namespace quillmet
