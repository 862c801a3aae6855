// CommandButton: caption, the window's default and cancel roles, and a press in code.
#include "platform/ui/CommandButton.h"

#include "platform/ui/Form.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

CommandButton::CommandButton() {
    m_width = 1215;
    m_height = 375;
}

void CommandButton::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

void CommandButton::SetRole(bool CommandButton::*role, bool value) {
    if (value == this->*role) return;
    // A window has one default and one cancel button: taking the role takes it from the other.
    if (value)
        for (Control* control : Parent().Controls())
            if (auto* other = dynamic_cast<CommandButton*>(control); other && other != this && other->*role) {
                other->*role = false;
                other->MarkDirty(Dirty::Paint | Dirty::Mirror);
            }
    Update(this->*role, value, Dirty::Paint);
}

void CommandButton::SetDefault(bool value) { SetRole(&CommandButton::m_default, value); }
void CommandButton::SetCancel(bool value) { SetRole(&CommandButton::m_cancel, value); }

void CommandButton::SetStyle(int16_t value) { Update(m_style, CheckedEnum(*this, "Style", value, 0, 1), Dirty::Paint); }

void CommandButton::SetValue(bool value) {
    if (value) Click.Raise();
}

const PropertyTable& CommandButton::Properties() const {
    static const PropertyTable table(
        &FocusableProperties(), {
                                    Property<CommandButton>("Caption", PropertyType::String, &CommandButton::Caption,
                                                            &CommandButton::SetCaption, Variant("&OK")),
                                    Property<CommandButton>("Default", PropertyType::Boolean, &CommandButton::Default,
                                                            &CommandButton::SetDefault, Variant(true), {}, false),
                                    Property<CommandButton>("Cancel", PropertyType::Boolean, &CommandButton::Cancel,
                                                            &CommandButton::SetCancel, Variant(true), {}, false),
                                    Property<CommandButton>("Style", PropertyType::Integer, &CommandButton::Style,
                                                            &CommandButton::SetStyle, Variant(int16_t{1})),
                                });
    return table;
}

}  // namespace quillmet::ui
