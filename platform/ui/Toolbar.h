// Toolbar: a row of buttons addressed by key, each with an image of the toolbar's image list, a
// tool tip and an enabled state; a click on an enabled button raises ButtonClick.
#pragma once

#include <vector>

#include "platform/automation/VariantArray.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

namespace ToolbarButtonStyle {
constexpr int16_t kDefault = 0;
constexpr int16_t kCheck = 1;
constexpr int16_t kButtonGroup = 2;
constexpr int16_t kSeparator = 3;
}  // namespace ToolbarButtonStyle

struct ToolbarButton {
    std::string key;
    std::string caption;
    std::string image;  // key of an image in the toolbar's image list
    std::string toolTipText;
    bool enabled = true;
    bool visible = true;
    int16_t style = ToolbarButtonStyle::kDefault;
    int16_t value = 0;  // 1 pressed (check and group buttons)
    bool operator==(const ToolbarButton&) const = default;
};

class Toolbar : public Control {
public:
    Toolbar();
    std::string_view ClassName() const override { return "Toolbar"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Toolbar>(); }
    void OnPaint(ControlPainter& painter) const override;

    // The name of the window's image list that gives the button images.
    const std::string& ImageList() const { return m_imageList; }
    void SetImageList(std::string value);
    float ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(float value);
    float ButtonHeight() const { return m_buttonHeight; }
    void SetButtonHeight(float value);

    // Buttons, 1-based; keys are unique and not numbers (35602, 35603).
    ToolbarButton& AddButton(std::string key, std::string caption = {}, int16_t style = ToolbarButtonStyle::kDefault,
                             std::string image = {});
    int32_t ButtonCount() const { return static_cast<int32_t>(m_buttons.size()); }
    // Raise 35600 or 35601 for a missing button.
    const ToolbarButton& Button(int32_t index) const;
    const ToolbarButton& Button(std::string_view key) const;
    int32_t ButtonIndex(std::string_view key) const;  // 0 when missing
    void SetButtonEnabled(std::string_view key, bool value);
    void SetButtonVisible(std::string_view key, bool value);
    void SetButtonImage(std::string_view key, std::string value);
    void SetButtonToolTip(std::string_view key, std::string value);
    void SetButtonValue(std::string_view key, int16_t value);
    void ClearButtons();

    // A button as a list property: (key, caption, image, tool tip, enabled, visible, style, value).
    VariantArray ButtonList() const;
    void SetButtonList(const VariantArray& buttons);

    // A person's click on a button: nothing when the button or the toolbar cannot be pressed;
    // a check button toggles; then ButtonClick. Returns whether the click was taken.
    bool PressButton(std::string_view key);

    Event<const ToolbarButton&> ButtonClick{this, "ButtonClick"};

private:
    ToolbarButton& Mutable(std::string_view key);

    std::vector<ToolbarButton> m_buttons;
    std::string m_imageList;
    float m_buttonWidth = 360;
    float m_buttonHeight = 330;
};

}  // namespace quillmet::ui
