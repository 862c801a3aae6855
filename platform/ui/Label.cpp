// Label: caption and appearance properties.
#include "platform/ui/Label.h"

#include "platform/ui/UiError.h"

namespace quillmet::ui {

Label::Label() {
    m_width = 1215;
    m_height = 255;
}

void Label::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }
void Label::SetAlignment(int16_t value) { Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 2), Dirty::Paint); }
void Label::SetWordWrap(bool value) { Update(m_wordWrap, value, Dirty::Paint); }
void Label::SetBackStyle(int16_t value) { Update(m_backStyle, CheckedEnum(*this, "BackStyle", value, 0, 1), Dirty::Paint); }
void Label::SetBorderStyle(int16_t value) { Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint); }

const PropertyTable& Label::Properties() const {
    static const PropertyTable table(&FontAndColorProperties(), {
        Property<Label>("Caption", PropertyType::String, &Label::Caption, &Label::SetCaption, Variant("Caption")),
        Property<Label>("Alignment", PropertyType::Integer, &Label::Alignment, &Label::SetAlignment, Variant(int16_t{2})),
        Property<Label>("WordWrap", PropertyType::Boolean, &Label::WordWrap, &Label::SetWordWrap, Variant(true)),
        Property<Label>("BackStyle", PropertyType::Integer, &Label::BackStyle, &Label::SetBackStyle, Variant(int16_t{0})),
        Property<Label>("BorderStyle", PropertyType::Integer, &Label::BorderStyle, &Label::SetBorderStyle, Variant(int16_t{1})),
    });
    return table;
}

}  // namespace quillmet::ui
