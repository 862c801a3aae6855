// VScrollBar: a vertical scroll bar; its range is 16-bit as the toolkit's is.
#pragma once

#include "platform/ui/RangeControl.h"

namespace quillmet::ui {

class VScrollBar : public RangeControl {
public:
    VScrollBar();
    std::string_view ClassName() const override { return "VScrollBar"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<VScrollBar>(); }
    void OnPaint(ControlPainter& painter) const override;

protected:
    void CheckLimit(std::string_view property, int32_t value) const override;
};

}  // namespace quillmet::ui
