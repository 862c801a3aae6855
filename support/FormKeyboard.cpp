// FormKeyboard: the key table, the layout from the screen scaling, and the keys' actions.
#include "support/FormKeyboard.h"

#include <cmath>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf8Text.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

// A length taken to whole screen pixels (halves to even).
float WholePixels(double twips) {
    // The length is rounded to a whole multiple of the pixel size: with 15 twips per pixel, 1000
    // becomes 67 × 15 = 1005.
    const double pixel = ui::Screen::TwipsPerPixelX();
    return static_cast<float>(std::nearbyint(twips / pixel) * pixel);
}

}  // namespace

const std::vector<std::vector<std::string>>& FormKeyboard::KeyRows() {
    // Built once. A two-character tag holds the plain character then the shifted one; a letter's
    // tag is the capital alone.
    static const std::vector<std::vector<std::string>> rows = {
        {"1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "-_", "=+", "\\|"},
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[{", "]}"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", ";:", "'\""},
        {"Z", "X", "C", "V", "B", "N", "M", ",<", ".>", "/?"},
    };
    return rows;
}

std::string FormKeyboard::KeyCaption(const std::string& tag) {
    if (tag.size() == 1) return tag;
    // For example, "1!" gives "!\r\n1" and "7&" gives "&&\r\n7".
    const std::string shifted = tag[1] == '&' ? "&&" : std::string(1, tag[1]);
    return shifted + "\r\n" + tag[0];
}

FormKeyboard::FormKeyboard()
    : ui::Form("FormKeyboard"),
      lblPrompt(Add<ui::Label>("lblPrompt")),
      txtValue(Add<ui::TextBox>("txtValue")),
      cmdKey(*this, "cmdKey") {
    // Placeholder caption; FormLoad puts the text from the string resources in its place.
    SetCaption("[Keyboard]");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    lblPrompt.Move(180, 120, 6000, 420);
    txtValue.Move(180, 600, 6000, 495);
    // The template of the keys; every key is loaded from it at run time.
    auto& key = Add<ui::CommandButton>("cmdKey", 0);
    key.SetVisible(false);
    key.SetTabStop(false);

    LoadEvent.Connect([this] { FormLoad(); });
    cmdKey.ForEach(
        [this](ui::CommandButton& button) { button.Click.Connect([this, &button] { KeyPressed(button.Tag()); }); });
}

ui::CommandButton& FormKeyboard::NewKey(const std::string& tag, const std::string& caption, float left, float top,
                                        float width) {
    // The pre-increment gives the first key index 1. m_keyCount then counts the loaded keys, which
    // FormLoad uses to avoid making them again.
    ui::CommandButton& key = cmdKey.Load(++m_keyCount);
    key.SetTag(tag);
    key.SetCaption(caption);
    // Every key takes the shared m_keyHeight, so FormLoad must set it before any NewKey call.
    key.Move(left, top, width, m_keyHeight);
    key.SetVisible(true);
    return key;
}

