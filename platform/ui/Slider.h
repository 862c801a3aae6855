// Slider: a thumb on a track between Min and Max (Long), with tick marks.
#pragma once

#include "platform/ui/RangeControl.h"

namespace quillmet::ui {

class Slider : public RangeControl {
public:
    Slider();
    std::string_view ClassName() const override { return "Slider"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Slider>(); }
    void OnPaint(ControlPainter& painter) const override;

    int32_t TickFrequency() const { return m_tickFrequency; }
    void SetTickFrequency(int32_t value);
    // 0 horizontal, 1 vertical.
    int16_t Orientation() const { return m_orientation; }
    void SetOrientation(int16_t value);
    // 0 ticks below or right, 1 above or left, 2 both, 3 none.
    int16_t TickStyle() const { return m_tickStyle; }
    void SetTickStyle(int16_t value);

private:
    int32_t m_tickFrequency = 1;
    int16_t m_orientation = 0;
    int16_t m_tickStyle = 0;
};

}  // namespace quillmet::ui
