// The window routines of modUtilities: the common window preparation, centring, enabling with
// colours, selecting text and the numeric key filter.
#include <gtest/gtest.h>

#include "platform/locale/Locale.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "support/modUtilities.h"
#include "tests/support/SupportWindowFixture.h"

namespace quillmet {
namespace {

using testing::SupportWindowTest;

class WindowRoutinesTest : public SupportWindowTest {};

TEST_F(WindowRoutinesTest, SystemFontKeepsStyleAndRaisesSmallSizesByLocale) {
    struct Case {
        const char* description;
        const char* locale;
        float size;
        float expected;
    };
    // clang-format off
    const Case cases[] = {
        {"English: below 8 becomes 8", "en-US", 6, 8},
        {"English: 8 stays 8", "en-US", 8, 8},
        {"English: 8.25 stays", "en-US", 8.25F, 8.25F},
        {"English: 12 stays", "en-US", 12, 12},
        {"Japanese: below 9 becomes 9", "ja-JP", 8.25F, 9},
        {"Japanese: 9 stays", "ja-JP", 9, 9},
        {"German: 7 becomes 8", "de-DE", 7, 8},
    };
    // clang-format on
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        auto form = std::make_shared<ui::Form>("frmFont");
        auto& label = form->Add<ui::Label>("lblHeading");
        label.SetFontName("Courier New");
        label.SetFontBold(true);
        label.SetFontItalic(true);
        label.SetFontSize(c.size);
        form->Add<ui::Timer>("Timer1");  // has no font: skipped
        modUtilities::ApplySystemFont(*form);
        EXPECT_EQ(form->FontName(), "DejaVu Sans") << c.description;
        EXPECT_EQ(label.FontName(), "DejaVu Sans") << c.description;
        EXPECT_TRUE(label.FontBold()) << c.description;
        EXPECT_TRUE(label.FontItalic()) << c.description;
        EXPECT_FLOAT_EQ(label.FontSize(), c.expected) << c.description;
    }
}

TEST_F(WindowRoutinesTest, CentreEnableAndSelect) {
    auto form = std::make_shared<ui::Form>("frmRoutines");
    form->Move(0, 0, 6000, 4000);
    // The expected position centres the 6000 by 4000 form on a 15360 by 11520 screen, giving left
    // 4680 and top 3760.
    modUtilities::CentreForm(*form);
    EXPECT_EQ(form->Left(), (15360 - 6000) / 2);
    EXPECT_EQ(form->Top(), (11520 - 4000) / 2);

    auto& box = form->Add<ui::TextBox>("txtValue");
    // Disabling also paints the background in ButtonFace, and enabling restores the window
    // background.
    modUtilities::EnableControl(&box, false);
    EXPECT_FALSE(box.Enabled());
    EXPECT_EQ(box.BackColor(), ui::SystemColor::kButtonFace);
    modUtilities::EnableControl(&box, true);
    EXPECT_EQ(box.BackColor(), ui::SystemColor::kWindowBackground);
    modUtilities::EnableControl(nullptr, true);  // a missing control: nothing

    box.SetText("25.4000");
    box.SetSelStart(3);
    // true selects all 7 characters from the start, wherever the caret was; false leaves the caret
    // at 0 with nothing selected.
    modUtilities::SelectText(box, true);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 7);
    modUtilities::SelectText(box, false);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

// A rejected key is set to 0 and beeps once. Backspace and digits pass; a minus is accepted only
// if negatives are allowed, the caret is at 0 and no minus remains outside the selection. The
// separator is the locale's decimal separator, accepted only if decimals are allowed and no
// separator remains outside the selection.
TEST_F(WindowRoutinesTest, NumericKeyFilter) {
    struct Case {
        const char* description;
        const char* locale;
        const char* text;
        int32_t selStart, selLength;
        bool negative, decimal;
        char32_t key;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"a digit", "en-US", "12", 2, 0, false, false, '7', true},
        {"backspace", "en-US", "12", 2, 0, false, false, 8, true},
        {"a letter", "en-US", "12", 2, 0, true, true, 'a', false},
        {"a blank", "en-US", "12", 2, 0, true, true, ' ', false},
        {"minus not allowed", "en-US", "", 0, 0, false, true, '-', false},
        {"minus at the start", "en-US", "12", 0, 0, true, true, '-', true},
        {"minus after the start", "en-US", "12", 1, 0, true, true, '-', false},
        {"minus when one is held and nothing selected", "en-US", "-1.5", 0, 0, true, true, '-', false},
        {"minus over the whole selected text", "en-US", "-1.5", 0, 4, true, true, '-', true},
        {"separator when one is held and nothing selected", "en-US", "-1.5", 0, 0, true, true, '.', false},
        {"separator over the whole selected text", "en-US", "-1.5", 0, 4, true, true, '.', true},
        {"separator over the selected separator", "en-US", "1.5", 1, 1, true, true, '.', true},
        {"separator not allowed", "en-US", "1", 1, 0, true, false, '.', false},
        {"German separator", "de-DE", "1", 1, 0, true, true, ',', true},
        {"a point in German", "de-DE", "1", 1, 0, true, true, '.', false},
    };
    // clang-format on
    auto form = std::make_shared<ui::Form>("frmFilter");
    auto& box = form->Add<ui::TextBox>("txtValue");
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        box.SetText(c.text);
        box.SetSelStart(c.selStart);
        box.SetSelLength(c.selLength);
        // The key is passed as int16_t by reference, and the filter clears it in place to reject
        // it.
        auto key = static_cast<int16_t>(c.key);
        const int32_t beeps = ui::Screen::BeepCount();
        modUtilities::NumericKeyFilter(key, box, c.negative, c.decimal);
        EXPECT_EQ(key != 0, c.accepted) << c.description;
        EXPECT_EQ(ui::Screen::BeepCount() - beeps, c.accepted ? 0 : 1) << c.description << ": a rejected key beeps";
    }
}

// Typed through KeyPress, the letter, the second point and the trailing minus are rejected, giving
// three beeps and leaving "-1.25".
TEST_F(WindowRoutinesTest, TheFilterKeepsRejectedKeysOutOfTheBox) {
    auto form = std::make_shared<ui::Form>("frmFilter");
    auto& box = form->Add<ui::TextBox>("txtValue");
    box.KeyPress.Connect([&box](int16_t& key) { modUtilities::NumericKeyFilter(key, box, true, true); });
    form->Show();
    m_driver.TypeText("frmFilter.txtValue", "-1a.2.5-");
    EXPECT_EQ(box.Text(), "-1.25");
    EXPECT_EQ(ui::Screen::BeepCount(), 3);
}

}  // namespace
}  // namespace quillmet