void FormKeyboard::FormLoad() {
    modUtilities::ApplySystemFont(*this);
    m_screenRes.Initialize(static_cast<int16_t>(ui::Screen::Width()),
                           static_cast<int16_t>(ui::Screen::TwipsPerPixelX()));
    SetCaption(modStringRes::GetText(110039));

    const double w = m_screenRes.CmdButtonWidth();
    const double h = m_screenRes.CmdButtonHeight();
    // A key is 70% of a command button wide and 90% high, and rows are one button height apart,
    // all snapped to whole pixels. With w = 1200 the key width is 840.
    m_keyWidth = WholePixels(w * 7 / 10);
    m_keyHeight = WholePixels(h * 9 / 10);
    m_rowPitch = WholePixels(h);
    m_rowStart[0] = 180;
    // Each row is staggered to the right of the one above: row 2 by w/4, row 3 by a further w/8,
    // row 4 by a further w/4, and row 5 starts with row 4. With w = 1200 the starts are 180, 480,
    // 630, 930 and 930.
    m_rowStart[1] = m_rowStart[0] + static_cast<float>(w / 4);
    m_rowStart[2] = m_rowStart[1] + static_cast<float>(w / 8);
    m_rowStart[3] = m_rowStart[2] + static_cast<float>(w / 4);
    m_rowStart[4] = m_rowStart[3];

    cmdKey(0).SetFontSize(m_screenRes.CmdButtonFontSize());
    lblPrompt.SetFontSize(m_screenRes.LabelFontSize());
    txtValue.SetFontSize(m_screenRes.CmdButtonFontSize());
    // The prompt and the text box are widened to 13 keys, the width of the top row.
    lblPrompt.Move(m_rowStart[0], lblPrompt.Top(), 13 * m_keyWidth, lblPrompt.Height());
    txtValue.Move(m_rowStart[0], txtValue.Top(), 13 * m_keyWidth, txtValue.Height());
    m_firstRowTop = txtValue.Top() + txtValue.Height() + 360;
    // Width() − ScaleWidth() is the border and caption allowance, so the client area becomes 13
    // keys plus the left margin on both sides.
    SetWidth((Width() - ScaleWidth()) + 2 * m_rowStart[0] + 13 * m_keyWidth);
    SetHeight((Height() - ScaleHeight()) + m_firstRowTop + 5 * m_rowPitch);
    modUtilities::CentreForm(*this);

    // A keyboard loaded a second time keeps the keys it made the first time.
    if (m_keyCount > 0) return;
    // Rows are 1-based and spaced by the unrounded button height h rather than m_rowPitch.
    const auto rowTop = [this, h](int row) { return m_firstRowTop + static_cast<float>((row - 1) * h); };
    const auto& rows = KeyRows();
    // Rows of the table become keyboard rows 1 to 4.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            NewKey(rows[r][c], KeyCaption(rows[r][c]), m_rowStart[r] + static_cast<float>(c) * m_keyWidth,
                   rowTop(static_cast<int>(r + 1)), m_keyWidth);

    const std::string shift = modStringRes::GetText(110040);
    // The left Shift fills row 4's stagger from row 1's start to row 4's start. The right Shift
    // starts after row 4's ten keys and reaches the right edge of the 13-key top row. Both indices
    // are kept so that KeyPressed can make them bold.
    m_shiftKeys[0] = NewKey("SHIFT", shift, m_rowStart[0], rowTop(4), m_rowStart[3] - m_rowStart[0]).Index();
    const float rightShift = m_rowStart[3] + 10 * m_keyWidth;
    m_shiftKeys[1] =
        NewKey("SHIFT", shift, rightShift, rowTop(4), m_rowStart[0] + 13 * m_keyWidth - rightShift).Index();
    // Enter fills row 3 from after its eleven keys to the right edge, and as the default button it
    // takes the Return key.
    const float enter = m_rowStart[2] + 11 * m_keyWidth;
    NewKey("ENTER", modStringRes::GetText(110036), enter, rowTop(3), m_rowStart[0] + 13 * m_keyWidth - enter)
        .SetDefault(true);
    // Row 5 holds Cancel (2 keys), Space (6) and Delete (2), starting at row 4's start; as the
    // cancel button, Cancel takes the Escape key.
    NewKey("CANCEL", modStringRes::GetText(textId::kCancel), m_rowStart[4], rowTop(5), 2 * m_keyWidth).SetCancel(true);
    NewKey("SPACE", " ", m_rowStart[4] + 2 * m_keyWidth, rowTop(5), 6 * m_keyWidth);
    NewKey("DELETE", modStringRes::GetText(110041), m_rowStart[4] + 8 * m_keyWidth, rowTop(5), 2 * m_keyWidth);
}

ui::CommandButton& FormKeyboard::Key(const std::string& tag) const {
    // The template at index 0 is skipped; the first match wins, so "SHIFT" finds the left Shift. A
    // tag with no key raises AgentError.
    for (ui::CommandButton* key : cmdKey.Elements())
        if (key->Index() > 0 && key->Tag() == tag) return *key;
    throw AgentError(ui::kElementNotFound, "Quillmet.FormKeyboard", "element not found: key '" + tag + "'");
}

void FormKeyboard::KeyPressed(const std::string& tag) {
    std::string text = txtValue.Text();
    if (tag == "SHIFT") {
        // Shift toggles rather than acting once: it stays on until pressed again, and both Shift
        // keys show the state in bold.
        m_shift = !m_shift;
        for (int16_t index : m_shiftKeys) cmdKey(index).SetFontBold(m_shift);
    } else if (tag == "SPACE") {
        text += " ";
    } else if (tag == "DELETE") {
        // Removes the last UTF-8 character, not the last byte; empty text is left as it is.
        if (!text.empty()) text = ui::Utf8Text::Mid(text, 0, ui::Utf8Text::Length(text) - 1);
    } else if (tag == "ENTER") {
        m_result = text;
        Unload();
        // Returning early leaves the text box untouched after the form is unloaded.
        return;
    } else if (tag == "CANCEL") {
        m_result.clear();
        // The flag makes InputString return the original value rather than the cleared result.
        m_cancelled = true;
        Unload();
        return;
    } else if (!tag.empty()) {
        // Unshifted, a key types the lower case of its first character; shifted, it types its
        // second character or else the upper case. "1!" shifted gives "!", and "Q" unshifted gives
        // "q".
        if (!m_shift)
            text += AsciiCase::Lower(tag[0]);
        else
            text += tag.size() > 1 ? tag[1] : AsciiCase::Upper(tag[0]);
    }
    txtValue.SetText(text);
    // The caret goes to the end, counted in characters.
    txtValue.SetSelStart(static_cast<int32_t>(ui::Utf8Text::Length(txtValue.Text())));
    if (txtValue.CanTakeFocusNow()) txtValue.SetFocus();
}

std::string FormKeyboard::InputString(const std::string& sPrompt, const std::string& sValue) {
    m_prompt = sPrompt;
    m_value = sValue;
    m_cancelled = false;
    // Presetting the result means closing without Enter or Cancel returns the value passed in. The
    // text is set after Load.
    m_result = sValue;
    lblPrompt.SetCaption(m_prompt);
    Load();
    txtValue.SetText(m_value);
    txtValue.SetSelStart(static_cast<int32_t>(ui::Utf8Text::Length(m_value)));
    Show(ui::ShowMode::Modal);
    return m_cancelled ? sValue : m_result;
}

}  // namespace quillmet
