// ScreenRes: scale and sizes by screen width, the light edition's smaller texts, the touch and
// standard sizes, the aspect factors, and scaling a window's controls.
#include <gtest/gtest.h>

#include "platform/automation/AgentError.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "support/ScreenRes.h"
#include "tests/support/SupportWindowFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;
using testing::SupportWindowTest;

// The fixture gives a 1024×768 screen, English texts, and a "Quenwick.Application" server whose
// GetContext answers only for the listed contexts.
class ScreenResTest : public SupportWindowTest {};

// Pixels are widthTwips / twipsPerPixel, so 9600 / 12 = 800, and the scale is 1.0 at 640, 1.25 at
// 800 and 1.6 otherwise. 9615 / 15 = 641 therefore scales by 1.6. Touch sizes are the 640 sizes
// times the scale: 825 × 1.6 = 1320, 540 × 1.6 = 864, 2400 × 1.6 = 3840. A known light-edition
// context lowers the title and label fonts to 22 and 10.
TEST_F(ScreenResTest, SizesFollowTheScreenWidth) {
    struct Case {
        const char* description;
        int16_t widthTwips, twipsPerPixel;
        std::vector<std::string> contexts;  // what the measuring-context server knows
        int16_t pixels;
        float scale;
        int16_t buttonWidth, buttonHeight, buttonFont, titleFont, labelFont, picWidth, picHeight;
    };
    // clang-format off
    const Case cases[] = {
        {"640 pixels", 9600, 15, {}, 640, 1.0F, 825, 540, 8, 18, 10, 2400, 840},
        {"800 pixels: 825 × 1.25 = 1031.25 rounds down", 12000, 15, {}, 800, 1.25F, 1031, 675, 12, 22, 10, 3000, 1050},
        {"1024 pixels", 15360, 15, {}, 1024, 1.6F, 1320, 864, 14, 28, 12, 3840, 1344},
        {"1024 pixels, light edition on line", 15360, 15, {"Brisel\\Online"}, 1024, 1.6F, 1320, 864, 14, 22, 10, 3840, 1344},
        {"1024 pixels, light edition off line", 15360, 15, {"Brisel\\Offline"}, 1024, 1.6F, 1320, 864, 14, 22, 10, 3840, 1344},
        {"800 pixels at 12 twips per pixel", 9600, 12, {}, 800, 1.25F, 1031, 675, 12, 22, 10, 3000, 1050},
        {"a width just off 640 is another width", 9615, 15, {}, 641, 1.6F, 1320, 864, 14, 28, 12, 3840, 1344},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The registration is replaced before each case so that the case's context list is the one
        // served.
        ServeContexts(c.contexts);
        ScreenRes res;
        res.Initialize(c.widthTwips, c.twipsPerPixel);
        EXPECT_EQ(res.ScreenWidthPix(), c.pixels) << c.description;
        EXPECT_FLOAT_EQ(res.SCALEFACTOR(), c.scale) << c.description;
        EXPECT_TRUE(res.TouchScreen()) << c.description;
        EXPECT_EQ(res.CmdButtonWidth(), c.buttonWidth) << c.description;
        EXPECT_EQ(res.CmdButtonHeight(), c.buttonHeight) << c.description;
        EXPECT_EQ(res.CmdButtonFontSize(), c.buttonFont) << c.description;
        EXPECT_EQ(res.TitleFontSize(), c.titleFont) << c.description;
        EXPECT_EQ(res.LabelFontSize(), c.labelFont) << c.description;
        EXPECT_EQ(res.PicButtonWidth(), c.picWidth) << c.description;
        EXPECT_EQ(res.PicButtonHeight(), c.picHeight) << c.description;
        // With touch off, buttons and fonts take fixed sizes that no longer depend on the scale.
        res.SetTouchScreen(false);
        EXPECT_EQ(res.CmdButtonWidth(), 1200) << c.description;
        EXPECT_EQ(res.CmdButtonHeight(), 360) << c.description;
        EXPECT_EQ(res.CmdButtonFontSize(), 8) << c.description;
        EXPECT_EQ(res.LabelFontSize(), 8) << c.description;
        EXPECT_EQ(res.TitleFontSize(), 10) << c.description;
        EXPECT_EQ(res.PicButtonWidth(), c.picWidth) << c.description << ": picture buttons do not depend on touch";
    }
}

