// CheckBox: a box that is cleared (0), ticked (1) or greyed (2).
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class CheckBox : public Control {
public:
    CheckBox();
    std::string_view ClassName() const override { return "CheckBox"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<CheckBox>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool CanHaveFocus() const override { return true; }
    void ApplyClick() override;
    bool ClickedBySpace() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string value);
    // A change raises Click, in code as when clicked. Raises 380 outside 0 to 2.
    int16_t Value() const { return m_value; }
    void SetValue(int16_t value);
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t value);
    // What a person's click makes of the value: ticked becomes cleared, the others ticked.
    int16_t ValueAfterClick() const { return m_value == 0 ? 1 : 0; }

private:
    std::string m_caption;
    int16_t m_value = 0;
    int16_t m_alignment = 0;
};

}  // namespace quillmet::ui
