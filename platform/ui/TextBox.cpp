// TextBox: text, selection and typing.
#include "platform/ui/TextBox.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/UiError.h"
#include "platform/ui/Utf8Text.h"

namespace quillmet::ui {

TextBox::TextBox() {
    m_width = 1215;
    m_height = 285;
    m_backColor = SystemColor::kWindowBackground;
    m_foreColor = SystemColor::kWindowText;
}

// An identical text returns early, so it raises no Change. Change is raised last, so handlers see
// the new text and the caret already at 0.
void TextBox::SetText(std::string value) {
    if (value == m_text) return;
    m_text = std::move(value);
    m_selStart = 0;
    m_selLength = 0;
    MarkDirty(Dirty::Paint);
    Change.Raise();
}

// Locked needs no repaint; only ApplyTypedCharacter, ApplyPaste and ApplyKey's Delete consult it.
void TextBox::SetLocked(bool value) { Update(m_locked, value, Dirty::None); }

// 0 means no limit. Lowering the limit leaves longer existing text as it is.
void TextBox::SetMaxLength(int32_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: MaxLength " + std::to_string(value));
    Update(m_maxLength, value, Dirty::None);
}

// Positions count UTF-8 characters, not bytes. With a 5-character text, SetSelStart(9) puts the
// caret at 5. It repaints only when the caret moved or a selection was cleared.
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
    // Cut to what follows the caret: with a length of 5 and SelStart 3, SetSelLength(10) stores 2.
    Update(m_selLength, std::min(value, length - m_selStart), Dirty::Paint);
}

std::string TextBox::SelText() const {
    return Utf8Text::Mid(m_text, static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength));
}

// Rebuilds the text around the selection. For "abcdef" with SelStart 2, SelLength 3 and value
// "XY", before is "ab" and after is "f", giving "abXYf" with the caret at 4. Change is raised only
// if the text differs, but paint and mirror are always marked.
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

// Zero or one character; the empty string turns masking off.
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
    // One copy of the mask per UTF-8 character, so "abc" with "*" shows "***"; a multi-byte mask
    // is repeated whole.
    for (size_t i = Utf8Text::Length(m_text); i > 0; --i) masked += m_passwordChar;
    return masked;
}

bool TextBox::ApplyTypedCharacter(char32_t character) {
    // A locked box refuses every typed character, Backspace included.
    if (m_locked) return false;
    if (character == 8) {
        // With no selection, Backspace selects the character before the caret and deletes it
        // through SetSelText; at position 0 it does nothing.
        if (m_selLength == 0) {
            if (m_selStart == 0) return false;
            --m_selStart;
            m_selLength = 1;
        }
        SetSelText("");
        return true;
    }
    // CR or LF inserts the pair CR LF in a multi-line box and is refused in a single-line one.
    if (character == 13 || character == 10) {
        if (!m_multiLine) return false;
        SetSelText("\r\n");
        return true;
    }
    // Other control characters and DEL are dropped.
    if (character < 32 || character == 127) return false;
    const auto length = static_cast<int32_t>(Utf8Text::Length(m_text));
    // Counts the length after the selection is replaced. With 10 characters and MaxLength 10, a
    // 2-character selection gives 10 - 2 + 1 = 9 and is allowed; with no selection the result is
    // 11 and the character is refused.
    if (m_maxLength > 0 && length - m_selLength + 1 > m_maxLength) return false;
    SetSelText(Utf8Text::Encode(character));
    return true;
}

void TextBox::ApplyKey(int16_t keyCode) {
    // The length is taken before any change; Delete and the arrows use it as it was when the key
    // arrived.
    const auto length = static_cast<int32_t>(Utf8Text::Length(m_text));
    if (keyCode == KeyCodes::kDelete && !m_locked) {
        // Delete with no selection selects the next character, then removes the selection through
        // SetSelText, raising Change.
        if (m_selLength == 0 && m_selStart < length) SetSelLength(1);
        if (m_selLength > 0) SetSelText("");
    } else if (keyCode == KeyCodes::kLeft && m_selStart > 0) {
        // Arrow keys go through SetSelStart, so they also collapse any selection; Left at 0 does
        // nothing.
        SetSelStart(m_selStart - 1);
    } else if (keyCode == KeyCodes::kRight) {
        SetSelStart(std::min(length, m_selStart + 1));
    } else if (keyCode == KeyCodes::kHome) {
        SetSelStart(0);
    } else if (keyCode == KeyCodes::kEnd) {
        SetSelStart(length);
    }
}

PasteResult TextBox::ApplyPaste(std::string_view text) {
    if (m_locked) return PasteResult::Locked;
    std::string value(text);
    // Cut to MaxLength characters, unlike text set through SetText.
    if (m_maxLength > 0) value = Utf8Text::Mid(value, 0, static_cast<size_t>(m_maxLength));
    // A paste equal to the current text changes nothing and raises no Change, yet still reports
    // Pasted.
    if (value == m_text) return PasteResult::Pasted;
    // Selects the whole text and replaces it, so Change is raised once and the caret ends after
    // the pasted text.
    SetSelStart(0);
    SetSelLength(static_cast<int32_t>(Utf8Text::Length(m_text)));
    SetSelText(value);
    return PasteResult::Pasted;
}

const PropertyTable& TextBox::Properties() const {
    // The focusable control rows form the parent table.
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

void TextBox::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    painter.Rectangle(x, y, w, h, BackColor());
    // A fixed single border draws sunken and shrinks the drawing area by 2 pixels on each side;
    // the inner size never goes below 0.
    const float inset = m_borderStyle == 1 ? 2 * px : 0;
    if (m_borderStyle == 1) painter.Sunken(x, y, w, h);
    const float innerW = std::max(0.0F, w - 2 * inset), innerH = std::max(0.0F, h - 2 * inset);
    painter.BeginGroup(x + inset, y + inset, innerW, innerH);
    const std::string shown = DisplayText();
    const FontSpec& font = Font();
    const Color color = ControlPainter::TextColor(*this, ForeColor());
    const float pad = px;
    if (m_multiLine) {
        painter.TextWrapped(pad, pad, innerW - 2 * pad, shown, font, color);
    } else {
        float textX = pad;
        const float width = painter.TextWidth(shown, font);
        // Right alignment puts the text's end one pad from the right edge; centre splits the spare
        // width evenly.
        if (m_alignment == 1) textX = innerW - pad - width;
        if (m_alignment == 2) textX = (innerW - width) / 2;
        const float textY = pad;
        // The selection is highlighted only when the box has the focus and is single-line. It is
        // measured on the displayed text, so masked text highlights the mask characters.
        if (HasFocus() && m_selLength > 0) {
            const float from = painter.TextWidth(Utf8Text::Mid(shown, 0, static_cast<size_t>(m_selStart)), font);
            const float to =
                painter.TextWidth(Utf8Text::Mid(shown, 0, static_cast<size_t>(m_selStart + m_selLength)), font);
            painter.Rectangle(textX + from, textY, to - from, painter.LineHeight(font), SystemColor::kHighlight);
        }
        painter.Text(textX, textY, shown, font, color);
    }
    painter.EndGroup();
}

// The mirror gets the masked text, never the raw text when a password character is set.
void TextBox::AddMirrorLayout(nlohmann::json& layout) const { layout["displayText"] = DisplayText(); }

}  // namespace quillmet::ui
