// frmMessageBox: buttons from the style, the icon, the window sized to the text, and the answer.
#include "support/frmMessageBox.h"

#include <cmath>

#include "platform/canvas/TextMeasure.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Screen.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

// The four icons, 32 pixels square, drawn as SVG of their own so that a window's snapshot holds them.
std::string IconSource(std::string_view body) {
    // Wraps each body in an SVG root with a 32-by-32 view box.
    return "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>" + std::string(body) +
           "</svg>";
}

const std::string& CriticalIcon() {
    // Built on the first call; later calls return the same string.
    static const std::string icon = IconSource(
        "<circle cx='16' cy='16' r='14.5' fill='rgb(204,0,0)' stroke='rgb(128,0,0)'/>"
        "<path d='M10 10 L22 22 M22 10 L10 22' stroke='white' stroke-width='3.5' stroke-linecap='round'/>");
    return icon;
}

const std::string& ExclamationIcon() {
    static const std::string icon = IconSource(
        "<path d='M16 2 L31 29 L1 29 Z' fill='rgb(255,214,0)' stroke='rgb(120,90,0)' stroke-linejoin='round'/>"
        "<path d='M16 10 L16 20' stroke='black' stroke-width='3.5' stroke-linecap='round'/>"
        "<circle cx='16' cy='25' r='2' fill='black'/>");
    return icon;
}

const std::string& InformationIcon() {
    static const std::string icon = IconSource(
        "<circle cx='16' cy='16' r='14.5' fill='rgb(30,90,200)' stroke='rgb(10,40,110)'/>"
        "<circle cx='16' cy='9' r='2.3' fill='white'/>"
        "<path d='M16 14 L16 25' stroke='white' stroke-width='4' stroke-linecap='round'/>");
    return icon;
}

const std::string& QuestionIcon() {
    static const std::string icon = IconSource(
        "<circle cx='16' cy='16' r='14.5' fill='rgb(30,90,200)' stroke='rgb(10,40,110)'/>"
        "<path d='M11.5 12 C11.5 6 20.5 6 20.5 12 C20.5 16 16 16 16 20' fill='none' stroke='white' stroke-width='3.2' "
        "stroke-linecap='round'/>"
        "<circle cx='16' cy='25' r='2' fill='white'/>");
    return icon;
}

}  // namespace

frmMessageBox::frmMessageBox()
    : ui::Form("frmMessageBox"),
      picIcon(Add<ui::PictureBox>("picIcon")),
      lblMsg(Add<ui::Label>("lblMsg")),
      cmdButton(*this, "cmdButton"),
      imlIcons(Add<ui::ImageList>("imlIcons")),
      Timer1(Add<ui::Timer>("Timer1")) {
    SetCaption("Message Box");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    Move(0, 0, 4800, 2400);
    picIcon.Move(150, 240, 480, 480);
    picIcon.SetBorderStyle(0);
    picIcon.SetAutoRedraw(true);
    picIcon.SetTabStop(false);
    lblMsg.Move(150, 240, 3000, 495);
    lblMsg.SetWordWrap(true);
    // Index 0 is the template and stays hidden; AddButton loads the visible ones from index 1.
    auto& button = Add<ui::CommandButton>("cmdButton", 0);
    button.Move(150, 1200, 1215, 375);
    button.SetVisible(false);
    imlIcons.SetImageWidth(32);
    imlIcons.SetImageHeight(32);
    // Each picture is 480 by 480, the size set for picIcon above.
    imlIcons.Add("Critical", Picture{CriticalIcon(), 480, 480});
    imlIcons.Add("Exclamation", Picture{ExclamationIcon(), 480, 480});
    imlIcons.Add("Information", Picture{InformationIcon(), 480, 480});
    imlIcons.Add("Question", Picture{QuestionIcon(), 480, 480});
    Timer1.SetInterval(250);

    LoadEvent.Connect([this] { modUtilities::ApplySystemFont(*this); });
    Activate.Connect([this] {
        // Guards against a default index that was never loaded.
        if (!cmdButton.Exists(m_defaultButton)) return;
        ui::CommandButton& chosen = cmdButton(m_defaultButton);
        chosen.SetDefault(true);
        // Focus is set only when the button can take it; it stays the default button either way.
        if (chosen.CanTakeFocusNow()) chosen.SetFocus();
        SetTopMost(true);
    });
    cmdButton.ForEach([this](ui::CommandButton& pressed) {
        pressed.Click.Connect([this, &pressed] {
            // The Tag holds the answer code as text, set in AddButton; the click turns it back
            // into the code before closing the window.
            m_returnCode = Variant(pressed.Tag()).ToInteger();
            Unload();
        });
    });
    // Lets waiting window messages run while the box is up.
    Timer1.TimerEvent.Connect([] { MessageLoop::Current().DoEvents(); });
}

