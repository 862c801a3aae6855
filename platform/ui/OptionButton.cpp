// OptionButton: selection within the container's group.
#include "platform/ui/OptionButton.h"

#include "platform/ui/Form.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

OptionButton::OptionButton() {
    m_width = 1215;
    m_height = 255;
}

void OptionButton::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

void OptionButton::SetValue(bool value) {
    if (value == m_value) return;
    if (value)
        for (Control* control : Parent().Controls())
            if (auto* sibling = dynamic_cast<OptionButton*>(control);
                sibling && sibling != this && sibling->Container() == Container() && sibling->m_value) {
                sibling->m_value = false;
                sibling->MarkDirty(Dirty::Paint);
            }
    Update(m_value, value, Dirty::Paint);
    if (value) Click.Raise();
}

void OptionButton::SetAlignment(int16_t value) {
    Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 1), Dirty::Paint);
}

const PropertyTable& OptionButton::Properties() const {
    static const PropertyTable table(
        &FocusableProperties(), {
                                    Property<OptionButton>("Caption", PropertyType::String, &OptionButton::Caption,
                                                           &OptionButton::SetCaption, Variant("Option")),
                                    Property<OptionButton>("Value", PropertyType::Boolean, &OptionButton::Value,
                                                           &OptionButton::SetValue, Variant(true), "Click", false),
                                    Property<OptionButton>("Alignment", PropertyType::Integer, &OptionButton::Alignment,
                                                           &OptionButton::SetAlignment, Variant(int16_t{1})),
                                });
    return table;
}

}  // namespace quillmet::ui
