// frmMessageBox and ShowMessage: the buttons and answers of each style, the default button, the
// icon, and the window's arithmetic (width, height, label, button places) on a table of texts and
// styles, against the sizing rules written out here from measured text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/canvas/TextMeasure.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSnapshot.h"
#include "support/frmMessageBox.h"
#include "support/modMessageBox.h"
#include "tests/support/SupportWindowFixture.h"

namespace quillmet {
namespace {

using testing::SupportWindowTest;

// The window's geometry as the sizing rules give it.
struct Geometry {
    // All measures are in twips, at 15 twips per pixel.
    float width, height;
    float labelLeft, labelTop, labelWidth, labelHeight;
    // One left edge for each button, from button 1 to the last.
    std::vector<float> buttonLefts;
    float buttonTop;
    float iconTop;
};

// Recomputes the dialog from measured text. The width is at least max(buttons × (buttonWidth +
// 150) + 150, 3700). The text width is its pixels × 15 + 60. The margin is 150, or 780 with an
// icon. A narrow text is widened to the minimum less 300, and the label is capped at screen width
// − 3000 − margin − 150.
Geometry Expected(const std::string& text, int buttons, bool icon, float buttonWidth, float buttonHeight,
                  float fontSize) {
    const float screenWidth = ui::Screen::Width();
    const float px = 15;
    const float designLabelTop = 240, border = 375;  // fixed dialog: title bar and frames
    FontSpec font;
    font.size = fontSize;
    auto& measure = TextMeasure::Instance();
    const float maxText = screenWidth - 3000;
    const float minWidth = std::max(static_cast<float>(buttons) * (buttonWidth + 150) + 150, 3700.0F);
    float textWidth = static_cast<float>(measure.Measure(text, font, px).widthPixels) * px + 4 * px;
    const float margin = icon ? 150 + 480 + 150 : 150;
    if (textWidth + margin + 150 < minWidth) textWidth = minWidth - 300;
    const float labelWidth = maxText < margin + textWidth + 150 ? maxText - margin - 150 : textWidth;
    // Wrapping takes a whole number of pixels, so the label width is rounded.
    const int wrapPixels = static_cast<int>(std::nearbyint(labelWidth / px));
    const float labelHeight =
        static_cast<float>(measure.Wrap(text, font, wrapPixels, px).heightPixels) * px + border + designLabelTop;
    Geometry g;
    g.width = (margin - 150) + labelWidth + 300;
    // When the label, buttons and 300 come to less than 1080, the height is the label plus 1080
    // instead.
    g.height = labelHeight + buttonHeight + 300 < 1080 ? labelHeight + 1080 : labelHeight + buttonHeight + 300;
    g.labelLeft = margin;
    g.labelTop = designLabelTop;
    g.labelWidth = labelWidth;
    g.labelHeight = labelHeight;
    const float step = buttonWidth + 150;
    const float right = g.width - buttonWidth - 150;
    // Buttons are right-aligned: the last sits at width − buttonWidth − 150, and each earlier one
    // is a step of buttonWidth + 150 further left.
    for (int i = 1; i <= buttons; ++i) g.buttonLefts.push_back(right - static_cast<float>(buttons - i) * step);
    // The button row sits 450 above the bottom edge.
    g.buttonTop = g.height - buttonHeight - 450;
    // The icon is centred against the label height less 240, but never placed above 240.
    g.iconTop = std::max(designLabelTop, (labelHeight - 480) / 2 - designLabelTop);
    return g;
}

class MessageBoxTest : public SupportWindowTest {};

// The low bits of the style pick the button set; 16, 32, 48 and 64 pick icons; 0x100 and 0x200
// make the second or third button the default. A default beyond the button count falls back to the
// first, and icon bits of 80 show no icon.
TEST_F(MessageBoxTest, ButtonsDefaultsAndIconsOfEachStyle) {
    struct Case {
        const char* description;
        int16_t style;
        std::vector<int32_t> captions;  // string numbers, in order
        std::vector<int16_t> answers;
        int16_t defaultButton;
        const char* icon;  // nullptr: no icon
    };
    // clang-format off
    const Case cases[] = {
        {"OK", 0, {110004}, {1}, 1, nullptr},
        {"OK, Cancel", 1, {110004, 110005}, {1, 2}, 1, nullptr},
        {"Abort, Retry, Ignore with the third default", 2 + 0x200, {110090, 110091, 110092}, {3, 4, 5}, 3, nullptr},
        {"Yes, No, Cancel, critical", 3 + 16, {110006, 110007, 110005}, {6, 7, 2}, 1, "Critical"},
        {"Yes, No, question, No default", 4 + 32 + 0x100, {110006, 110007}, {6, 7}, 2, "Question"},
        {"Retry, Cancel, exclamation", 5 + 48, {110091, 110005}, {4, 2}, 1, "Exclamation"},
        {"information", 64, {110004}, {1}, 1, "Information"},
        {"third default with two buttons keeps the first", 4 + 0x200, {110006, 110007}, {6, 7}, 1, nullptr},
        {"second default with one button keeps the first", 0x100, {110004}, {1}, 1, nullptr},
        {"icon bits 80 show no icon", 80, {110004}, {1}, 1, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case is shown once per button so that every button's answer is checked; captions,
        // default and icon are checked on the first showing only.
        for (size_t press = 0; press < c.answers.size(); ++press) {
            std::vector<std::string> captions;
            std::vector<std::string> tags;
            int16_t defaultIndex = 0;
            bool focused = false, topMost = false, iconShown = false;
            size_t drawn = 0;
            // The handler runs while the modal box is up. It records its state and then clicks a
            // button, which closes the box and lets ShowMessage return.
            m_driver.WhenShown("frmMessageBox", [&](ui::UiDriver& driver, ui::Form& form) {
                auto& box = static_cast<frmMessageBox&>(form);
                for (int16_t i = 1; i <= box.ButtonCount(); ++i) {
                    captions.push_back(box.cmdButton(i).Caption());
                    tags.push_back(box.cmdButton(i).Tag());
                }
                defaultIndex = box.DefaultButtonIndex();
                // The default button must both hold the focus and be marked as the default.
                focused = box.cmdButton(defaultIndex).HasFocus() && box.cmdButton(defaultIndex).Default();
                topMost = box.TopMost();
                iconShown = box.picIcon.Visible();
                // The icon picture holds exactly one drawing item when an icon is shown, and none
                // otherwise.
                drawn = box.picIcon.Drawing().List().Size();
                driver.Click("frmMessageBox.cmdButton(" + std::to_string(press + 1) + ")");
            });
            const int16_t answer = modMessageBox::ShowMessage("Message", c.style, std::string("Title"));
            EXPECT_EQ(answer, c.answers[press]) << c.description << ", button " << press + 1;
            if (press > 0) continue;
            std::vector<std::string> expectedCaptions;
            for (int32_t number : c.captions) expectedCaptions.push_back(modStringRes::GetText(number));
            EXPECT_EQ(captions, expectedCaptions) << c.description;
            EXPECT_EQ(defaultIndex, c.defaultButton) << c.description;
            EXPECT_TRUE(focused) << c.description << ": the default button has the focus";
            EXPECT_TRUE(topMost) << c.description;
            EXPECT_EQ(iconShown, c.icon != nullptr) << c.description;
            EXPECT_EQ(drawn, c.icon ? 1U : 0U) << c.description;
        }
    }
    // After all the showings, no form is left loaded.
    EXPECT_TRUE(ui::Forms::Loaded().empty()) << "every box is unloaded";
}

// Style 4 + 0x100 makes No the default, so Enter answers 7. Escape answers Cancel (2) only when
// the box has a Cancel button. Otherwise the box stays up, and the handler's click on button 1
// answers 1.
TEST_F(MessageBoxTest, EnterAndEscapeAnswerAsThePersonExpects) {
    struct Case {
        const char* description;
        int16_t style;
        const char* key;
        int16_t answer;
    };
    // clang-format off
    const Case cases[] = {
        {"Enter presses the default button", 4 + 0x100, "Enter", 7},
        {"Escape presses Cancel", 3, "Escape", 2},
        {"Escape does nothing without a Cancel button", 0, "Escape", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        bool stillUp = false;
        m_driver.WhenShown("frmMessageBox", [&](ui::UiDriver& driver, ui::Form& form) {
            driver.Perform("key", "frmMessageBox", Variant(c.key));
            stillUp = form.Loaded();
            if (stillUp) driver.Click("frmMessageBox.cmdButton(1)");
        });
        const int16_t answer = modMessageBox::ShowMessage("Message", c.style);
        if (c.answer == 0) {
            EXPECT_TRUE(stillUp) << c.description;
            EXPECT_EQ(answer, 1) << c.description;
        } else {
            EXPECT_FALSE(stillUp) << c.description;
            EXPECT_EQ(answer, c.answer) << c.description;
        }
    }
}

TEST_F(MessageBoxTest, TheWindowIsSizedToTheTextByTheRules) {
    const std::string longText =
        "The probe could not reach the programmed position because the feature lies outside the measuring volume of "
        "the machine. Check the part alignment and the nominal values, then measure the feature again. If the problem "
        "remains, calibrate the probe tip and restart the measurement from the first point of the feature.";
    struct Case {
        const char* description;
        std::string text;
        int16_t style;
        bool touch;
        int screenWidth;
    };
    // clang-format off
    const Case cases[] = {
        {"one word, one button: at least 3700 wide", "Done.", 0, false, 1024},
        {"one word, two buttons", "Save?", 4 + 32, false, 1024},
        {"three buttons and an icon", "Retry the last point?", 2 + 48, false, 1024},
        {"a long text wraps at the screen width less 3000", longText, 64, false, 1024},
        {"a long text on a small screen", longText, 0, false, 640},
        {"lines of their own", "First line\r\nSecond line\r\nThird line", 1, false, 800},
        {"touch: large buttons and label font", "Probe not calibrated", 2 + 16, true, 1024},
        {"touch on an 800-pixel screen", longText, 3, true, 800},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each screen is three quarters as high as it is wide.
        UseScreen(c.screenWidth, c.screenWidth * 3 / 4);
        std::optional<Geometry> actual;
        std::optional<Geometry> expected;
        float left = 0, top = 0;
        std::string caption;
        m_driver.WhenShown("frmMessageBox", [&](ui::UiDriver& driver, ui::Form& form) {
            auto& box = static_cast<frmMessageBox&>(form);
            const auto& first = box.cmdButton(1);
            // Expected is given the box's own template button size, icon flag and label font, so
            // the checks test the sizing rules and not the touch sizes.
            expected = Expected(c.text, box.ButtonCount(), box.IconShown(), box.cmdButton(0).Width(),
                                box.cmdButton(0).Height(), box.lblMsg.FontSize());
            Geometry g{box.Width(),         box.Height(), box.lblMsg.Left(), box.lblMsg.Top(), box.lblMsg.Width(),
                       box.lblMsg.Height(), {},           first.Top(),       box.picIcon.Top()};
            for (int16_t i = 1; i <= box.ButtonCount(); ++i) {
                g.buttonLefts.push_back(box.cmdButton(i).Left());
                EXPECT_EQ(box.cmdButton(i).Top(), first.Top()) << c.description;
                // Every button shares the template's width and the first button's top.
                EXPECT_EQ(box.cmdButton(i).Width(), box.cmdButton(0).Width()) << c.description;
            }
            actual = g;
            left = box.Left();
            top = box.Top();
            caption = box.lblMsg.Caption();
            driver.Click("frmMessageBox.cmdButton(1)");
        });
        modMessageBox::SetTouchFlag(c.touch);
        modMessageBox::ShowMessage(c.text, c.style, std::string("Title"));
        // The touch flag is cleared after each show so that later cases start with standard sizes.
        modMessageBox::SetTouchFlag(false);
        ASSERT_TRUE(actual && expected) << c.description;
        EXPECT_FLOAT_EQ(actual->width, expected->width) << c.description;
        EXPECT_FLOAT_EQ(actual->height, expected->height) << c.description;
        EXPECT_FLOAT_EQ(actual->labelLeft, expected->labelLeft) << c.description;
        EXPECT_FLOAT_EQ(actual->labelTop, expected->labelTop) << c.description;
        EXPECT_FLOAT_EQ(actual->labelWidth, expected->labelWidth) << c.description;
        EXPECT_FLOAT_EQ(actual->labelHeight, expected->labelHeight) << c.description;
        EXPECT_EQ(actual->buttonLefts, expected->buttonLefts) << c.description;
        EXPECT_FLOAT_EQ(actual->buttonTop, expected->buttonTop) << c.description;
        // The icon's top is compared only when the style has icon bits.
        if ((c.style & 0x70) != 0) {
            EXPECT_FLOAT_EQ(actual->iconTop, expected->iconTop) << c.description;
        }
        // The box is centred on the screen in both directions.
        EXPECT_FLOAT_EQ(left, (ui::Screen::Width() - actual->width) / 2) << c.description << ": centred";
        EXPECT_FLOAT_EQ(top, (ui::Screen::Height() - actual->height) / 2) << c.description;
        EXPECT_EQ(caption, c.text) << c.description;
        EXPECT_GE(actual->width, 3700) << c.description;
        if (c.text == longText) {
            EXPECT_FLOAT_EQ(actual->labelWidth, ui::Screen::Width() - 3000 - actual->labelLeft - 150)
                << c.description << ": the label is as wide as the screen allows";
            // Less the fixed 615 of border and top, the text takes more than 300 twips, or 20
            // pixels, so it wrapped to several lines.
            EXPECT_GT(actual->labelHeight - 615, 2 * 15 * 10) << c.description << ": several lines";
        }
    }
}

TEST_F(MessageBoxTest, SizingRulesOnKnownCases) {
    // Figures the rules give without measuring: the minimum width and the button row.
    UseScreen(1024, 768);
    m_driver.WhenShown("frmMessageBox", [](ui::UiDriver& driver, ui::Form& form) {
        auto& box = static_cast<frmMessageBox&>(form);
        // Two buttons of 1215: C = 2 × 1365 + 150 = 2880, below 3700; a short text takes D = 3400.
        EXPECT_EQ(box.Width(), 3700);
        EXPECT_EQ(box.lblMsg.Left(), 150) << "no icon: 150 from the left";
        EXPECT_EQ(box.lblMsg.Width(), 3400);
        EXPECT_EQ(box.cmdButton(2).Left(), 3700 - 1215 - 150);
        EXPECT_EQ(box.cmdButton(1).Left(), 3700 - 1215 - 150 - 1365);
        driver.Click("frmMessageBox.cmdButton(2)");
    });
    // Style 4 + 80 gives Yes and No with no icon; clicking the second button answers 7.
    EXPECT_EQ(modMessageBox::ShowMessage("Go?", 4 + 80), 7);

    m_driver.WhenShown("frmMessageBox", [](ui::UiDriver& driver, ui::Form& form) {
        auto& box = static_cast<frmMessageBox&>(form);
        // Touch: the buttons (the template too) are 1320 × 864. C = 3 × 1470 + 150 = 4560; with the icon
        // E = 780 and a short text D = C − 300 = 4260, so the window is 630 + 4260 + 300 = 5190 wide
        // and the first button's left is 5190 − 1320 − 150 − 2 × 1470 = 780, under the label's left.
        EXPECT_EQ(box.cmdButton(0).Width(), 1320);
        EXPECT_EQ(box.cmdButton(0).Height(), 864);
        EXPECT_EQ(box.Width(), 5190);
        EXPECT_EQ(box.cmdButton(1).Left(), 780);
        EXPECT_EQ(box.lblMsg.Left(), 780);
        driver.PressEscape("frmMessageBox");
    });
    modMessageBox::SetTouchFlag(true);
    // Three buttons with the critical icon; Escape answers Cancel, 2.
    EXPECT_EQ(modMessageBox::ShowMessage("Stop?", 3 + 16), 2);
    modMessageBox::SetTouchFlag(false);
}

// With no title given, the caption is ProgramName, which is "support_tests" in this test program.
// While the box is up it is the only modal form in the snapshot.
TEST_F(MessageBoxTest, TitleDefaultsToTheProgramNameAndTheBoxIsInTheSnapshotWhileUp) {
    std::string title;
    std::vector<std::string> modal;
    m_driver.WhenShown("frmMessageBox", [&](ui::UiDriver& driver, ui::Form& form) {
        title = form.Caption();
        modal = ui::TakeSnapshot().modalForms;
        driver.PressEnter("frmMessageBox");
    });
    modMessageBox::ShowMessage("Message");
    EXPECT_EQ(title, modMessageBox::ProgramName());
    EXPECT_EQ(title, "support_tests");
    EXPECT_EQ(modal, (std::vector<std::string>{"frmMessageBox"}));
}

TEST_F(MessageBoxTest, ItsPictureShowsTitleTextButtonsAndIcon) {
    std::string svg;
    m_driver.WhenShown("frmMessageBox", [&](ui::UiDriver& driver, ui::Form& form) {
        svg = ui::RenderFormSvg(form);
        driver.PressEnter("frmMessageBox");
    });
    // The rendered SVG must hold the title, the text and both captions as text nodes, and the
    // question icon as an embedded SVG image.
    modMessageBox::ShowMessage("Save the changes?", 4 + 32, std::string("Measure Circle"));
    for (const std::string text : {">Measure Circle<", ">Save the changes?<", ">Yes<", ">No<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_NE(svg.find("<image "), std::string::npos) << "the question icon";
    EXPECT_NE(svg.find("data:image/svg+xml"), std::string::npos);
}

}  // namespace
}  // namespace quillmet
