// modWizardFields: what the number fields of the wizard pages share: the key filter, the whole
// text selected while the field has the focus, the page refreshed when it loses it, the touch
// keypad on a press, and the offset fields of the process and measuring pages.
#pragma once

#include <functional>
#include <string>

namespace quillmet {

namespace ui {
class TextBox;
}

class FormMeasure;

namespace modWizardFields {

// Which keys a number field lets through besides digits and Backspace.
struct KeyRule {
    bool negative = false;  // a leading minus sign
    bool decimal = false;   // one decimal separator of the locale
};

// Connects the key filter and the focus handling of a number field that offers no touch keypad:
// the whole text selected on getting the focus, the selection cleared and the page refreshed on
// losing it.
void ConnectNumberKeys(FormMeasure& form, ui::TextBox& box, KeyRule rule);
// Connects the key filter, the focus handling and the touch keypad (with the prompt the function
// gives when the field is pressed) of a number field.
void ConnectNumberField(FormMeasure& form, ui::TextBox& box, KeyRule rule, std::function<std::string()> keypadPrompt);

// The offset fields: txtExtra(0) and (2) edit the calculation object's Offset, (1) and (3) its
// Offset2. Text that is not a number is ignored.
void ConnectOffsetField(FormMeasure& form, ui::TextBox& box);
// Shows Offset and Offset2 in the agent's linear format in the two fields.
void ShowOffsets(FormMeasure& form, ui::TextBox& offset1, ui::TextBox& offset2);

}  // namespace modWizardFields
}  // namespace quillmet
