// CommandButton: a push button; at most one per window is the default (Enter) and one the cancel
// (Escape) button.
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class CommandButton : public Control {
public:
    CommandButton();
    std::string_view ClassName() const override { return "CommandButton"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<CommandButton>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool CanHaveFocus() const override { return true; }
    bool ClickedBySpace() const override { return true; }
    bool PressedByEnter() const override { return true; }
    bool DoubleClickIsTwoClicks() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string value);
    // Setting one button the default (or cancel) button clears the window's previous one.
    bool Default() const { return m_default; }
    void SetDefault(bool value);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value);
    // 0 standard, 1 graphical.
    int16_t Style() const { return m_style; }
    void SetStyle(int16_t value);
    // Value = true presses the button in code: Click is raised and the value falls back to false.
    bool Value() const { return false; }
    void SetValue(bool value);

private:
    void SetRole(bool CommandButton::*role, bool value);

    std::string m_caption;
    bool m_default = false;
    bool m_cancel = false;
    int16_t m_style = 0;
};

}  // namespace quillmet::ui
