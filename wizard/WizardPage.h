// WizardPage: one page of the measure wizard as the window's page frame sees it: its design, its
// texts, its preparation for the engine step that shows it, its part of the page state, and what
// leaving it does. The controls belong to the window; a page only arranges and drives its own.
#pragma once

#include <cstdint>

namespace quillmet {

namespace ui {
class Control;
class Label;
}  // namespace ui

class FormMeasure;

class WizardPage {
public:
    explicit WizardPage(FormMeasure& form) : m_form(form) {}
    virtual ~WizardPage();
    WizardPage(const WizardPage&) = delete;
    WizardPage& operator=(const WizardPage&) = delete;

    // Places and captions the page's controls as the window is built, and connects their events.
    virtual void Design() = 0;
    // Sets the page's texts from the string tables (while its captions are pending).
    virtual void Localise() = 0;
    // Prepares the page for its step; returns the control that then gets the focus, or nullptr.
    virtual ui::Control* Prepare() = 0;
    // Fills the page's fields from the agent again; returns whether Next may be pressed.
    virtual bool Refresh() { return true; }
    // Stores what the page holds and undoes what only its visit needed.
    virtual void Leave() {}

protected:
    // Places the page's heading (lblHeading of the page) across its top, bold and wrapping, with
    // the layout's placeholder; the measuring page's is set apart by its own place.
    ui::Label& DesignHeading(int16_t page, const char* placeholder, float height = kHeadingHeight);
    static constexpr float kHeadingHeight = 570;  // two lines of a touch screen's font

    FormMeasure& m_form;
};

}  // namespace quillmet
