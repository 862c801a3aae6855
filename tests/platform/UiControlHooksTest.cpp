// A control class of the test's own, unknown to the driver, the window painter and the snapshot:
// its clicks, keys, pastes, look and drawing are its own overrides, so a new control class needs
// no edit elsewhere.
#include <gtest/gtest.h>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/UiSnapshot.h"
#include "tests/platform/UiTestFixture.h"

namespace quillmet {
namespace {

using Log = std::vector<std::string>;

// Dial records each hook call as a line in log and answers a paste with whatever paste holds.
// pushButton switches Space, Enter and double click between push-button behaviour and the
// behaviour of other controls.
class Dial : public ui::Control {
public:
    std::string_view ClassName() const override { return "Dial"; }
    const ui::PropertyTable& Properties() const override { return ui::VisualProperties(); }
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Dial>(); }
    bool CanHaveFocus() const override { return true; }

    void ApplyClick() override { log.push_back("click"); }
    bool ApplyTypedCharacter(char32_t character) override {
        // The cast keeps only the low byte of the character, which is enough for the ASCII
        // characters these tests type.
        log.push_back("type " + std::string(1, static_cast<char>(character)));
        return true;
    }
    void ApplyKey(int16_t keyCode) override { log.push_back("key " + std::to_string(keyCode)); }
    ui::PasteResult ApplyPaste(std::string_view text) override {
        log.push_back("paste " + std::string(text));
        return paste;
    }
    bool ClickedBySpace() const override { return pushButton; }
    bool PressedByEnter() const override { return pushButton; }
    bool DoubleClickIsTwoClicks() const override { return pushButton; }
    void OnPaint(ui::ControlPainter& painter) const override {
        // The colour 0x123456 comes out as fill #563412 in the SVG test below: the painter writes
        // the value's three bytes in reverse order.
        painter.Rectangle(Left(), Top(), Width(), Height(), 0x123456);
    }
    // Returning the member lets the snapshot test compare the snapshot against what it added to
    // drawing.
    const DisplayList* RecordedDrawing() const override { return &drawing; }

    DisplayList drawing;
    Log log;
    ui::PasteResult paste = ui::PasteResult::Pasted;
    bool pushButton = false;
};

class UiControlHooksTest : public UiTest {
public:
    // TakeEvents drains whatever adding and showing the form raised, so each test sees only its
    // own events.
    UiControlHooksTest() : m_form(std::make_shared<ui::Form>("frmH")) {
        m_dial = &m_form->Add<Dial>("dialSpeed");
        m_form->Show();
        TakeEvents();
    }

    std::shared_ptr<ui::Form> m_form;
    Dial* m_dial;
};

TEST_F(UiControlHooksTest, TheDriverHandsEachGestureToTheControlsOwnEffect) {
    struct Case {
        const char* description;
        bool pushButton;
        std::function<void(ui::UiDriver&)> gesture;
        Log effects;
    };
    // Space on a non-push control reaches ApplyTypedCharacter as a blank, which logs "type "
    // followed by a space. A non-push double click logs a single click because DblClick has no
    // hook on Dial.
    const Case cases[] = {
        {"a click", false, [](ui::UiDriver& d) { d.Click("frmH.dialSpeed"); }, {"click"}},
        {"a double click of a push button is two clicks",
         true,
         [](ui::UiDriver& d) { d.DoubleClick("frmH.dialSpeed"); },
         {"click", "click"}},
        {"a double click of another control is one click and DblClick",
         false,
         [](ui::UiDriver& d) { d.DoubleClick("frmH.dialSpeed"); },
         {"click"}},
        {"typing", false, [](ui::UiDriver& d) { d.TypeText("frmH.dialSpeed", "ab"); }, {"type a", "type b"}},
        {"a key that types nothing",
         false,
         [](ui::UiDriver& d) { d.PressKey("frmH", ui::KeyCodes::kLeft); },
         {"key " + std::to_string(ui::KeyCodes::kLeft)}},
        {"Space clicks a push button",
         true,
         [](ui::UiDriver& d) { d.PressKey("frmH", ui::KeyCodes::kSpace); },
         {"click"}},
        {"Space types into another control",
         false,
         [](ui::UiDriver& d) { d.PressKey("frmH", ui::KeyCodes::kSpace); },
         {"type  "}},
        {"a paste", false, [](ui::UiDriver& d) { d.SetText("frmH.dialSpeed", "12"); }, {"paste 12"}},
    };
    // One Dial serves every case, so its mode and log are reset first. The focus is set because
    // the keys pressed on frmH reach the focused Dial.
    for (const Case& c : cases) {
        m_dial->pushButton = c.pushButton;
        m_dial->log.clear();
        m_driver.Focus("frmH.dialSpeed");
        c.gesture(m_driver);
        EXPECT_EQ(m_dial->log, c.effects) << c.description;
    }
}

TEST_F(UiControlHooksTest, EnterPressesAFocusedPushButtonWithoutTypingIntoIt) {
    m_driver.Focus("frmH.dialSpeed");
    // Drains the events raised by moving the focus.
    TakeEvents();
    m_dial->pushButton = true;
    // With pushButton set, Enter raises the Click event but calls no hook, so log stays empty.
    // Without it, Enter reaches ApplyTypedCharacter as a carriage return.
    m_driver.PressEnter("frmH");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"frmH.dialSpeed.Click"}));
    EXPECT_TRUE(m_dial->log.empty());
    m_dial->pushButton = false;
    m_driver.PressEnter("frmH");
    EXPECT_EQ(m_dial->log, (Log{"type \r"}));
}

