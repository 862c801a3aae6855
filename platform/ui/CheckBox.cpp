// CheckBox: the three states and Click on every change.
#include "platform/ui/CheckBox.h"

#include "platform/ui/UiError.h"

namespace quillmet::ui {

CheckBox::CheckBox() {
    m_width = 1215;
    m_height = 255;
}

void CheckBox::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

void CheckBox::SetValue(int16_t value) {
    if (Update(m_value, CheckedEnum(*this, "Value", value, 0, 2), Dirty::Paint)) Click.Raise();
}

void CheckBox::SetAlignment(int16_t value) {
    Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 1), Dirty::Paint);
}

const PropertyTable& CheckBox::Properties() const {
    static const PropertyTable table(&FocusableProperties(),
                                     {
                                         Property<CheckBox>("Caption", PropertyType::String, &CheckBox::Caption,
                                                            &CheckBox::SetCaption, Variant("Check")),
                                         Property<CheckBox>("Value", PropertyType::Integer, &CheckBox::Value,
                                                            &CheckBox::SetValue, Variant(int16_t{1}), "Click"),
                                         Property<CheckBox>("Alignment", PropertyType::Integer, &CheckBox::Alignment,
                                                            &CheckBox::SetAlignment, Variant(int16_t{1})),
                                     });
    return table;
}

}  // namespace quillmet::ui
