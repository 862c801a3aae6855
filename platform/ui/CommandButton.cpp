// CommandButton: caption, the window's default and cancel roles, and a press in code.
#include "platform/ui/CommandButton.h"

#include "platform/ui/ControlPainter.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// Width and height are in the same units as Left and Top.
CommandButton::CommandButton() {
    m_width = 1215;
    m_height = 375;
}

void CommandButton::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

// role points at m_default or m_cancel, so one routine serves both roles. Turning a role off never
// touches other buttons.
void CommandButton::SetRole(bool CommandButton::*role, bool value) {
    if (value == this->*role) return;
    // A window has one default and one cancel button: taking the role takes it from the other.
    if (value)
        for (Control* control : Parent().Controls())
            if (auto* other = dynamic_cast<CommandButton*>(control); other && other != this && other->*role) {
                // The other button's flag is written directly rather than through SetRole, so no
                // second search runs. It is marked dirty so it repaints.
                other->*role = false;
                other->MarkDirty(Dirty::Paint | Dirty::Mirror);
            }
    Update(this->*role, value, Dirty::Paint);
}

void CommandButton::SetDefault(bool value) { SetRole(&CommandButton::m_default, value); }
void CommandButton::SetCancel(bool value) { SetRole(&CommandButton::m_cancel, value); }

void CommandButton::SetStyle(int16_t value) { Update(m_style, CheckedEnum(*this, "Style", value, 0, 1), Dirty::Paint); }

void CommandButton::SetValue(bool value) {
    // Only true raises Click. Nothing is stored, so Value reads false again right after.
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

void CommandButton::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    // The background is drawn first; the frame and caption go over it.
    painter.Rectangle(x, y, w, h, BackColor());
    // A focused button is the one Enter presses, so it takes the default look from the default button.
    const Control* focused = Parent().FocusedControl();
    // Focus on any control that Enter presses moves the heavy frame to that control. Example: with
    // focus in a control that Enter does not press, the Default button keeps the frame; with focus
    // on another button, that button draws it and the Default button does not.
    const bool focusOnButton = focused && focused->PressedByEnter();
    const bool isDefault = HasFocus() || (Default() && !focusOnButton);
    if (isDefault) {
        // The heavy look is a dark outline with the raised edge drawn one pixel inside it.
        painter.Rectangle(x, y, w, h, std::nullopt, SystemColor::k3DDKShadow);
        painter.Raised(x + px, y + px, w - 2 * px, h - 2 * px);
    } else {
        painter.Raised(x, y, w, h);
    }
    painter.CentredCaption(*this, x, y, w, h, Caption(), ControlPainter::TextColor(*this, SystemColor::kButtonText));
    if (HasFocus()) {
        // The dotted focus rectangle sits 4 pixels inside the edge, drawn as four separate lines.
        const float inset = 4 * px;
        painter.Line(x + inset, y + inset, x + w - inset, y + inset, 0, 1, drawStyle::kDot);
        painter.Line(x + inset, y + h - inset, x + w - inset, y + h - inset, 0, 1, drawStyle::kDot);
        painter.Line(x + inset, y + inset, x + inset, y + h - inset, 0, 1, drawStyle::kDot);
        painter.Line(x + w - inset, y + inset, x + w - inset, y + h - inset, 0, 1, drawStyle::kDot);
    }
}

}  // namespace quillmet::ui
