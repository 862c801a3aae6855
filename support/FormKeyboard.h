// FormKeyboard: the touch-screen typewriter keyboard: a modal window that returns the text typed
// on its keys (four rows of characters, two Shift keys, Enter, Cancel, Space and Delete).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "support/ScreenRes.h"

namespace quillmet {

class FormKeyboard : public ui::Form {
public:
    FormKeyboard();

    // Opens the keyboard modally with the prompt and the value; the edited text, or the value
    // unchanged when the operator pressed Cancel.
    std::string InputString(const std::string& sPrompt, const std::string& sValue);

    // The tags of the four character rows, left to right.
    static const std::vector<std::vector<std::string>>& KeyRows();
    // A key's caption from its tag: the tag itself, or the shifted character, a line break and
    // the plain one (a shifted "&" doubled so that it is not an access key).
    static std::string KeyCaption(const std::string& tag);

    bool ShiftOn() const { return m_shift; }
    // The keys' geometry in twips, as laid out at load.
    float KeyWidth() const { return m_keyWidth; }
    float KeyHeight() const { return m_keyHeight; }
    float RowPitch() const { return m_rowPitch; }
    float FirstRowTop() const { return m_firstRowTop; }
    float RowStart(int row) const { return m_rowStart[static_cast<size_t>(row - 1)]; }
    // The key with that tag (the first Shift key for "SHIFT").
    ui::CommandButton& Key(const std::string& tag) const;

    ui::Label& lblPrompt;
    ui::TextBox& txtValue;
    ui::ControlArray<ui::CommandButton> cmdKey;

private:
    void FormLoad();
    ui::CommandButton& NewKey(const std::string& tag, const std::string& caption, float left, float top, float width);
    void KeyPressed(const std::string& tag);

    ScreenRes m_screenRes;
    std::string m_prompt;
    std::string m_value;
    std::string m_result;
    bool m_cancelled = false;
    bool m_shift = false;
    int16_t m_shiftKeys[2] = {0, 0};
    int16_t m_keyCount = 0;
    float m_keyWidth = 0;
    float m_keyHeight = 0;
    float m_rowPitch = 0;
    float m_firstRowTop = 0;
    float m_rowStart[5] = {};
};

}  // namespace quillmet
