// FormKeyboard: key captions from tags, the layout from the screen scaling, shift, and the
// Enter and Cancel answers.
#include <gtest/gtest.h>

#include <cmath>

#include "support/FormKeyboard.h"
#include "tests/support/SupportWindowFixture.h"

namespace quillmet {
namespace {

using testing::SupportWindowTest;

// Fixture for the keyboard form. Each test registers a handler with m_driver that runs once the
// form is shown, and then opens the form through InputString, which returns only after the handler
// closes it with Enter or Cancel.
class FormKeyboardTest : public SupportWindowTest {
protected:
    // Presses keys by tag, then the closing key.
    std::string Type(const std::string& value, const std::vector<std::string>& tags) {
        // The tags are copied into the handler. Each case registers a new handler before opening
        // the form.
        m_driver.WhenShown("FormKeyboard", [tags](ui::UiDriver& driver, ui::Form& form) {
            auto& keyboard = static_cast<FormKeyboard&>(form);
            // Key finds the button by its tag, so every tag must name a key on the form. The last
            // tag must be ENTER or CANCEL, or InputString does not return.
            for (const auto& tag : tags) driver.Click(keyboard.Key(tag).Path());
        });
        // The handler registered above does the typing. The returned string is what Enter or
        // Cancel leaves, with the value as the text the form opens with.
        return std::make_shared<FormKeyboard>()->InputString("Identification", value);
    }
};

// A one-character tag is its own caption. A two-character tag shows its second character, then
// CRLF, then its first. An ampersand is doubled, so "7&" gives "&&\r\n7". The four rows hold 13 +
// 12 + 11 + 10 = 46 character keys, the same 46 the control count checks further down.
TEST(FormKeyboardCaptionTest, CaptionsFromTags) {
    struct Case {
        const char* tag;
        const char* caption;
    };
    const Case cases[] = {
        {"Q", "Q"}, {"1!", "!\r\n1"}, {"7&", "&&\r\n7"}, {"'\"", "\"\r\n'"}, {"\\|", "|\r\n\\"}, {"/?", "?\r\n/"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormKeyboard::KeyCaption(c.tag), c.caption) << c.tag;
    const auto& rows = FormKeyboard::KeyRows();
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].size(), 13U);
    EXPECT_EQ(rows[1].size(), 12U);
    EXPECT_EQ(rows[2].size(), 11U);
    EXPECT_EQ(rows[3].size(), 10U);
}

// Letters come out lower case unless shift is on, even though their tags are upper case. Shift
// toggles rather than acting for one key, so SHIFT A B SHIFT C gives "ABc". With "PART", DELETE
// leaves "PAR", SPACE adds a blank and 7& adds 7, giving "PAR 7". Cancel returns the value the
// form opened with, whatever was typed.
TEST_F(FormKeyboardTest, KeysTypeWithAndWithoutShift) {
    struct Case {
        const char* description;
        const char* value;
        std::vector<std::string> tags;
        const char* result;
    };
    // clang-format off
    const Case cases[] = {
        {"a letter without shift is lower case", "", {"A", "ENTER"}, "a"},
        {"with shift upper case", "", {"SHIFT", "A", "ENTER"}, "A"},
        {"shift stays on until pressed again", "", {"SHIFT", "A", "B", "SHIFT", "C", "ENTER"}, "ABc"},
        {"a two-character key with shift gives the second", "", {"SHIFT", "1!", "7&", "ENTER"}, "!&"},
        {"a two-character key without shift gives the first", "", {"1!", ";:", "ENTER"}, "1;"},
        {"space and delete", "PART", {"DELETE", "SPACE", "7&", "ENTER"}, "PAR 7"},
        {"delete on an empty text", "", {"DELETE", "ENTER"}, ""},
        {"Cancel gives back the value, even after edits", "PART 7", {"DELETE", "X", "CANCEL"}, "PART 7"},
        {"Enter gives the edited text", "PART 7", {"DELETE", "X", "ENTER"}, "PART x"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Type(c.value, c.tags), c.result) << c.description;
}

TEST_F(FormKeyboardTest, ShiftShowsOnBothShiftKeysAndTheFocusStaysInTheText) {
    bool bold = false, bothBold = false, focused = false;
    int32_t caret = -1;
    m_driver.WhenShown("FormKeyboard", [&](ui::UiDriver& driver, ui::Form& form) {
        auto& keyboard = static_cast<FormKeyboard&>(form);
        // Collects the buttons tagged SHIFT in element order. The conditional fills slot 0 first,
        // then slot 1.
        ui::CommandButton* shifts[2] = {nullptr, nullptr};
        for (ui::CommandButton* key : keyboard.cmdKey.Elements())
            if (key->Tag() == "SHIFT") (shifts[0] ? shifts[1] : shifts[0]) = key;
        // The second Shift key is clicked, so the test checks that this key also turns shift on
        // and that both keys show it in bold.
        driver.Click(shifts[1]->Path());
        bold = keyboard.ShiftOn();
        bothBold = shifts[0]->FontBold() && shifts[1]->FontBold();
        driver.Click(keyboard.Key("Q").Path());
        // After a key button is clicked, the text box must still hold the focus, with the caret
        // after the inserted character: "AB" plus Q is three characters, so SelStart is 3.
        focused = keyboard.txtValue.HasFocus();
        caret = keyboard.txtValue.SelStart();
        driver.PressEnter("FormKeyboard");  // Enter is the default button
    });
    // The Q comes out upper case because shift was turned on before it.
    EXPECT_EQ(std::make_shared<FormKeyboard>()->InputString("Name", "AB"), "ABQ");
    EXPECT_TRUE(bold);
    EXPECT_TRUE(bothBold);
    EXPECT_TRUE(focused);
    EXPECT_EQ(caret, 3);
}

// w and h are the button size in twips for each screen, and wholePixels rounds twips to whole
// multiples of 15. For 800 × 600: kw = 1031 × 0.7 = 721.7, which is 48.1 units of 15, so 720. kh =
// 607.5, which is 40.5 units; nearbyint rounds to even, so 40 units, giving 600. For 1024 × 768,
// RowPitch is 864/15 = 57.6 units, rounded to 58, giving 870. The expected key tops still step by
// the unrounded h.
TEST_F(FormKeyboardTest, LayoutFollowsTheScreenScaling) {
    struct Case {
        const char* description;
        int32_t width, height;
        double w, h;
    };
    // clang-format off
    const Case cases[] = {
        {"800 × 600", 800, 600, 1031, 675},
        {"1024 × 768", 1024, 768, 1320, 864},
    };
    // clang-format on
    const auto wholePixels = [](double twips) { return static_cast<float>(std::nearbyint(twips / 15) * 15); };
    for (const auto& c : cases) {
        UseScreen(c.width, c.height);
        auto keyboard = std::make_shared<FormKeyboard>();
        keyboard->Load();
        const float kw = wholePixels(c.w * 0.7), kh = wholePixels(c.h * 0.9);
        EXPECT_EQ(keyboard->KeyWidth(), kw) << c.description;
        EXPECT_EQ(keyboard->KeyHeight(), kh) << c.description;
        EXPECT_EQ(keyboard->RowPitch(), wholePixels(c.h)) << c.description;
        // Each row starts further right. With w = 1031: r1 = 180, r2 = 437.75, r3 = 566.625 and r4
        // = 824.375. These fractions are why positions are compared with FLOAT_EQ.
        const float r1 = 180, r2 = r1 + static_cast<float>(c.w / 4), r3 = r2 + static_cast<float>(c.w / 8),
                    r4 = r3 + static_cast<float>(c.w / 4);
        // The first key row starts 360 below the bottom of the text box.
        const float top = keyboard->txtValue.Top() + keyboard->txtValue.Height() + 360;
        EXPECT_EQ(keyboard->FirstRowTop(), top) << c.description;
        struct Key {
            const char* tag;
            float left, top, width;
        };
        // clang-format off
        const Key keys[] = {
            {"1!", r1, top, kw},
            {"\\|", r1 + 12 * kw, top, kw},
            {"Q", r2, top + static_cast<float>(c.h), kw},
            {"'\"", r3 + 10 * kw, top + 2 * static_cast<float>(c.h), kw},
            {"/?", r4 + 9 * kw, top + 3 * static_cast<float>(c.h), kw},
            {"SHIFT", r1, top + 3 * static_cast<float>(c.h), r4 - r1},
            {"ENTER", r3 + 11 * kw, top + 2 * static_cast<float>(c.h), r1 + 13 * kw - (r3 + 11 * kw)},
            {"CANCEL", r4, top + 4 * static_cast<float>(c.h), 2 * kw},
            {"SPACE", r4 + 2 * kw, top + 4 * static_cast<float>(c.h), 6 * kw},
            {"DELETE", r4 + 8 * kw, top + 4 * static_cast<float>(c.h), 2 * kw},
        };
        // clang-format on
        for (const auto& key : keys) {
            // For SHIFT, Key returns the left key at r1. The right one is checked by the loop
            // further down.
            const ui::CommandButton& button = keyboard->Key(key.tag);
            EXPECT_FLOAT_EQ(button.Left(), key.left) << c.description << " " << key.tag;
            EXPECT_FLOAT_EQ(button.Top(), key.top) << c.description << " " << key.tag;
            EXPECT_FLOAT_EQ(button.Width(), key.width) << c.description << " " << key.tag;
            // The height is compared exactly because kh is already a whole multiple of 15.
            EXPECT_EQ(button.Height(), kh) << c.description << " " << key.tag;
        }
        // The second SHIFT in element order is the right key. It follows row 4's ten keys and
        // reaches the right edge at r1 + 13 kw.
        int shifts = 0;
        for (ui::CommandButton* key : keyboard->cmdKey.Elements()) {
            if (key->Tag() != "SHIFT") continue;
            if (++shifts == 2) {
                EXPECT_FLOAT_EQ(key->Left(), r4 + 10 * kw) << c.description << ": the right Shift key";
                EXPECT_FLOAT_EQ(key->Width(), r1 + 13 * kw - (r4 + 10 * kw)) << c.description;
            }
        }
        EXPECT_EQ(shifts, 2) << c.description;
        // 53 elements: the template, the 46 character keys, and ENTER, CANCEL, SPACE, DELETE and
        // the two SHIFT keys.
        EXPECT_EQ(keyboard->cmdKey.Count(), 1 + 46 + 6)
            << c.description << ": the template, 46 characters, 6 special keys";
        EXPECT_TRUE(keyboard->Key("ENTER").Default()) << c.description;
        EXPECT_TRUE(keyboard->Key("CANCEL").Cancel()) << c.description;
        EXPECT_EQ(keyboard->txtValue.Width(), 13 * kw) << c.description;
        // A margin of r1 lies on each side of the 13-key first row. The height takes five row
        // pitches below the first row's top.
        EXPECT_FLOAT_EQ(keyboard->ScaleWidth(), 2 * r1 + 13 * kw) << c.description;
        EXPECT_FLOAT_EQ(keyboard->ScaleHeight(), top + 5 * wholePixels(c.h)) << c.description;
        // Unloading before the next case makes the next Load lay the form out again for the new
        // screen size.
        keyboard->Unload();
    }
}

}  // namespace
}  // namespace quillmet
