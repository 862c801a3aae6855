// ControlPath: the stable address of a control as tests and the console name it:
// "frmMessageBox.cmdButton(1)" (form, control, index), "FormMeasure.picDraw", or a form alone.
// A form may be named with its handle ("frmMessageBox#4100") when two of the same name are open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmet::ui {

struct ControlPath {
    std::string form;
    std::string control;  // empty: the form itself
    int16_t index = -1;   // -1: not an array element

    // Raises AgentError 5 with the text when it is not a path.
    static ControlPath Parse(std::string_view text);
    std::string ToString() const;
    bool IsForm() const { return control.empty(); }
};

}  // namespace quillmet::ui
