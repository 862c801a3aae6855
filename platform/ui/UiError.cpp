// UiError: raising the toolkit's errors with the control that caused them.
#include "platform/ui/UiError.h"

#include "platform/automation/AgentError.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

// The source is "Quillmet." followed by the class name, for example "Quillmet.VScrollBar", and the
// control's path is appended to the description after a colon.
void ThrowUiError(int32_t number, const Control& control, const std::string& description) {
    throw AgentError(number, "Quillmet." + std::string(control.ClassName()), description + ": " + control.Path());
}

// Both bounds are inclusive: with low 0 and high 2, a value of 2 comes back unchanged and 3 raises
// 380 naming the property and the value.
int16_t CheckedEnum(const Control& control, std::string_view property, int16_t value, int16_t low, int16_t high) {
    if (value < low || value > high)
        ThrowUiError(kInvalidPropertyValue, control,
                     "invalid property value: " + std::string(property) + " " + std::to_string(value));
    return value;
}

}  // namespace quillmet::ui
