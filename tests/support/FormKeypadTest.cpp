// FormKeypad: the keys' editing rules, the four entries and their modes, the masked display, and
// the layout computed from the screen scaling.
#include <gtest/gtest.h>

#include "platform/locale/Locale.h"
#include "support/FormKeypad.h"
#include "tests/support/SupportWindowFixture.h"

namespace quillmet {
namespace {

using testing::SupportWindowTest;

// Fixture for the keypad form. Press only registers the clicks; they run when a Get call shows the
// form.
class FormKeypadTest : public SupportWindowTest {
protected:
    // Presses the keys named by characters: digits, '.' the separator key, 's' the sign, 'd' Del,
    // 'c' Clr, then 'E' Enter or 'C' Cancel (which close the keypad).
    void Press(const std::string& keys) {
        // The key string is copied into the handler, which runs during the later Get call.
        m_driver.WhenShown("FormKeypad", [keys](ui::UiDriver& driver, ui::Form&) {
            for (char key : keys) {
                std::string control;
                switch (key) {
                    case '.': control = "cmdPeriod"; break;
                    case 's': control = "cmdSign"; break;
                    case 'd': control = "cmdDel"; break;
                    case 'c': control = "cmdClr"; break;
                    case 'E': control = "cmdEnter"; break;
                    case 'C': control = "cmdCancel"; break;
                    // Any other character is taken as a digit and clicks that element of the
                    // cmdDigit array.
                    default: control = "cmdDigit(" + std::string(1, key) + ")";
                }
                driver.Click("FormKeypad." + control);
            }
        });
    }
};

// Traces: "05E" gives 5 because a lone leading zero is replaced. "1.2.5E" accepts the first
// separator, beeps on the second and ignores it, and gives 1.25. "12ssE" toggles the sign twice.
// Cancel gives back the default, or 0 when there is none. A default of "12" followed by 5 gives
// 125, because typing appends to it.
TEST_F(FormKeypadTest, KeysEditTheNumber) {
    struct Case {
        const char* description;
        const char* opening;  // the default; nullptr for none
        const char* keys;
        double result;
        int beeps;
    };
    // clang-format off
    const Case cases[] = {
        {"Enter on an empty keypad", nullptr, "E", 0, 0},
        {"Cancel without a default", nullptr, "12C", 0, 0},
        {"Cancel gives the default back", "7.5", "12C", 7.5, 0},
        {"no lone leading zero", nullptr, "05E", 5, 0},
        {"a leading point", nullptr, "0.5E", 0.5, 0},
        {"a second separator beeps and changes nothing", nullptr, "1.2.5E", 1.25, 1},
        {"the sign twice gives the text back", nullptr, "12ssE", 12, 0},
        {"the sign", nullptr, "12sE", -12, 0},
        {"Del removes the last character", nullptr, "125dE", 12, 0},
        {"Del on nothing", nullptr, "dE", 0, 0},
        {"Clr empties", nullptr, "125c4E", 4, 0},
        {"typing goes after the default", "12", "5E", 125, 0},
        {"a lone minus is no number", nullptr, "sE", 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The handler must be registered before GetDouble, since the form is shown inside that
        // call.
        Press(c.keys);
        // The beep counter is read before the entry and compared after it, so each case counts
        // only its own beeps.
        const int32_t beeps = ui::Screen::BeepCount();
        auto keypad = std::make_shared<FormKeypad>();
        // Variant::Missing stands for "no default", which is the case that Cancel turns into 0.
        const Variant opening = c.opening ? Variant(c.opening) : Variant::Missing();
        EXPECT_DOUBLE_EQ(keypad->GetDouble("Diameter", opening), c.result) << c.description;
        EXPECT_EQ(ui::Screen::BeepCount() - beeps, c.beeps) << c.description;
        // Closing with Enter or Cancel leaves the form unloaded.
        EXPECT_FALSE(keypad->Loaded()) << c.description;
    }
}

TEST_F(FormKeypadTest, EntriesAndTheirModes) {
    struct Case {
        const char* description;
        int entry;  // 0 GetDouble, 1 GetUnsignedDouble, 2 GetLong, 3 GetUnsignedLong
        bool periodEnabled, signEnabled;
    };
    // clang-format off
    const Case cases[] = {
        {"GetDouble", 0, true, true},
        {"GetUnsignedDouble", 1, true, false},
        {"GetLong", 2, false, true},
        {"GetUnsignedLong", 3, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        bool period = false, sign = false;
        // The handler records which keys are enabled and then presses Enter, so the result is the
        // default as each entry converts it.
        m_driver.WhenShown("FormKeypad", [&](ui::UiDriver& driver, ui::Form& form) {
            auto& pad = static_cast<FormKeypad&>(form);
            period = pad.cmdPeriod.Enabled();
            sign = pad.cmdSign.Enabled();
            driver.Click("FormKeypad.cmdEnter");
        });
        auto keypad = std::make_shared<FormKeypad>();
        double result = 0;
        switch (c.entry) {
            case 0: result = keypad->GetDouble("Value", Variant(12.7)); break;
            case 1: result = keypad->GetUnsignedDouble("Value", Variant(12.7)); break;
            case 2: result = keypad->GetLong("Value", Variant(12.7)); break;
            default: result = keypad->GetUnsignedLong("Value", Variant(12.5)); break;
        }
        EXPECT_EQ(period, c.periodEnabled) << c.description;
        EXPECT_EQ(sign, c.signEnabled) << c.description;
        // GetLong turns 12.7 into 13. The double entries give 12.7 unchanged.
        const double expected = c.entry < 2 ? 12.7 : c.entry == 2 ? 13 : 12;  // 12.5 rounds to even
        EXPECT_DOUBLE_EQ(result, expected) << c.description;
    }
}

// In a German locale the separator key shows a comma, yet the typed "4,2" still returns 4.2. In
// secure mode each of the three typed characters shows as one star.
TEST_F(FormKeypadTest, SecureShowsStarsAndTheSeparatorFollowsTheLocale) {
    ScopedLocale german("de-DE");
    std::string shown, period, caption;
    m_driver.WhenShown("FormKeypad", [&](ui::UiDriver& driver, ui::Form& form) {
        auto& pad = static_cast<FormKeypad&>(form);
        driver.Click("FormKeypad.cmdDigit(4)");
        driver.Click("FormKeypad.cmdPeriod");
        driver.Click("FormKeypad.cmdDigit(2)");
        shown = pad.lblNumber.Caption();
        period = pad.cmdPeriod.Caption();
        caption = pad.Caption();
        driver.Click("FormKeypad.cmdEnter");
    });
    auto keypad = std::make_shared<FormKeypad>();
    keypad->SetSecure(true);
    // No default is passed here.
    EXPECT_DOUBLE_EQ(keypad->GetDouble("PIN"), 4.2);
    EXPECT_EQ(shown, "***");
    EXPECT_EQ(period, ",");
    EXPECT_EQ(caption, modStringRes::GetText(110035));
    // Initialize succeeds and clears secure mode, so a SetSecure call holds only until the next
    // Initialize.
    EXPECT_TRUE(keypad->Initialize());
    EXPECT_FALSE(keypad->Secure());
}

// The keys sit on a grid with 120 between them. Columns start at 120, w+240, 2w+360 and 3w+480;
// rows start at 1380, h+1500, 2h+1620 and 3h+1740. Enter spans the third and fourth rows with a
// height of 2h+135. Cancel sits 120 below the fourth row. The width 4w+600 is four columns plus
// five gaps of 120.
TEST_F(FormKeypadTest, LayoutFollowsTheScreenScaling) {
    struct Case {
        const char* description;
        int32_t width, height;
        float w, h;  // the command button size the layout is built from
    };
    // clang-format off
    const Case cases[] = {
        {"800 × 600", 800, 600, 1031, 675},
        {"1024 × 768", 1024, 768, 1320, 864},
        {"640 × 480", 640, 480, 825, 540},
    };
    // clang-format on
    for (const auto& c : cases) {
        UseScreen(c.width, c.height);
        auto keypad = std::make_shared<FormKeypad>();
        keypad->Load();
        const float w = c.w, h = c.h;
        struct Key {
            ui::CommandButton* key;
            float left, top;
        };
        // clang-format off
        const Key keys[] = {
            {&keypad->cmdDigit(7), 120, 1380},         {&keypad->cmdDigit(9), 2 * w + 360, 1380},
            {&keypad->cmdClr, 3 * w + 480, 1380},      {&keypad->cmdDigit(4), 120, h + 1500},
            {&keypad->cmdDel, 3 * w + 480, h + 1500},  {&keypad->cmdDigit(3), 2 * w + 360, 2 * h + 1620},
            {&keypad->cmdEnter, 3 * w + 480, 2 * h + 1620}, {&keypad->cmdDigit(0), 120, 3 * h + 1740},
            {&keypad->cmdPeriod, w + 240, 3 * h + 1740}, {&keypad->cmdSign, 2 * w + 360, 3 * h + 1740},
        };
        // clang-format on
        for (const auto& key : keys) {
            EXPECT_EQ(key.key->Left(), key.left) << c.description << " " << key.key->Path();
            EXPECT_EQ(key.key->Top(), key.top) << c.description << " " << key.key->Path();
            EXPECT_EQ(key.key->Width(), w) << c.description << " " << key.key->Path();
        }
        EXPECT_EQ(keypad->cmdDigit(5).Height(), h) << c.description;
        EXPECT_EQ(keypad->cmdEnter.Height(), 2 * h + 135) << c.description;
        EXPECT_EQ(keypad->cmdCancel.Top(), 4 * h + 1980) << c.description;
        EXPECT_EQ(keypad->cmdCancel.Width(), 3 * w) << c.description;
        // For 800 × 600 the form is 4724 wide and Cancel 3093, so its left edge is 815.5.
        EXPECT_EQ(keypad->cmdCancel.Left(), (keypad->ScaleWidth() - 3 * w) / 2) << c.description << ": centred";
        EXPECT_EQ(keypad->ScaleWidth(), 4 * w + 600) << c.description;
        EXPECT_EQ(keypad->ScaleHeight(), 5 * h + 1980 + 120) << c.description << ": 120 below Cancel";
        // The prompt and the display are the form width less 120 on each side.
        EXPECT_EQ(keypad->lblPrompt.Width(), 4 * w + 360) << c.description;
        EXPECT_EQ(keypad->picDisplay.Width(), 4 * w + 360) << c.description;
        EXPECT_EQ(keypad->lblNumber.Left(), 60) << c.description;
        EXPECT_EQ(keypad->lblNumber.Width(), 4 * w + 360 - 200) << c.description;
        EXPECT_EQ(keypad->Left(), (ui::Screen::Width() - keypad->Width()) / 2) << c.description << ": centred";
        // The digit font size depends only on the screen width: 14 at 1024, 12 at 800, and 8
        // otherwise.
        EXPECT_EQ(keypad->cmdDigit(1).FontSize(), c.width == 1024 ? 14 : c.width == 800 ? 12 : 8) << c.description;
        keypad->Unload();
    }
}

}  // namespace
}  // namespace quillmet
