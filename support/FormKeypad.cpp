// FormKeypad: the keypad's layout from the screen scaling, its keys and its entries.
#include "support/FormKeypad.h"

#include "platform/automation/AgentError.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf8Text.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {

// lblNumber is created inside picDisplay. The bracketed captions are placeholders that FormLoad
// replaces with text from the string resources.
FormKeypad::FormKeypad()
    : ui::Form("FormKeypad"),
      lblPrompt(Add<ui::Label>("lblPrompt")),
      picDisplay(Add<ui::PictureBox>("picDisplay")),
      lblNumber(Add<ui::Label>("lblNumber", -1, &picDisplay)),
      cmdDigit(*this, "cmdDigit"),
      cmdPeriod(Add<ui::CommandButton>("cmdPeriod")),
      cmdSign(Add<ui::CommandButton>("cmdSign")),
      cmdDel(Add<ui::CommandButton>("cmdDel")),
      cmdClr(Add<ui::CommandButton>("cmdClr")),
      cmdEnter(Add<ui::CommandButton>("cmdEnter")),
      cmdCancel(Add<ui::CommandButton>("cmdCancel")) {
    SetCaption("[Keypad]");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    lblPrompt.Move(120, 120, 4000, 495);
    lblPrompt.SetWordWrap(true);
    picDisplay.Move(120, 720, 4000, 540);
    picDisplay.SetBackColor(ui::SystemColor::kWindowBackground);
    picDisplay.SetTabStop(false);
    lblNumber.Move(60, 60, 3800, 375);
    lblNumber.SetAlignment(1);
    lblNumber.SetBackStyle(0);
    // Each digit key is loaded at the index equal to its digit, so the click handler passes
    // Index() straight to Digit.
    for (int16_t digit = 0; digit <= 9; ++digit)
        Add<ui::CommandButton>("cmdDigit", digit).SetCaption(std::to_string(digit));
    cmdPeriod.SetCaption(".");
    cmdSign.SetCaption("+/-");
    cmdDel.SetCaption("[Del]");
    cmdClr.SetCaption("[Clr]");
    cmdEnter.SetCaption("[<]");
    cmdEnter.SetDefault(true);
    cmdCancel.SetCaption("[Cancel]");
    cmdCancel.SetCancel(true);

    LoadEvent.Connect([this] { FormLoad(); });
    cmdDigit.ForEach([this](ui::CommandButton& key) { key.Click.Connect([this, &key] { Digit(key.Index()); }); });
    cmdPeriod.Click.Connect([this] { Period(); });
    cmdSign.Click.Connect([this] { Sign(); });
    cmdDel.Click.Connect([this] {
        // Del removes the last UTF-8 character and does nothing when the number is empty.
        const size_t length = ui::Utf8Text::Length(m_number);
        if (length > 0) SetNumber(ui::Utf8Text::Mid(m_number, 0, length - 1));
    });
    cmdClr.Click.Connect([this] { SetNumber(""); });
    cmdEnter.Click.Connect([this] {
        // An empty entry becomes "0", so Run always converts some text after Enter.
        if (m_number.empty()) SetNumber("0");
        Unload();
    });
    cmdCancel.Click.Connect([this] {
        // Cancel throws away what was typed and puts back the default, or "0" when there was none.
        if (m_default.empty()) m_default = "0";
        SetNumber(m_default);
        Unload();
    });
}

void FormKeypad::FormLoad() {
    modUtilities::ApplySystemFont(*this);
    m_screenRes.Initialize(static_cast<int16_t>(ui::Screen::Width()),
                           static_cast<int16_t>(ui::Screen::TwipsPerPixelX()));

    SetCaption(modStringRes::GetText(110035));
    cmdEnter.SetCaption(modStringRes::GetText(110036));
    cmdClr.SetCaption(modStringRes::GetText(110037));
    cmdDel.SetCaption(modStringRes::GetText(110038));
    cmdCancel.SetCaption(modStringRes::GetText(textId::kCancel));
    cmdPeriod.SetCaption(ui::Utf8Text::Encode(modUtilities::DecimalSeparatorKey()));
    m_screenRes.SetAllCommands(*this);
    lblPrompt.SetFontSize(m_screenRes.LabelFontSize());
    lblNumber.SetFontSize(m_screenRes.CmdButtonFontSize());

    const float w = m_screenRes.CmdButtonWidth();
    const float h = m_screenRes.CmdButtonHeight();
    // Four columns w wide with 120-twip gaps: with w = 1000 their lefts are 120, 1240, 2360 and
    // 3480.
    const float column[] = {120, w + 240, 2 * w + 360, 3 * w + 480};
    const auto place = [](ui::CommandButton& key, float left, float top) { key.Move(left, top); };
    // Rows step by h + 120, with 120 more before Cancel's row: with h = 600 they are 1380, 2100,
    // 2820, 3540 and 4380.
    const float row1 = 1380, row2 = h + 1500, row3 = 2 * h + 1620, row4 = 3 * h + 1740, row5 = 4 * h + 1980;
    place(cmdDigit(7), column[0], row1);
    place(cmdDigit(8), column[1], row1);
    place(cmdDigit(9), column[2], row1);
    place(cmdClr, column[3], row1);
    place(cmdDigit(4), column[0], row2);
    place(cmdDigit(5), column[1], row2);
    place(cmdDigit(6), column[2], row2);
    place(cmdDel, column[3], row2);
    place(cmdDigit(1), column[0], row3);
    place(cmdDigit(2), column[1], row3);
    place(cmdDigit(3), column[2], row3);
    place(cmdEnter, column[3], row3);
    // Enter is made about twice as tall, so it also covers column 4 of row 4, which is left free.
    cmdEnter.SetHeight(2 * cmdEnter.Height() + 135);
    place(cmdDigit(0), column[0], row4);
    place(cmdPeriod, column[1], row4);
    place(cmdSign, column[2], row4);
    // Cancel is three keys wide; its left is set once the client width is known, to centre it.
    cmdCancel.Move(0, row5, 3 * w, h);

    // From the first column's left to the last column's right is four keys and three 120 gaps.
    const float boxWidth = 4 * w + 360;
    lblPrompt.SetWidth(boxWidth);
    picDisplay.SetWidth(boxWidth);
    // The number is centred vertically within the display box's inner height.
    lblNumber.Move(60, (picDisplay.ScaleHeight() - lblNumber.Height()) / 2, boxWidth - 200, lblNumber.Height());

    // The width of the keys plus a 120 margin on each side.
    const float clientWidth = 4 * w + 360 + 240;
    const float clientHeight = cmdCancel.Top() + cmdCancel.Height() + 120;
    SetWidth(clientWidth + (Width() - ScaleWidth()));
    SetHeight(clientHeight + (Height() - ScaleHeight()));
    cmdCancel.SetLeft((ScaleWidth() - cmdCancel.Width()) / 2);
    modUtilities::CentreForm(*this);
    // Clears the display at load; Run sets the default after Load.
    SetNumber("");
}

