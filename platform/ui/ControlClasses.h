// ControlClasses: every control class of the toolkit by name, for code that walks them all (the
// generic property test, the console's palette) and for adding a control by class name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmet::ui {

class Control;
class Form;

std::vector<std::string_view> ControlClassNames();
// Adds a new control of the class to the window; raises 5 for an unknown class.
Control& AddControlOfClass(Form& form, std::string_view className, std::string name, int16_t index = -1,
                           Control* container = nullptr);

}  // namespace quillmet::ui
