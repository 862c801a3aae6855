// Slider: ticks and orientation over the shared range.
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// Passes Min 0, Max 10 and LargeChange 5 to RangeControl; the width and height are in twips.
Slider::Slider() : RangeControl(0, 10, 5) {
    m_width = 2415;
    m_height = 630;
}

// TickFrequency must be at least 1. The tick loop in OnPaint advances by it, so zero would never
// end that loop.
void Slider::SetTickFrequency(int32_t value) {
    if (value < 1)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: TickFrequency " + std::to_string(value));
    Update(m_tickFrequency, value, Dirty::Paint);
}

void Slider::SetOrientation(int16_t value) {
    // CheckedEnum limits Orientation to 0 or 1 and TickStyle to 0 to 3.
    Update(m_orientation, CheckedEnum(*this, "Orientation", value, 0, 1), Dirty::Paint);
}
void Slider::SetTickStyle(int16_t value) {
    Update(m_tickStyle, CheckedEnum(*this, "TickStyle", value, 0, 3), Dirty::Paint);
}

const PropertyTable& Slider::Properties() const {
    // The range rows come first through RangeProperties, as the parent table.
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

void Slider::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    painter.Rectangle(x, y, w, h, BackColor());
    // Every length is in painter pixels scaled by px, so the drawing keeps its proportions at any
    // twips per pixel.
    const float margin = 13 * px;
    const float trackY = y + 10 * px;
    const float trackW = w - 2 * margin;
    painter.Rectangle(x + margin - 2 * px, trackY, trackW + 4 * px, 4 * px, SystemColor::kWindowBackground);
    painter.Sunken(x + margin - 2 * px, trackY, trackW + 4 * px, 4 * px);
    // Using Lowest and Highest lets Min exceed Max. The span of at least 1 avoids dividing by zero
    // when Min equals Max.
    const double span = std::max<double>(1, Highest() - Lowest());
    // Maps a value linearly onto the track. With range 0 to 10 and a trackW of 200 units, value 5
    // lands at x + margin + 100.
    const auto at = [&](int32_t value) { return x + margin + static_cast<float>((value - Lowest()) / span) * trackW; };
    if (TickStyle() != 3)
        for (int64_t tick = Lowest(); tick <= Highest(); tick += TickFrequency()) {
            const float tx = at(static_cast<int32_t>(tick));
            painter.Line(tx, trackY + 14 * px, tx, trackY + 17 * px, SystemColor::kButtonText);
        }
    const float thumbW = 10 * px, thumbH = 20 * px;
    // Centres the thumb on the value's position on the track.
    const float thumbX = at(Value()) - thumbW / 2;
    painter.Rectangle(thumbX, trackY - 8 * px, thumbW, thumbH, SystemColor::kButtonFace);
    painter.Raised(thumbX, trackY - 8 * px, thumbW, thumbH);
}

}  // namespace quillmet::ui
