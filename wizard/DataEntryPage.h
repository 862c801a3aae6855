// DataEntryPage: page 4 of the measure wizard, where the operator checks and corrects the nominal
// feature before the motion program is made from it. The page is laid out anew for each kind of
// feature: entry fields loaded from their templates on first need (and only hidden and shown
// again afterwards), each named by its tag after the value it shows and placed where the diagram's
// leaders point, computed ones read-only. Every edit goes straight into the calculation object;
// Next is enabled only while the data are complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wizard/ScanOptionList.h"
#include "wizard/WizardPage.h"
#include "wizard/modDataEntryLayout.h"

namespace quillmet {

namespace ui {
class TextBox;
}

class DataEntryPage : public WizardPage {
public:
    explicit DataEntryPage(FormMeasure& form) : WizardPage(form), m_scanOption(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    bool Refresh() override;
    void Leave() override;

    // The fields in use for the current feature.
    int16_t PositionsInUse() const { return m_positions; }
    int16_t VectorsInUse() const { return m_vectors; }
    int16_t OthersInUse() const { return m_others; }
    int16_t CaptionsInUse() const { return m_captions; }

    // A field's text into the calculation object by its tag, with Next following; text that is
    // not a number changes nothing. The scan page's fields are applied here too.
    void ApplyFieldValue(ui::TextBox& box);

private:
    void DesignTemplates();
    void DesignFixedFields();
    void DesignFrames();
    // Lays the fields out for the window's graphic type. The arc choice is the operator's after
    // a click on an arc type; on a page load it follows Offset2.
    void LayoutEntryFields(std::optional<bool> fullArcChoice = std::nullopt);
    void PlaceField(const modDataEntryLayout::FieldPlace& place);
    void PlaceCaption(int16_t index, int32_t text);
    void HideFields();
    void ShowFieldValues();
    void ShowFieldValue(ui::TextBox& box);
    void ApplyValue(const std::string& tag, double value);
    bool DataComplete();
    void ArcTypeClick(int16_t index);
    void ClearDirClick(int16_t index);
    void PaintDiagram();

    ScanOptionList m_scanOption;
    // picDEG's width when the page loaded; the cylinder and the cone widen it while they show.
    float m_diagramWidth = 0;
    int16_t m_positions = 0;
    int16_t m_vectors = 0;
    int16_t m_others = 0;
    int16_t m_captions = 0;
};

}  // namespace quillmet
