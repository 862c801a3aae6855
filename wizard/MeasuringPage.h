// MeasuringPage: page 3 of the measure wizard, where the operator takes the points: the part
// graphic with a mark per point, the slider of the points needed, the count of points taken with
// Delete Point, the offsets of an offset plane over the graphic, and the qualify options of single
// points. The engine reports each point taken or deleted; the page turns the reports into labels,
// button states and graphic marks.
#pragma once

#include <cstdint>
#include <memory>

#include "wizard/WizardPage.h"

namespace quillmet {

class PartGraphic;

class MeasuringPage : public WizardPage {
public:
    static constexpr float kDeleteWidth = 2865;
    static constexpr float kDeleteHeight = 405;

    explicit MeasuringPage(FormMeasure& form);
    ~MeasuringPage() override;

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;
    bool Refresh() override;
    void Leave() override;

    // The engine's members of the measuring step.
    void SetSliderRange(int16_t iMin, int16_t iMax);
    void InitComplete();
    void MeasureComplete(bool bPointTaken);
    void DeletePoint();
    void SetExtras();

    // Centres Delete Point in its frame once the window has sized it.
    void PlaceDeleteButton();
    // The part graphic, created on first use on picDraw.
    PartGraphic& Graphic();
    void ReleaseGraphic();
    int16_t NextPoint() const { return m_nextPoint; }
    int16_t LastPoint() const { return m_lastPoint; }

private:
    void SliderChange();
    void Paint();

    std::shared_ptr<PartGraphic> m_graphic;
    int16_t m_nextPoint = 1;
    int16_t m_lastPoint = 0;
    // SetSliderRange moves the limits only: the points needed stay the agent's.
    bool m_settingRange = false;
};

}  // namespace quillmet
