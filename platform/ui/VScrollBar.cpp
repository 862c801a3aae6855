// VScrollBar: the shared range with 16-bit limits.
#include "platform/ui/VScrollBar.h"

#include "platform/ui/UiError.h"

namespace quillmet::ui {

VScrollBar::VScrollBar() : RangeControl(0, 32767, 1) {
    m_width = 255;
    m_height = 1215;
}

void VScrollBar::CheckLimit(std::string_view property, int32_t value) const {
    if (value < -32768 || value > 32767)
        ThrowUiError(kInvalidPropertyValue, *this,
                     "invalid property value: " + std::string(property) + " " + std::to_string(value));
}

const PropertyTable& VScrollBar::Properties() const {
    static const PropertyTable table(&RangeProperties(), {});
    return table;
}

}  // namespace quillmet::ui
