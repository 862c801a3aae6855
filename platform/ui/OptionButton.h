// OptionButton: one of a group; the group is the option buttons of the same container, and
// selecting one clears the others.
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class OptionButton : public Control {
public:
    OptionButton();
    std::string_view ClassName() const override { return "OptionButton"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<OptionButton>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool CanHaveFocus() const override { return true; }
    // A click selects the option (Click only when it was not selected).
    void ApplyClick() override;
    bool ClickedBySpace() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string value);
    // True selects it, clears its siblings and raises Click (in code as when clicked); false
    // clears it without an event.
    bool Value() const { return m_value; }
    void SetValue(bool value);
    // 0 caption right of the button, 1 left of it.
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t value);

private:
    std::string m_caption;
    bool m_value = false;
    int16_t m_alignment = 0;
};

}  // namespace quillmet::ui
