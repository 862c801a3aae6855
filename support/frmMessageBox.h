// frmMessageBox: the program's own modal message window, used instead of the desktop's message
// box so that its buttons are large enough on touch screens and its texts come from the string
// table. It takes the standard style bits and answers with the standard codes.
#pragma once

#include <string>

#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Timer.h"
#include "support/MessageBoxCodes.h"
#include "support/ScreenRes.h"

namespace quillmet {

class frmMessageBox : public ui::Form {
public:
    frmMessageBox();

    // Builds the window for the text and style, shows it modally and returns the answer.
    int16_t Initialize(const std::string& sText, int16_t iOptions, const std::string& sTitle, bool bTouch);

    int16_t ReturnCode() const { return m_returnCode; }
    void SetReturnCode(int16_t value) { m_returnCode = value; }
    // The number of buttons shown and the index of the default one (1 to n).
    int16_t ButtonCount() const { return m_buttonCount; }
    int16_t DefaultButtonIndex() const { return m_defaultButton; }
    bool IconShown() const { return m_iconShown; }

    ui::PictureBox& picIcon;
    ui::Label& lblMsg;
    ui::ControlArray<ui::CommandButton> cmdButton;
    ui::ImageList& imlIcons;
    ui::Timer& Timer1;

private:
    void AddButton(int16_t code, int32_t captionNumber);

    ScreenRes m_screenRes;
    bool m_touch = false;
    int16_t m_buttonCount = 0;
    int16_t m_defaultButton = 1;
    bool m_iconShown = false;
    int16_t m_returnCode = 0;
};

}  // namespace quillmet
