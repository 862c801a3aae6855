// TextBox: an edit box: text with a selection, a length limit, a locked (read-only) state and a
// password character. Typing goes through KeyPress first, where a handler may drop the key.
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class TextBox : public Control {
public:
    TextBox();
    std::string_view ClassName() const override { return "TextBox"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<TextBox>(); }
    void OnPaint(ControlPainter& painter) const override;
    void AddMirrorLayout(nlohmann::json& layout) const override;
    bool CanHaveFocus() const override { return true; }
    // Delete removes the selection or the character after the caret; the arrows, Home and End
    // move the caret.
    void ApplyKey(int16_t keyCode) override;
    // Cut to MaxLength as a paste is, replacing the whole text.
    PasteResult ApplyPaste(std::string_view text) override;

    // Setting the text raises Change when it differs and puts the caret at the start.
    const std::string& Text() const { return m_text; }
    void SetText(std::string value);
    bool Locked() const { return m_locked; }
    void SetLocked(bool value);
    // 0: no limit. Limits typing only, as the toolkit's does; text set in code is kept whole.
    int32_t MaxLength() const { return m_maxLength; }
    void SetMaxLength(int32_t value);
    // Selection in characters; SelStart beyond the end is taken as the end, SelLength is cut to
    // what follows SelStart. Negative values raise 380.
    int32_t SelStart() const { return m_selStart; }
    void SetSelStart(int32_t value);
    int32_t SelLength() const { return m_selLength; }
    void SetSelLength(int32_t value);
    // The selected text; setting it replaces the selection (raising Change) and leaves the caret
    // after the new text.
    std::string SelText() const;
    void SetSelText(const std::string& value);
    // Shown instead of each character when not empty.
    const std::string& PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(std::string value);
    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool value);
    // 0 left, 1 right, 2 centre.
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t value);
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t value);

    // The text as it is shown (masked by the password character).
    std::string DisplayText() const;

    // What a typed character does once KeyPress has let it through: Backspace (8) deletes the
    // selection or the character before the caret; printable characters replace the selection
    // unless the box is locked or full. Returns whether the text changed.
    bool ApplyTypedCharacter(char32_t character) override;

    Event<> Change{this, "Change"};

private:
    std::string m_text;
    bool m_locked = false;
    int32_t m_maxLength = 0;
    int32_t m_selStart = 0;
    int32_t m_selLength = 0;
    std::string m_passwordChar;
    bool m_multiLine = false;
    int16_t m_alignment = 0;
    int16_t m_borderStyle = 1;
};

}  // namespace quillmet::ui
