// ScriptedMessages: the scripted answers and the record of what was shown.
#include "tests/testing/ScriptedMessages.h"

#include "support/MessageBoxCodes.h"

namespace quillmet::testing {

int16_t ScriptedMessages::Show(const std::string& text, int16_t style, const std::string& title) {
    shown.push_back({text, style, title});
    if (onShow) onShow();
    if (!m_answers.empty()) {
        int16_t answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    const int16_t buttons = style & msgbox::kButtonMask;
    return buttons == msgbox::kYesNo || buttons == msgbox::kYesNoCancel ? msgbox::kYes : msgbox::kOk;
}

}  // namespace quillmet::testing
