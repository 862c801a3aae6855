// Slider: ticks and orientation over the shared range.
#include "platform/ui/Slider.h"

#include "platform/ui/UiError.h"

namespace quillmet::ui {

Slider::Slider() : RangeControl(0, 10, 5) {
    m_width = 2415;
    m_height = 630;
}

void Slider::SetTickFrequency(int32_t value) {
    if (value < 1)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: TickFrequency " + std::to_string(value));
    Update(m_tickFrequency, value, Dirty::Paint);
}

void Slider::SetOrientation(int16_t value) {
    Update(m_orientation, CheckedEnum(*this, "Orientation", value, 0, 1), Dirty::Paint);
}
void Slider::SetTickStyle(int16_t value) {
    Update(m_tickStyle, CheckedEnum(*this, "TickStyle", value, 0, 3), Dirty::Paint);
}

const PropertyTable& Slider::Properties() const {
    static const PropertyTable table(&RangeProperties(),
                                     {
                                         Property<Slider>("TickFrequency", PropertyType::Long, &Slider::TickFrequency,
                                                          &Slider::SetTickFrequency, Variant(int32_t{5})),
                                         Property<Slider>("Orientation", PropertyType::Integer, &Slider::Orientation,
                                                          &Slider::SetOrientation, Variant(int16_t{1})),
                                         Property<Slider>("TickStyle", PropertyType::Integer, &Slider::TickStyle,
                                                          &Slider::SetTickStyle, Variant(int16_t{3})),
                                     });
    return table;
}

}  // namespace quillmet::ui
