// The screen: its setting, the beep record, and the standard colours.
#include <gtest/gtest.h>

#include "platform/ui/Color.h"
#include "platform/ui/TextBox.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

class UiScreenTest : public UiTest {};

TEST_F(UiScreenTest, TheScreenSettingIsReadStrictly) {
    struct Case {
        const char* text;
        int32_t width, height, twips;
    };
    // The setting reads as width, an "x" in either case, height, then an optional "@" and twips
    // per pixel; blanks around each part are ignored, and the first case shows that a missing
    // twips part gives 15.
    const Case good[] = {
        {"1024x768", 1024, 768, 15}, {"800X600@12", 800, 600, 12}, {" 1280 x 1024 @ 15 ", 1280, 1024, 15}};
    for (const auto& c : good) {
        const ui::ScreenMetrics metrics = ui::Screen::ParseMetrics(c.text);
        EXPECT_EQ(metrics.widthPixels, c.width) << c.text;
        EXPECT_EQ(metrics.heightPixels, c.height) << c.text;
        EXPECT_EQ(metrics.twipsPerPixel, c.twips) << c.text;
    }
    // A missing height, an empty twips part, text that is no number, a size too small (100x100) or
    // too large (4000x3000), and zero twips each raise error 5.
    for (const char* bad : {"", "1024", "1024x", "1024x768@", "big", "100x100", "4000x3000@15", "1024x768@0"})
        EXPECT_EQ(ErrorNumberOf([&] { ui::Screen::ParseMetrics(bad); }), 5) << "'" << bad << "'";
    // Width and Height are in twips: the fixture's 1280 pixels at 15 twips each give 19200.
    EXPECT_EQ(ui::Screen::Width(), 1280 * 15) << "the fixture's screen";
    EXPECT_EQ(ui::Screen::Height(), 1024 * 15);
}

TEST_F(UiScreenTest, BeepsAreRecordedWithTheFocusedControl) {
    auto form = std::make_shared<ui::Form>("frmBeep");
    form->Add<ui::TextBox>("txtValue");
    // Nothing has the focus before the form is shown, so this beep is recorded as an empty path;
    // after Show the text box has the focus.
    ui::Screen::Beep();
    form->Show();
    ui::Screen::Beep();
    EXPECT_EQ(ui::Screen::Beeps(), (std::vector<std::string>{"", "frmBeep.txtValue"}));
    EXPECT_EQ(ui::Screen::BeepCount(), 2);
}

TEST_F(UiScreenTest, StandardColoursByNumber) {
    // The expected values put red in the lowest byte and blue in the highest, so dark red is
    // 0x000080 and bright blue 0xFF0000.
    EXPECT_EQ(ui::QBColor(0), 0x000000U);
    EXPECT_EQ(ui::QBColor(4), 0x000080U) << "dark red";
    EXPECT_EQ(ui::QBColor(9), 0xFF0000U) << "bright blue";
    EXPECT_EQ(ui::QBColor(12), 0x0000FFU) << "bright red";
    EXPECT_EQ(ui::QBColor(15), 0xFFFFFFU);
    EXPECT_EQ(ErrorNumberOf([] { ui::QBColor(16); }), 5);
}

}  // namespace
}  // namespace quillmet
