// modWizardFields: number fields and the offset fields of the wizard pages.
#include "wizard/modWizardFields.h"

#include "agent/Measure.h"
#include "platform/locale/NumberFormat.h"
#include "platform/ui/TextBox.h"
#include "support/modUtilities.h"
#include "wizard/FormMeasure.h"

namespace quillmet::modWizardFields {

// Both lambdas hold the box and the form by reference, so both must outlive these connections. The
// key filter takes the rule's negative and decimal flags as copied when connecting.
void ConnectNumberKeys(FormMeasure& form, ui::TextBox& box, KeyRule rule) {
    box.KeyPress.Connect(
        [&box, rule](int16_t& key) { modUtilities::NumericKeyFilter(key, box, rule.negative, rule.decimal); });
    box.GotFocus.Connect([&box] { modUtilities::SelectText(box, true); });
    // The page is refreshed only when the form has an agent, so a field can lose the focus before
    // an agent exists without any refresh.
    box.LostFocus.Connect([&form, &box] {
        modUtilities::SelectText(box, false);
        if (form.HasAgent()) form.RefreshPageState();
    });
}

void ConnectNumberField(FormMeasure& form, ui::TextBox& box, KeyRule rule, std::function<std::string()> keypadPrompt) {
    ConnectNumberKeys(form, box, rule);
    // The prompt function moves into the handler. An empty function gives an empty prompt string,
    // and a press does nothing until the form has an agent.
    box.MouseDown.Connect([&form, &box, prompt = std::move(keypadPrompt)](int16_t, int16_t, float, float) {
        if (form.HasAgent()) form.Agent().TouchKeyPad(prompt ? prompt() : std::string(), box);
    });
}

void ConnectOffsetField(FormMeasure& form, ui::TextBox& box) {
    ConnectNumberField(form, box, KeyRule{true, true}, {});
    // The parity of the box's index picks the offset: index 3 gives 3 % 2 == 1, so Offset2; index
    // 2 gives Offset.
    const bool second = box.Index() % 2 == 1;
    box.Change.Connect([&form, &box, second] {
        if (!form.HasAgent()) return;
        const ParsedNumber number = ParseNumber(box.Text());
        // Text that fails to parse leaves the calculation object's offset as it was, rather than
        // setting it to zero.
        if (!number.Ok()) return;
        if (second)
            form.FmcOrRaise().SetOffset2(number.value);
        else
            form.FmcOrRaise().SetOffset(number.value);
    });
}

void ShowOffsets(FormMeasure& form, ui::TextBox& offset1, ui::TextBox& offset2) {
    // A shown value goes back to the calculation object through the field's change, at the shown precision.
    offset1.SetText(FormatNumber(form.FmcOrRaise().Offset(), form.LinearFormat()));
    offset2.SetText(FormatNumber(form.FmcOrRaise().Offset2(), form.LinearFormat()));
}

}  // namespace quillmet::modWizardFields
