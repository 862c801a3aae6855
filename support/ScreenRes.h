// ScreenRes: per-window screen scaling: from the screen's width it chooses the scale and the font
// sizes, and gives every window its command button, picture button and font sizes. A touch
// screen gets large sizes; otherwise the standard ones.
#pragma once

#include <cstdint>

namespace quillmet {

namespace ui {
class Control;
class Form;
}  // namespace ui

class ScreenRes {
public:
    // From the screen width and the twips per pixel (both 16-bit). On screens other than 640 and
    // 800 pixels wide it asks the host's measuring-context server ("Quenwick.Application") whether
    // the light edition runs; when the server cannot be created its error reaches the caller.
    void Initialize(int16_t screenWidthTwips, int16_t twipsPerPixel);
    // Initialize for the screen the windows are shown on, touch or not.
    void InitializeForScreen(bool touchScreen);

    int16_t CmdButtonWidth() const;
    int16_t CmdButtonHeight() const;
    int16_t CmdButtonFontSize() const;
    int16_t LabelFontSize() const;
    int16_t TitleFontSize() const;
    int16_t PicButtonWidth() const;
    int16_t PicButtonHeight() const;

    // A factor of 0 or below is stored as 1.
    float XAspect() const { return m_xAspect; }
    void SetXAspect(float value);
    float YAspect() const { return m_yAspect; }
    void SetYAspect(float value);

    float SCALEFACTOR() const { return m_scaleFactor; }
    int16_t ScreenWidthPix() const { return m_screenWidthPix; }
    bool TouchScreen() const { return m_touchScreen; }
    void SetTouchScreen(bool value) { m_touchScreen = value; }

    // The control's font size = LabelFontSize.
    void SetLabel(ui::Control& control) const;
    // The control's font size = CmdButtonFontSize, its width and height the command button's.
    void SetCommand(ui::Control& control) const;
    // LabelFontSize for every label, frame, text box, combo box, check box and option button.
    void SetAllLabels(ui::Form& window) const;
    // SetCommand for every command button.
    void SetAllCommands(ui::Form& window) const;

private:
    int16_t m_screenWidthPix = 0;
    float m_scaleFactor = 1;
    float m_xAspect = 1;
    float m_yAspect = 1;
    int16_t m_cmdButtonFontSize = 8;
    int16_t m_titleFontSize = 10;
    int16_t m_labelFontSize = 8;
    int16_t m_cmdButtonHeightBase = 0;
    int16_t m_cmdButtonWidthBase = 0;
    int16_t m_picButtonHeightBase = 0;
    int16_t m_picButtonWidthBase = 0;
    bool m_touchScreen = false;
};

// Rounds to the nearest whole number, halves to even (the toolkit's CInt), as 16-bit.
int16_t RoundToInteger(double value);

}  // namespace quillmet