TEST_F(UiControlHooksTest, APasteTheControlRefusesIsRefusedWithItsReason) {
    const std::pair<ui::PasteResult, const char*> refusals[] = {
        {ui::PasteResult::Locked, "it is locked"},
        {ui::PasteResult::NoText, "a Dial has no text to edit"},
    };
    // Each refusal must stop SetText with AgentError number 5, and the message must carry the
    // reason. ADD_FAILURE runs only if nothing is thrown.
    for (const auto& [result, reason] : refusals) {
        m_dial->paste = result;
        try {
            m_driver.SetText("frmH.dialSpeed", "12");
            ADD_FAILURE() << reason << ": the paste went through";
        } catch (const AgentError& error) {
            EXPECT_EQ(error.Number(), 5) << reason;
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(UiControlHooksTest, TheWindowPaintsTheControlWhileItIsVisible) {
    // Move takes left, top, width and height, and the SVG rectangle shows the same four numbers.
    m_dial->Move(120, 240, 600, 300);
    const std::string painted = ui::RenderFormSvg(*m_form);
    EXPECT_NE(painted.find(R"(<rect x="120" y="240" width="600" height="300" fill="#563412"/>)"), std::string::npos)
        << painted;
    // Once hidden, the control is no longer painted, so its colour vanishes from the SVG.
    m_dial->SetVisible(false);
    EXPECT_EQ(ui::RenderFormSvg(*m_form).find("#563412"), std::string::npos);
}

TEST_F(UiControlHooksTest, TheSnapshotTakesTheDrawingTheControlRecorded) {
    m_dial->drawing.Add(PointOp{30, 60, 0xFF, 1});
    // The form has no drawing of its own. Its only child is the Dial, whose snapshot node carries
    // a list equal to the one it recorded.
    const ui::SnapshotNode window = ui::SnapshotOf(*m_form);
    EXPECT_FALSE(window.drawing.has_value());
    ASSERT_EQ(window.children.size(), 1U);
    ASSERT_TRUE(window.children[0].drawing.has_value());
    EXPECT_EQ(*window.children[0].drawing, m_dial->drawing);
}

// After each ResetControlCounters, the first form gets the same handle and z-order key again, and
// a form created later gets a larger key.
TEST(ControlCountersTest, AResetStartsHandlesAndZOrderKeysAfresh) {
    ui::ResetControlCounters();
    const auto first = std::make_shared<ui::Form>("frmFirst");
    const auto next = std::make_shared<ui::Form>("frmNext");
    EXPECT_NE(first->hWnd(), next->hWnd());
    EXPECT_LT(first->ZOrderKey(), next->ZOrderKey());
    ui::ResetControlCounters();
    const auto again = std::make_shared<ui::Form>("frmAgain");
    EXPECT_EQ(again->hWnd(), first->hWnd());
    EXPECT_EQ(again->ZOrderKey(), first->ZOrderKey());
}

}  // namespace
}  // namespace quillmet
