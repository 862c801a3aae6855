// ScreenRes: the scale and font sizes of a screen width, and applying them to windows.
#include "support/ScreenRes.h"

#include <cmath>

#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatchable.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"

namespace quillmet {
namespace {

// Whether the measuring-context server knows the context: an object (not Nothing) came back.
bool HasContext(Dispatchable& server, const char* name) {
    // The context name is the single argument of the server's GetContext method.
    Variant arguments[] = {Variant(name)};
    const Variant context = Invoke(server, "GetContext", MemberKind::Method, arguments);
    // Nothing arrives as an object variant with a null pointer, so both tests are needed.
    return context.IsObject() && context.ToObject() != nullptr;
}

}  // namespace

int16_t RoundToInteger(double value) {
    // For example, 2.5 gives 2, 3.5 gives 4 and 1031.25 gives 1031.
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    // Values outside the 16-bit range raise an overflow instead of wrapping.
    if (rounded < -32768 || rounded > 32767)
        throw AgentError(vbError::kOverflow, "Quillmet.ScreenRes",
                         "overflow: " + std::to_string(value) + " is not 16-bit");
    return static_cast<int16_t>(rounded);
}

void ScreenRes::InitializeForScreen(bool touchScreen) {
    // Both are handed on as 16-bit numbers, as the scaling has always taken them.
    Initialize(static_cast<int16_t>(ui::Screen::Width()), static_cast<int16_t>(ui::Screen::TwipsPerPixelX()));
    // Initialize always ends with touch on, so this call must follow it to have effect.
    SetTouchScreen(touchScreen);
}

void ScreenRes::Initialize(int16_t screenWidthTwips, int16_t twipsPerPixel) {
    // Rejected before the division below can divide by zero.
    if (twipsPerPixel <= 0)
        throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.ScreenRes",
                         "invalid procedure call: twips per pixel " + std::to_string(twipsPerPixel));
    // Integer division: 12000 twips at 15 per pixel gives 800. Any width other than exactly 640 or
    // 800, such as 1024, takes the large branch.
    m_screenWidthPix = static_cast<int16_t>(screenWidthTwips / twipsPerPixel);
    m_xAspect = 1;
    m_yAspect = 1;
    if (m_screenWidthPix == 640) {
        m_scaleFactor = 1.0F;
        m_cmdButtonFontSize = 8;
        m_titleFontSize = 18;
        m_labelFontSize = 10;
    } else if (m_screenWidthPix == 800) {
        m_scaleFactor = 1.25F;
        m_cmdButtonFontSize = 12;
        m_titleFontSize = 22;
        m_labelFontSize = 10;
    } else {
        m_scaleFactor = 1.6F;
        m_cmdButtonFontSize = 14;
        m_titleFontSize = 28;
        m_labelFontSize = 12;
        // The light edition of the host runs on large screens with smaller titles and labels.
        ObjectRef server = CreateObject("Quenwick.Application");
        const bool light = HasContext(*server, "Brisel\\Online") || HasContext(*server, "Brisel\\Offline");
        // The server is released as soon as both contexts have been asked.
        server.reset();
        if (light) {
            m_titleFontSize = 22;
            m_labelFontSize = 10;
        }
    }
    // The products are taken in single precision, as the sizes were computed.
    m_picButtonHeightBase = RoundToInteger(840.0F * m_scaleFactor);
    m_picButtonWidthBase = RoundToInteger(2400.0F * m_scaleFactor);
    m_cmdButtonHeightBase = RoundToInteger(540.0F * m_scaleFactor);
    m_cmdButtonWidthBase = RoundToInteger(825.0F * m_scaleFactor);
    m_touchScreen = true;
}

int16_t ScreenRes::CmdButtonWidth() const {
    // The aspect multiplies the base: 1031 with an x aspect of 1.2 gives 1237. Without touch the
    // fixed 1200 by 360 ignores both aspects.
    return m_touchScreen ? RoundToInteger(static_cast<float>(m_cmdButtonWidthBase) * m_xAspect) : int16_t{1200};
}

int16_t ScreenRes::CmdButtonHeight() const {
    return m_touchScreen ? RoundToInteger(static_cast<float>(m_cmdButtonHeightBase) * m_yAspect) : int16_t{360};
}

int16_t ScreenRes::CmdButtonFontSize() const { return m_touchScreen ? m_cmdButtonFontSize : int16_t{8}; }
int16_t ScreenRes::LabelFontSize() const { return m_touchScreen ? m_labelFontSize : int16_t{8}; }
int16_t ScreenRes::TitleFontSize() const { return m_touchScreen ? m_titleFontSize : int16_t{10}; }

int16_t ScreenRes::PicButtonWidth() const {
    // Picture buttons scale whether touch is on or not.
    return RoundToInteger(static_cast<float>(m_picButtonWidthBase) * m_xAspect);
}
int16_t ScreenRes::PicButtonHeight() const {
    return RoundToInteger(static_cast<float>(m_picButtonHeightBase) * m_yAspect);
}

// Keeps the products in the size getters positive.
void ScreenRes::SetXAspect(float value) { m_xAspect = value <= 0 ? 1.0F : value; }
void ScreenRes::SetYAspect(float value) { m_yAspect = value <= 0 ? 1.0F : value; }

void ScreenRes::SetLabel(ui::Control& control) const { control.SetFontSize(LabelFontSize()); }

void ScreenRes::SetCommand(ui::Control& control) const {
    control.SetFontSize(CmdButtonFontSize());
    control.SetWidth(CmdButtonWidth());
    control.SetHeight(CmdButtonHeight());
}

void ScreenRes::SetAllLabels(ui::Form& window) const {
    // Other control kinds are skipped.
    for (ui::Control* control : window.Controls())
        if (dynamic_cast<ui::Label*>(control) || dynamic_cast<ui::Frame*>(control) ||
            dynamic_cast<ui::TextBox*>(control) || dynamic_cast<ui::ComboBox*>(control) ||
            dynamic_cast<ui::CheckBox*>(control) || dynamic_cast<ui::OptionButton*>(control))
            SetLabel(*control);
}

void ScreenRes::SetAllCommands(ui::Form& window) const {
    // Scales width, height and font of command buttons only.
    for (ui::Control* control : window.Controls())
        if (dynamic_cast<ui::CommandButton*>(control)) SetCommand(*control);
}

}  // namespace quillmet