void frmMessageBox::AddButton(int16_t code, int32_t captionNumber) {
    // The pre-increment numbers the buttons 1, 2, 3 in the order they are added.
    ui::CommandButton& button = cmdButton.Load(++m_buttonCount);
    button.SetVisible(true);
    button.SetCaption(modStringRes::GetText(captionNumber));
    button.SetTag(std::to_string(code));
    // Only an answer of Cancel marks the cancel button, so Abort/Retry/Ignore has none.
    if (code == msgbox::kCancel) button.SetCancel(true);
}

int16_t frmMessageBox::Initialize(const std::string& sText, int16_t iOptions, const std::string& sTitle, bool bTouch) {
    // 1. Scaling, state and title.
    m_screenRes.Initialize(static_cast<int16_t>(ui::Screen::Width()),
                           static_cast<int16_t>(ui::Screen::TwipsPerPixelX()));
    // Set after Initialize, which always turns touch on.
    m_screenRes.SetTouchScreen(bTouch);
    m_touch = bTouch;
    m_buttonCount = 0;
    m_iconShown = false;
    SetCaption(sTitle);
    // The form is loaded before the buttons are added and sized.
    Load();

    // 2. The buttons. A style outside the six known ones shows OK, so that the box can be closed.
    switch (iOptions & msgbox::kButtonMask) {
        case msgbox::kOkCancel:
            AddButton(msgbox::kOk, textId::kOk);
            AddButton(msgbox::kCancel, textId::kCancel);
            break;
        case msgbox::kAbortRetryIgnore:
            AddButton(msgbox::kAbort, textId::kAbort);
            AddButton(msgbox::kRetry, textId::kRetry);
            AddButton(msgbox::kIgnore, textId::kIgnore);
            break;
        case msgbox::kYesNoCancel:
            AddButton(msgbox::kYes, textId::kYes);
            AddButton(msgbox::kNo, textId::kNo);
            AddButton(msgbox::kCancel, textId::kCancel);
            break;
        case msgbox::kYesNo:
            AddButton(msgbox::kYes, textId::kYes);
            AddButton(msgbox::kNo, textId::kNo);
            break;
        case msgbox::kRetryCancel:
            AddButton(msgbox::kRetry, textId::kRetry);
            AddButton(msgbox::kCancel, textId::kCancel);
            break;
        // For example, style 6 has no case and shows OK alone.
        default: AddButton(msgbox::kOk, textId::kOk); break;
    }
    // Every command button, the hidden template included: the sizing below reads the template.
    if (m_touch) m_screenRes.SetAllCommands(*this);

    // 3. The default button.
    m_defaultButton = 1;
    const int defaultBits = iOptions & msgbox::kDefaultButtonMask;
    // Yes/No with DefaultButton2 (4 | 0x100) makes No the default. OK alone with DefaultButton3
    // keeps 1, because a default past the last button is ignored.
    if (defaultBits == msgbox::kDefaultButton2 && m_buttonCount > 1) m_defaultButton = 2;
    if (defaultBits == msgbox::kDefaultButton3 && m_buttonCount > 2) m_defaultButton = 3;

    // 4. The icon.
    const char* icon = nullptr;
    // Question with Yes/No, 32 | 4 = 36, masks to 32.
    switch (iOptions & msgbox::kIconMask) {
        case msgbox::kCritical: icon = "Critical"; break;
        case msgbox::kQuestion: icon = "Question"; break;
        case msgbox::kExclamation: icon = "Exclamation"; break;
        case msgbox::kInformation: icon = "Information"; break;
        default: break;
    }
    if (icon) {
        imlIcons.Draw(icon, picIcon.Drawing(), 0, 0);
        m_iconShown = true;
    } else {
        // With no icon, the left margin below is 150.
        picIcon.SetVisible(false);
    }

    // 5. The window sized to the text.
    const float px = static_cast<float>(ui::Screen::TwipsPerPixelX());
    const ui::CommandButton& templateButton = cmdButton(0);
    const float maxTextWidth = ui::Screen::Width() - 3000;  // A
    const float labelTop = lblMsg.Top();                    // B
    const float minWidth =
        std::max(static_cast<float>(m_buttonCount) * (templateButton.Width() + 150) + 150, 3700.0F);  // C
    if (bTouch) {
        SetFontSize(m_screenRes.LabelFontSize());
        lblMsg.SetFontSize(m_screenRes.LabelFontSize());
    } else {
        SetFontSize(lblMsg.FontSize());
    }
    auto& measure = TextMeasure::Instance();
    float textWidth = measure.WidthTwips(sText, Font(), px) + 4 * px;                        // D
    const float leftMargin = m_iconShown ? picIcon.Left() + picIcon.Width() + 150 : 150.0F;  // E
    // With an icon the margin is 150 + 480 + 150 = 780, so text narrower than 2770 is widened to
    // 3400.
    if (textWidth + leftMargin + 150 < minWidth) textWidth = minWidth - 300;
    const float labelWidth =
        maxTextWidth < leftMargin + textWidth + 150 ? maxTextWidth - leftMargin - 150 : textWidth;  // L
    // The wrap is measured in whole pixels: 8070 at 15 twips per pixel gives 538.
    const int widthPixels = static_cast<int>(std::nearbyint(labelWidth / px));
    const float textHeight = static_cast<float>(measure.Wrap(sText, Font(), widthPixels, px).heightPixels) * px;
    // Adds the frame and title height (Height minus ScaleHeight) and the label's top offset to the
    // wrapped text height.
    const float labelHeight = textHeight + (Height() - ScaleHeight()) + labelTop;  // M
    const float buttonAllowance = templateButton.Height() + 300;                   // O
    SetWidth((leftMargin - 150) + labelWidth + 300);
    // At least 1080 twips below the label, more when the button is taller than 780.
    SetHeight(labelHeight + buttonAllowance < 1080 ? labelHeight + 1080 : labelHeight + buttonAllowance);
    lblMsg.Move(leftMargin, labelTop, labelWidth, labelHeight);
    // A 1500-high label with a 480 icon and top 240 gives (1500 − 480)/2 − 240 = 270; the result
    // never goes above the label's top.
    if (m_iconShown) picIcon.SetTop(std::max(labelTop, (labelHeight - picIcon.Height()) / 2 - labelTop));

    // 6. The buttons along the bottom right.
    const ui::CommandButton& first = cmdButton(1);
    const float step = first.Width() + 150;
    // Sizes come from button 1; the buttons are assumed to share one size.
    const float right = Width() - first.Width() - 150;
    const float top = Height() - first.Height() - 450;
    for (int16_t i = 1; i <= m_buttonCount; ++i)
        cmdButton(i).Move(right - static_cast<float>(m_buttonCount - i) * step, top);

    // 7. Centred, captioned and shown.
    modUtilities::CentreForm(*this);
    // The caption is set after all sizing, which measured sText directly.
    lblMsg.SetCaption(sText);
    Timer1.SetEnabled(true);
    Show(ui::ShowMode::Modal);
    // m_returnCode is not reset here; it is 0 until a button click sets it.
    return m_returnCode;
}

}  // namespace quillmet
