// MessageBoxCodes: the style bits of a message box (buttons, icon, default button) and its answers,
// named once for everyone who shows one through modMessageBox::ShowMessage.
#pragma once

#include <cstdint>

namespace quillmet::msgbox {

// Buttons.
constexpr int16_t kOkOnly = 0;
constexpr int16_t kOkCancel = 1;
constexpr int16_t kAbortRetryIgnore = 2;
constexpr int16_t kYesNoCancel = 3;
constexpr int16_t kYesNo = 4;
constexpr int16_t kRetryCancel = 5;
constexpr int16_t kButtonMask = 0x0F;
// Icons.
constexpr int16_t kCritical = 16;
constexpr int16_t kQuestion = 32;
constexpr int16_t kExclamation = 48;
constexpr int16_t kInformation = 64;
constexpr int16_t kIconMask = 0xF0;
// The default button, when not the first.
constexpr int16_t kDefaultButton2 = 0x100;
constexpr int16_t kDefaultButton3 = 0x200;
constexpr int16_t kDefaultButtonMask = 0x300;

// Answers.
constexpr int16_t kOk = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kAbort = 3;
constexpr int16_t kRetry = 4;
constexpr int16_t kIgnore = 5;
constexpr int16_t kYes = 6;
constexpr int16_t kNo = 7;

}  // namespace quillmet::msgbox
