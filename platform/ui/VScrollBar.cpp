// VScrollBar: the shared range with 16-bit limits.
#include "platform/ui/VScrollBar.h"

#include <algorithm>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

VScrollBar::VScrollBar() : RangeControl(0, 32767, 1) {
    m_width = 255;
    m_height = 1215;
}

// Each limit is checked against the signed 16-bit range, so -32768 and 32767 pass and 32768 raises
// 380.
void VScrollBar::CheckLimit(std::string_view property, int32_t value) const {
    if (value < -32768 || value > 32767)
        ThrowUiError(kInvalidPropertyValue, *this,
                     "invalid property value: " + std::string(property) + " " + std::to_string(value));
}

const PropertyTable& VScrollBar::Properties() const {
    static const PropertyTable table(&RangeProperties(), {});
    return table;
}

void VScrollBar::OnPaint(ControlPainter& painter) const {
    const float x = Left(), y = Top(), w = Width(), h = Height();
    painter.Rectangle(x, y, w, h, SystemColor::kScrollBars);
    // Each arrow box is as tall as the bar is wide, but never more than a third of the height.
    const float arrow = std::min(w, h / 3);
    for (const bool up : {true, false}) {
        const float ay = up ? y : y + h - arrow;
        painter.Rectangle(x, ay, w, arrow, SystemColor::kButtonFace);
        painter.Raised(x, ay, w, arrow);
        painter.DropArrow(x, ay, w, arrow, EffectivelyEnabled(), up);
    }
    const double span = Highest() - Lowest();
    if (span > 0 && EffectivelyEnabled()) {
        // The thumb is one arrow tall, and the track leaves room for it so that at the highest
        // value it meets the lower arrow. With the default 255 by 1215, arrow is 255 and trackH is
        // 450. A value of 16384 in 0..32767 then puts the thumb about 225 below the upper arrow.
        const float trackH = h - 2 * arrow - arrow;
        const float thumbY = y + arrow + static_cast<float>((Value() - Lowest()) / span) * trackH;
        painter.Rectangle(x, thumbY, w, arrow, SystemColor::kButtonFace);
        painter.Raised(x, thumbY, w, arrow);
    }
}

}  // namespace quillmet::ui