// An 800-pixel screen creates no server. Larger screens ask for Online and then ask for Offline
// only when Online is unknown.
TEST_F(ScreenResTest, TheServerIsAskedOnlineThenOfflineOnLargeScreensOnly) {
    ScreenRes res;
    res.Initialize(12000, 15);
    EXPECT_EQ(m_serversCreated, 0) << "an 800-pixel screen asks nobody";
    res.Initialize(15360, 15);
    EXPECT_EQ(m_serversCreated, 1);
    EXPECT_EQ(m_contextsAsked, (std::vector<std::string>{"Brisel\\Online", "Brisel\\Offline"}));
    m_contextsAsked.clear();
    ServeContexts({"Brisel\\Online"});
    res.Initialize(15360, 15);
    EXPECT_EQ(m_contextsAsked, (std::vector<std::string>{"Brisel\\Online"})) << "an on-line context is enough";

    // With no class registered, Initialize raises error 429.
    m_server.reset();  // no server registered
    EXPECT_EQ(ErrorNumberOf([&] { res.Initialize(15360, 15); }), 429) << "the server's absence reaches the window";
}

TEST_F(ScreenResTest, AspectsScaleAndRefuseNonPositiveFactors) {
    ScreenRes res;
    res.Initialize(15360, 15);
    // Zero and negative factors are refused, and the aspect stays at 1.0.
    res.SetXAspect(-2);
    EXPECT_EQ(res.XAspect(), 1.0F);
    res.SetYAspect(0);
    EXPECT_EQ(res.YAspect(), 1.0F);
    res.SetXAspect(1.5F);
    res.SetYAspect(0.5F);
    // The aspects multiply the touch sizes: 1320 × 1.5 = 1980, 864 × 0.5 = 432, 3840 × 1.5 = 5760
    // and 1344 × 0.5 = 672.
    EXPECT_EQ(res.CmdButtonWidth(), 1980);
    EXPECT_EQ(res.CmdButtonHeight(), 432);
    EXPECT_EQ(res.PicButtonWidth(), 5760);
    EXPECT_EQ(res.PicButtonHeight(), 672);
    res.Initialize(15360, 15);
    EXPECT_EQ(res.XAspect(), 1.0F) << "Initialize resets the aspects";
}

TEST_F(ScreenResTest, ScalesTheLabelsAndCommandButtonsOfAWindow) {
    auto form = std::make_shared<ui::Form>("frmScaled");
    auto& label = form->Add<ui::Label>("lblHeading");
    auto& text = form->Add<ui::TextBox>("txtValue");
    auto& check = form->Add<ui::CheckBox>("chkOption");
    auto& list = form->Add<ui::ListView>("lvwCommands");
    auto& button = form->Add<ui::CommandButton>("cmdNext");
    ScreenRes res;
    res.Initialize(15360, 15);
    // SetAllLabels gives labels, text boxes and check boxes the label font of 12 but leaves the
    // list view at 8.25. SetAllCommands gives command buttons the touch size and font.
    res.SetAllLabels(*form);
    res.SetAllCommands(*form);
    for (ui::Control* control : std::initializer_list<ui::Control*>{&label, &text, &check})
        EXPECT_EQ(control->FontSize(), 12) << control->Path();
    EXPECT_EQ(list.FontSize(), 8.25F) << "a list view is scaled on its own (SetLabel)";
    EXPECT_EQ(button.FontSize(), 14);
    EXPECT_EQ(button.Width(), 1320);
    EXPECT_EQ(button.Height(), 864);
    // SetLabel on its own brings the list view to the label font.
    res.SetLabel(list);
    EXPECT_EQ(list.FontSize(), 12);
}

}  // namespace
}  // namespace quillmet
