// modMessageBox: one message window per message.
#include "support/modMessageBox.h"

#include <cerrno>
#include <memory>

#include "support/frmMessageBox.h"

namespace quillmet::modMessageBox {
namespace {
bool g_touch = false;
}

bool TouchFlag() { return g_touch; }
void SetTouchFlag(bool value) { g_touch = value; }

std::string ProgramName() {
    // The running executable's file name, as the toolkit's App.EXEName gives it.
    return program_invocation_short_name;
}

int16_t ShowMessage(const std::string& sText, int16_t iOptions, const std::optional<std::string>& sTitle) {
    auto box = std::make_shared<frmMessageBox>();
    const int16_t answer = box->Initialize(sText, iOptions, sTitle.value_or(ProgramName()), g_touch);
    // The box is unloaded by its button; unload it in case something else ended the wait.
    box->Unload();
    return answer;
}

}  // namespace quillmet::modMessageBox
