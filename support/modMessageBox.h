// modMessageBox: the entry every part of the program uses to show the operator a message, and the
// program-wide touch flag that makes its buttons large.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/MessageBoxCodes.h"

namespace quillmet::modMessageBox {

// Shows the text in a new frmMessageBox with the style bits (buttons, icon, default button) and
// returns the answer (msgbox). A missing title is the program's name.
int16_t ShowMessage(const std::string& sText, int16_t iOptions = 0,
                    const std::optional<std::string>& sTitle = std::nullopt);

// Set at start-up when the host session is a touch screen or large format.
bool TouchFlag();
void SetTouchFlag(bool value);

// The title of a message box shown without one: the running program's file name.
std::string ProgramName();

}  // namespace quillmet::modMessageBox
