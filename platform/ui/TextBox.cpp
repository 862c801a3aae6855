// TextBox: text, selection and typing.
#include "platform/ui/TextBox.h"

#include <algorithm>

#include "platform/ui/UiError.h"
#include "platform/ui/Utf8Text.h"

namespace quillmet::ui {

TextBox::TextBox() {
    m_width = 1215;
    m_height = 285;
    m_backColor = SystemColor::kWindowBackground;
    m_foreColor = SystemColor::kWindowText;
}

void TextBox::SetText(std::string value) {
    if (value == m_text) return;
    m_text = std::move(value);
    m_selStart = 0;
    m_selLength = 0;
    MarkDirty(Dirty::Paint);
    Change.Raise();
}

void TextBox::SetLocked(bool value) { Update(m_locked, value, Dirty::None); }

void TextBox::SetMaxLength(int32_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: MaxLength " + std::to_string(value));
    Update(m_maxLength, value, Dirty::None);
}

void TextBox::SetSelStart(int32_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: SelStart " + std::to_string(value));
    const auto length = static_cast<int32_t>(Utf8Text::Length(m_text));
    const int32_t start = std::min(value, length);
    // Moving the caret clears the selection, as the toolkit's edit box does.
    const bool changed = start != m_selStart || m_selLength != 0;
    m_selStart = start;
    m_selLength = 0;
    if (changed) MarkDirty(Dirty::Paint);
}

void TextBox::SetSelLength(int32_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: SelLength " + std::to_string(value));
    const auto length = static_cast<int32_t>(Utf8Text::Length(m_text));
    Update(m_selLength, std::min(value, length - m_selStart), Dirty::Paint);
}

std::string TextBox::SelText() const {
    return Utf8Text::Mid(m_text, static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength));
}

void TextBox::SetSelText(const std::string& value) {
    const std::string before = Utf8Text::Mid(m_text, 0, static_cast<size_t>(m_selStart));
    const std::string after = Utf8Text::Mid(m_text, static_cast<size_t>(m_selStart + m_selLength));
    const std::string text = before + value + after;
    const auto caret = static_cast<int32_t>(Utf8Text::Length(before) + Utf8Text::Length(value));
    const bool changed = text != m_text;
    m_text = text;
    m_selStart = caret;
    m_selLength = 0;
    MarkDirty(Dirty::Paint | Dirty::Mirror);
    if (changed) Change.Raise();
}

void TextBox::SetPasswordChar(std::string value) {
    if (Utf8Text::Length(value) > 1)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: PasswordChar '" + value + "'");
    Update(m_passwordChar, std::move(value), Dirty::Paint);
}

void TextBox::SetMultiLine(bool value) { Update(m_multiLine, value, Dirty::Paint); }
void TextBox::SetAlignment(int16_t value) {
    Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 2), Dirty::Paint);
}
void TextBox::SetBorderStyle(int16_t value) {
    Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint);
}

std::string TextBox::DisplayText() const {
    if (m_passwordChar.empty()) return m_text;
    std::string masked;
    for (size_t i = Utf8Text::Length(m_text); i > 0; --i) masked += m_passwordChar;
    return masked;
}

bool TextBox::ApplyTypedCharacter(char32_t character) {
    if (m_locked) return false;
    if (character == 8) {
        if (m_selLength == 0) {
            if (m_selStart == 0) return false;
            --m_selStart;
            m_selLength = 1;
        }
        SetSelText("");
        return true;
    }
    if (character == 13 || character == 10) {
        if (!m_multiLine) return false;
        SetSelText("\r\n");
        return true;
    }
    if (character < 32 || character == 127) return false;
    const auto length = static_cast<int32_t>(Utf8Text::Length(m_text));
    if (m_maxLength > 0 && length - m_selLength + 1 > m_maxLength) return false;
    SetSelText(Utf8Text::Encode(character));
    return true;
}

const PropertyTable& TextBox::Properties() const {
    static const PropertyTable table(
        &FocusableProperties(),
        {
            Property<TextBox>("Text", PropertyType::String, &TextBox::Text, &TextBox::SetText, Variant("12.5"),
                              "Change"),
            Property<TextBox>("Locked", PropertyType::Boolean, &TextBox::Locked, &TextBox::SetLocked, Variant(true)),
            Property<TextBox>("MaxLength", PropertyType::Long, &TextBox::MaxLength, &TextBox::SetMaxLength,
                              Variant(int32_t{10})),
            Property<TextBox>("SelStart", PropertyType::Long, &TextBox::SelStart, &TextBox::SetSelStart,
                              Variant(int32_t{2}), {}, false),
            Property<TextBox>("SelLength", PropertyType::Long, &TextBox::SelLength, &TextBox::SetSelLength,
                              Variant(int32_t{1}), {}, false),
            Property<TextBox>("PasswordChar", PropertyType::String, &TextBox::PasswordChar, &TextBox::SetPasswordChar,
                              Variant("*")),
            Property<TextBox>("MultiLine", PropertyType::Boolean, &TextBox::MultiLine, &TextBox::SetMultiLine,
                              Variant(true)),
            Property<TextBox>("Alignment", PropertyType::Integer, &TextBox::Alignment, &TextBox::SetAlignment,
                              Variant(int16_t{1})),
            Property<TextBox>("BorderStyle", PropertyType::Integer, &TextBox::BorderStyle, &TextBox::SetBorderStyle,
                              Variant(int16_t{0})),
        });
    return table;
}

}  // namespace quillmet::ui
