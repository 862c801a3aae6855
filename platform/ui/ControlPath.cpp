// ControlPath: parsing and writing control paths.
#include "platform/ui/ControlPath.h"

#include <cctype>

#include "platform/automation/AgentError.h"

namespace quillmet::ui {
namespace {

// Every parse failure goes through here, raising AgentError with kInvalidProcedureCall and the
// whole input text, so the message shows the path as it was given.
[[noreturn]] void Malformed(std::string_view text, const char* why) {
    throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.ControlPath",
                     "invalid control path '" + std::string(text) + "': " + why);
}

bool IsName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

ControlPath ControlPath::Parse(std::string_view text) {
    ControlPath path;
    // Everything before the first dot is the window, with an optional #handle; with no dot the
    // whole text is the window and the result is a form path.
    const auto dot = text.find('.');
    const std::string_view form = text.substr(0, dot);
    const auto hash = form.find('#');
    if (!IsName(form.substr(0, hash))) Malformed(text, "the window name must be letters, digits and _");
    if (hash != std::string_view::npos) {
        const std::string_view handle = form.substr(hash + 1);
        if (handle.empty() || handle.find_first_not_of("0123456789") != std::string_view::npos)
            Malformed(text, "a window handle after # must be a number");
    }
    // The form keeps its #handle suffix, so ToString writes it back and "frmMessageBox#4100"
    // survives a round trip.
    path.form = std::string(form);
    if (dot == std::string_view::npos) return path;
    std::string_view control = text.substr(dot + 1);
    const auto open = control.find('(');
    if (open != std::string_view::npos) {
        if (control.back() != ')') Malformed(text, "an index must be closed with )");
        // The digits sit between the parenthesis and the final ')': for "cmdButton(12)", size 13
        // and open 9 give 13 − 9 − 2 = 2 characters, "12".
        const std::string_view digits = control.substr(open + 1, control.size() - open - 2);
        // At most five digits keeps stoi within int; leading zeros pass, so "cmd(007)" gives index
        // 7 and ToString writes "cmd(7)".
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            Malformed(text, "the index must be a number from 0 to 32767");
        const int value = std::stoi(std::string(digits));
        if (value > 32767) Malformed(text, "the index must be a number from 0 to 32767");
        path.index = static_cast<int16_t>(value);
        control = control.substr(0, open);
    }
    if (!IsName(control)) Malformed(text, "the control name must be letters, digits and _");
    path.control = std::string(control);
    return path;
}

std::string ControlPath::ToString() const {
    std::string text = form;
    if (control.empty()) return text;
    text += "." + control;
    if (index >= 0) text += "(" + std::to_string(index) + ")";
    return text;
}

}  // namespace quillmet::ui