void FormKeypad::SetNumber(std::string number) {
    m_number = std::move(number);
    // m_number always keeps the real text. In secure mode only the label shows one * per UTF-8
    // character.
    if (!m_secure) {
        lblNumber.SetCaption(m_number);
        return;
    }
    lblNumber.SetCaption(std::string(ui::Utf8Text::Length(m_number), '*'));
}

void FormKeypad::SetSecure(bool value) {
    m_secure = value;
    // Before the form is loaded, the label is updated at the next SetNumber.
    if (Loaded()) SetNumber(m_number);
}

void FormKeypad::Digit(int16_t digit) {
    std::string number = m_number + std::to_string(digit);
    // No lone leading zero: "0" then "5" gives "5".
    if (number == "0") number.clear();
    SetNumber(std::move(number));
}

void FormKeypad::Period() {
    const std::string separator = ui::Utf8Text::Encode(modUtilities::DecimalSeparatorKey());
    // A second separator beeps and is ignored.
    if (m_number.find(separator) != std::string::npos) {
        ui::Screen::Beep();
        return;
    }
    SetNumber(m_number + separator);
}

void FormKeypad::Sign() {
    // Toggles the leading minus: "-12" gives "12", "12" gives "-12", and "" gives "-".
    if (m_number.find('-') != std::string::npos)
        SetNumber(m_number.substr(1));
    else
        SetNumber("-" + m_number);
}

// Always returns true.
bool FormKeypad::Initialize() {
    m_secure = false;
    m_integerOnly = false;
    m_unsigned = false;
    m_number.clear();
    m_default.clear();
    return true;
}

void FormKeypad::Terminate() { Unload(); }

// The default is shown after Load, so it overwrites the empty number set in FormLoad. The two
// modes only enable or disable keys; a default is shown as given. Any AgentError on the way,
// including one from the final conversion, gives 0.
double FormKeypad::Run(const std::string& sPrompt, const Variant& vDefault, bool integerOnly, bool unsignedOnly) {
    try {
        lblPrompt.SetCaption(sPrompt);
        Load();
        // A Missing default leaves the display empty.
        m_default = vDefault.IsMissing() ? std::string() : vDefault.ToString();
        m_integerOnly = integerOnly;
        m_unsigned = unsignedOnly;
        SetNumber(m_default);
        cmdPeriod.SetEnabled(!m_integerOnly);
        cmdSign.SetEnabled(!m_unsigned);
        Show(ui::ShowMode::Modal);
        return Variant(m_number).ToDouble();
    } catch (const AgentError&) {
        return 0;
    }
}

double FormKeypad::GetDouble(const std::string& sPrompt, const Variant& vDefault) {
    return Run(sPrompt, vDefault, false, false);
}

double FormKeypad::GetUnsignedDouble(const std::string& sPrompt, const Variant& vDefault) {
    return Run(sPrompt, vDefault, false, true);
}

int32_t FormKeypad::GetLong(const std::string& sPrompt, const Variant& vDefault) {
    try {
        // The double from Run is converted through Variant. An AgentError from that conversion
        // gives 0, like one inside Run.
        return Variant(Run(sPrompt, vDefault, true, false)).ToLong();
    } catch (const AgentError&) {
        return 0;
    }
}

int32_t FormKeypad::GetUnsignedLong(const std::string& sPrompt, const Variant& vDefault) {
    try {
        // The same conversion as GetLong, with the sign key disabled as well.
        return Variant(Run(sPrompt, vDefault, true, true)).ToLong();
    } catch (const AgentError&) {
        return 0;
    }
}

}  // namespace quillmet
