// The test driver: the person's gestures as event sequences, the keys a handler drops, the
// default and cancel buttons, lists, sliders, toolbars, tabs, the close box, and refusals of what
// a person could not reach.
#include <gtest/gtest.h>

#include "platform/automation/AgentError.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlPath.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::RaisedBy;

using Events = std::vector<std::string>;

// Each test starts from the window frmD, already shown. The text box is added first and ends up
// with the focus, cmdOK is the default button and cmdCancel is the cancel button.
class UiDriverTest : public UiTest {
public:
    UiDriverTest() : m_form(std::make_shared<ui::Form>("frmD")) {
        m_text = &m_form->Add<ui::TextBox>("txtValue");
        m_ok = &m_form->Add<ui::CommandButton>("cmdOK");
        m_cancel = &m_form->Add<ui::CommandButton>("cmdCancel");
        m_ok->SetDefault(true);
        m_cancel->SetCancel(true);
        m_form->Show();
        // Showing raises its own events, and they are thrown away here so that the first
        // TakeEvents in a test returns only what that test did.
        TakeEvents();
    }

    // Expects the action to be refused with a reason containing the text.
    void ExpectRefused(const std::function<void()>& action, const std::string& reason, const char* description) {
        // RaisedBy gives an empty optional when the action ran without raising an AgentError.
        // ASSERT_TRUE then returns from this helper before error is dereferenced.
        const std::optional<AgentError> error = RaisedBy(action);
        ASSERT_TRUE(error) << description << ": the driver did it";
        // Each refusal must carry error number 5. The reason is matched as a substring of what(),
        // so a longer message that contains it still passes.
        EXPECT_EQ(error->Number(), 5) << description;
        EXPECT_NE(std::string(error->what()).find(reason), std::string::npos) << description << ": " << error->what();
    }

    // m_form keeps the window alive for the whole test. The pointers below are the references that
    // Add returned.
    std::shared_ptr<ui::Form> m_form;
    ui::TextBox* m_text;
    ui::CommandButton* m_ok;
    ui::CommandButton* m_cancel;
};

TEST_F(UiDriverTest, AClickPressesFocusesReleasesAndClicks) {
    m_driver.Click("frmD.cmdCancel");
    // A click is checked as the whole gesture. The press comes first, the focus moves from the
    // text box to the button between press and release, and Click comes last, after MouseUp.
    EXPECT_EQ(TakeEvents(), (Events{"frmD.cmdCancel.MouseDown", "frmD.txtValue.LostFocus", "frmD.cmdCancel.GotFocus",
                                    "frmD.cmdCancel.MouseUp", "frmD.cmdCancel.Click"}));
    m_driver.DoubleClick("frmD.cmdOK");
    const Events events = TakeEvents();
    // Only Click events are counted, so the other events a double click raises do not affect this
    // check.
    EXPECT_EQ(std::count(events.begin(), events.end(), "frmD.cmdOK.Click"), 2)
        << "a button takes a double click as two";
}

TEST_F(UiDriverTest, AMouseDownHandlerThatClosesTheWindowEndsTheClick) {
    // The handler unloads the window during MouseDown, so nothing of the click follows: no focus
    // change, no MouseUp and no Click, only the unload's QueryUnload and Unload.
    m_ok->MouseDown.Connect([this](int16_t, int16_t, float, float) { m_form->Unload(); });
    m_driver.Click("frmD.cmdOK");
    EXPECT_EQ(TakeEvents(), (Events{"frmD.cmdOK.MouseDown", "frmD.QueryUnload", "frmD.Unload"}));
}

TEST_F(UiDriverTest, OptionsAndCheckBoxesReactToAClickAsToThePerson) {
    auto& first = m_form->Add<ui::OptionButton>("optQualify", 0);
    auto& second = m_form->Add<ui::OptionButton>("optQualify", 1);
    auto& check = m_form->Add<ui::CheckBox>("chkProbeComp");
    // The first option is selected in code and its events are dropped, so the first driver click
    // lands on an option that is already selected.
    first.SetValue(true);
    TakeEvents();
    m_driver.Click("frmD.optQualify(0)");
    m_driver.Click("frmD.optQualify(1)");
    m_driver.Click("frmD.chkProbeComp");
    m_driver.Click("frmD.chkProbeComp");
    Events clicks;
    // Only Click events are kept. optQualify(0) raises none because it was already on, while each
    // click on the check box raises one.
    for (const auto& event : TakeEvents())
        if (event.ends_with(".Click")) clicks.push_back(event);
    EXPECT_EQ(clicks, (Events{"frmD.optQualify(1).Click", "frmD.chkProbeComp.Click", "frmD.chkProbeComp.Click"}))
        << "clicking the selected option raises nothing";
    EXPECT_TRUE(second.Value());
    // Two clicks leave the check box where it started, at 0.
    EXPECT_EQ(check.Value(), 0);
}

TEST_F(UiDriverTest, TypingGoesKeyByKeyAndAHandlerMayDropOrChangeAKey) {
    // The KeyPress handler receives the key by reference. Writing another code changes the typed
    // character, and writing 0 drops the key.
    m_text->KeyPress.Connect([](int16_t& key) {
        if (key >= 'a' && key <= 'z')
            key = static_cast<int16_t>(key - 'a' + 'A');  // upper-case
        else if (key == ' ')
            key = 0;  // dropped
    });
    int changes = 0;
    m_text->Change.Connect([&] { ++changes; });
    // "ab c" is four keys. The space is dropped, so the text becomes ABC and Change fires once per
    // inserted character, three times.
    m_driver.TypeText("frmD.txtValue", "ab c");
    EXPECT_EQ(m_text->Text(), "ABC");
    EXPECT_EQ(changes, 3);
    const Events events = TakeEvents();
    ASSERT_GE(events.size(), 4U);
    // Each typed key gives KeyDown, KeyPress, Change and KeyUp in that order. Only the four events
    // of the first key are compared.
    EXPECT_EQ(Events(events.begin(), events.begin() + 4), (Events{"frmD.txtValue.KeyDown", "frmD.txtValue.KeyPress",
                                                                  "frmD.txtValue.Change", "frmD.txtValue.KeyUp"}));
    // Home puts the caret at the start and Delete removes the character after it, so ABC becomes
    // BC.
    m_driver.PressKey("frmD", ui::KeyCodes::kHome);
    m_driver.PressKey("frmD", ui::KeyCodes::kDelete);
    EXPECT_EQ(m_text->Text(), "BC");
    m_driver.TypeText("frmD.txtValue", std::string(1, '\b'));
    EXPECT_EQ(m_text->Text(), "BC") << "backspace at the start deletes nothing";
}

TEST_F(UiDriverTest, KeyCodesOfKeyDownFollowTheKeyboard) {
    std::vector<std::pair<int16_t, int16_t>> keys;
    m_text->KeyDown.Connect([&](int16_t& code, int16_t shift) { keys.emplace_back(code, shift); });
    m_driver.TypeText("frmD.txtValue", "aA1!.");
    // KeyDown reports the key's code and the shift state, not the character. a and A both give 65,
    // with shift 0 and 1; 1 and ! share 49; the period gives 190.
    EXPECT_EQ(keys, (std::vector<std::pair<int16_t, int16_t>>{{65, 0}, {65, 1}, {49, 0}, {49, 1}, {190, 0}}));
}

TEST_F(UiDriverTest, SetTextReplacesTheWholeTextAtOnce) {
    // With MaxLength 4, setting six characters keeps the first four, so 123456 becomes 1234, and
    // Change is raised once rather than once per character.
    m_text->SetMaxLength(4);
    m_text->SetText("1");
    int changes = 0;
    m_text->Change.Connect([&] { ++changes; });
    m_driver.SetText("frmD.txtValue", "123456");
    EXPECT_EQ(m_text->Text(), "1234") << "a paste is cut to MaxLength";
    EXPECT_EQ(changes, 1);
    // A locked box takes no text from the driver, and the refusal names the lock.
    m_text->SetLocked(true);
    ExpectRefused([&] { m_driver.SetText("frmD.txtValue", "9"); }, "locked", "a locked box");
}

TEST_F(UiDriverTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
    std::vector<std::string> pressed;
    m_ok->Click.Connect([&] { pressed.push_back("OK"); });
    m_cancel->Click.Connect([&] { pressed.push_back("Cancel"); });
    m_driver.PressEnter("frmD");
    // Enter presses the default OK and Escape presses the cancel button.
    m_driver.PressEscape("frmD");
    m_driver.Focus("frmD.cmdCancel");
    m_driver.PressEnter("frmD");  // the focused button, not the default
    m_ok->SetEnabled(false);
    m_driver.Focus("frmD.txtValue");
    m_driver.PressEnter("frmD");  // a disabled default button is not pressed
    // The presses are OK, then Cancel, then Cancel again for Enter on the focused Cancel. The last
    // Enter, with OK disabled and the text box focused, adds nothing.
    EXPECT_EQ(pressed, (std::vector<std::string>{"OK", "Cancel", "Cancel"}));
    // With no button marked as cancel, Escape has nothing to press.
    m_cancel->SetCancel(false);
    m_driver.PressEscape("frmD");
    EXPECT_EQ(pressed.size(), 3U) << "no cancel button: Escape presses nothing";
}

TEST_F(UiDriverTest, ListsSlidersToolbarsAndTabs) {
    auto& combo = m_form->Add<ui::ComboBox>("cboScanOpt");
    combo.SetStyle(ui::ComboStyle::kDropDownList);
    for (const char* item : {"None", "Touch", "Analog"}) combo.AddItem(item);
    auto& list = m_form->Add<ui::ListView>("lvwCommands");
    list.AddItem(0, "_1", "ST 0,0,0");
    list.AddItem(0, "_END", "End");
    auto& slider = m_form->Add<ui::Slider>("sldNeeded");
    slider.SetMax(25);
    auto& toolbar = m_form->Add<ui::Toolbar>("tlbMotionEdit");
    toolbar.AddButton("Start");
    auto& tabs = m_form->Add<ui::TabStrip>("tabReport");
    tabs.AddTab("Format", "Format");
    tabs.AddTab("NomTol", "Nominals");
    // Dropping the events so far means the comparison below starts at the first driver call.
    TakeEvents();

    // The item is matched by its text regardless of case, so "touch" selects Touch at index 1.
    m_driver.ChooseItemText("frmD.cboScanOpt", "touch");
    EXPECT_EQ(combo.ListIndex(), 1);
    m_driver.ClickListItem("frmD.lvwCommands", "_END");
    m_driver.DragSlider("frmD.sldNeeded", 3);
    m_driver.ClickToolbarButton("frmD.tlbMotionEdit", "Start");
    m_driver.ClickTab("frmD.tabReport", "NomTol");
    Events wanted;
    // Focus and mouse events are filtered out, leaving the events particular to each kind of
    // control.
    for (const auto& event : TakeEvents())
        if (!event.ends_with("Focus") && !event.ends_with("MouseDown") && !event.ends_with("MouseUp"))
            wanted.push_back(event);
    // The expected list fixes the order of events for each control. The combo box raises DropDown
    // before Click, the list view ItemClick before Click, the drag to 3 three Scroll events then
    // one Change, and the tab strip BeforeClick before Click.
    EXPECT_EQ(wanted, (Events{"frmD.cboScanOpt.DropDown", "frmD.cboScanOpt.Click", "frmD.lvwCommands.ItemClick",
                              "frmD.lvwCommands.Click", "frmD.sldNeeded.Scroll", "frmD.sldNeeded.Scroll",
                              "frmD.sldNeeded.Scroll", "frmD.sldNeeded.Change", "frmD.tlbMotionEdit.ButtonClick",
                              "frmD.tabReport.BeforeClick", "frmD.tabReport.Click"}));
    EXPECT_EQ(list.SelectedItem()->Key(), "_END");

    // A disabled toolbar button cannot be clicked, even though the same call succeeded above while
    // it was enabled.
    toolbar.SetButtonEnabled("Start", false);
    ExpectRefused([&] { m_driver.ClickToolbarButton("frmD.tlbMotionEdit", "Start"); }, "disabled",
                  "a disabled toolbar button");
    ExpectRefused([&] { m_driver.ClickListItem("frmD.lvwCommands", "_9"); }, "no item", "a missing item");
    // The combo box holds three items at indexes 0 to 2, so index 3 is past the end.
    ExpectRefused([&] { m_driver.ChooseItem("frmD.cboScanOpt", 3); }, "no item 3", "a missing combo item");
}

TEST_F(UiDriverTest, WhatAPersonCannotReachIsRefused) {
    auto& hidden = m_form->Add<ui::CommandButton>("cmdHidden");
    hidden.SetVisible(false);
    m_cancel->SetEnabled(false);
    ExpectRefused([&] { m_driver.Click("frmD.cmdHidden"); }, "it is hidden", "a hidden button");
    ExpectRefused([&] { m_driver.Click("frmD.cmdCancel"); }, "it is disabled", "a disabled button");
    ExpectRefused([&] { m_driver.Click("frmD.cmdNothing"); }, "no such control", "a missing control");
    ExpectRefused([&] { m_driver.Click("frmNothing.cmdOK"); }, "no such window", "a missing window");
    // A space inside the control name makes the path malformed rather than missing.
    ExpectRefused([&] { m_driver.Click("frmD.cmd OK"); }, "invalid control path", "a malformed path");
    // Without a control box the window has no close box, so the driver has nothing to close it
    // with.
    m_form->SetControlBox(false);
    ExpectRefused([&] { m_driver.CloseForm("frmD"); }, "no close box", "a window without a close box");
    m_form->Hide();
    // cmdOK itself is visible and enabled here, yet hiding its window makes the click refused.
    ExpectRefused([&] { m_driver.Click("frmD.cmdOK"); }, "window is hidden", "a hidden window");
}

TEST_F(UiDriverTest, PerformRelaysTheConsolesActionsByName) {
    auto& check = m_form->Add<ui::CheckBox>("chkShowValues");
    m_driver.Perform("type", "frmD.txtValue", Variant("12"));
    m_driver.Perform("click", "frmD.chkShowValues");
    // The click moved the focus to the check box, so Backspace reaches the check box and not the
    // text.
    m_driver.Perform("key", "frmD", Variant("Backspace"));
    EXPECT_EQ(check.Value(), 1);
    EXPECT_EQ(m_text->Text(), "12") << "the check box had the focus when Backspace came";
    m_driver.Perform("focus", "frmD.txtValue");
    // With the focus back on the text box, End puts the caret after 12 and Backspace then removes
    // the 2.
    m_driver.Perform("key", "frmD", Variant("End"));
    m_driver.Perform("key", "frmD", Variant("Backspace"));
    EXPECT_EQ(m_text->Text(), "1");
    ExpectRefused([&] { m_driver.Perform("wave", "frmD"); }, "no such action", "an unknown action");
    // An action or key name that is not known is refused, and the refusal names which of the two
    // it was.
    ExpectRefused([&] { m_driver.Perform("key", "frmD", Variant("Hyper")); }, "no key named", "an unknown key");
}

TEST(ControlPathTest, ParsesAndWritesPaths) {
    struct Case {
        const char* text;
        const char* form;
        const char* control;
        // -1 stands for a path with no index in parentheses, including a path that names only a
        // window.
        int16_t index;
    };
    // clang-format off
    const Case good[] = {
        {"frmMessageBox", "frmMessageBox", "", -1},
        {"frmMessageBox.cmdButton(1)", "frmMessageBox", "cmdButton", 1},
        {"FormMeasure.picDraw", "FormMeasure", "picDraw", -1},
        {"frmMessageBox#4100.lblMsg", "frmMessageBox#4100", "lblMsg", -1},
    };
    // clang-format on
    for (const auto& c : good) {
        const auto path = ui::ControlPath::Parse(c.text);
        EXPECT_EQ(path.form, c.form) << c.text;
        EXPECT_EQ(path.control, c.control) << c.text;
        EXPECT_EQ(path.index, c.index) << c.text;
        // ToString must give back exactly the text that was parsed, so parsing and writing
        // round-trip.
        EXPECT_EQ(path.ToString(), c.text);
    }
    // The failing texts are: empty text, a missing window name, an unclosed index, a non-numeric
    // index, 99999 (too large for int16_t), a non-numeric handle after #, and a space in a name.
    for (const char* bad : {"", ".cmdOK", "frm.cmd(1", "frm.cmd(x)", "frm.cmd(99999)", "frm#x.cmd", "frm.c md"})
        EXPECT_THROW(ui::ControlPath::Parse(bad), AgentError) << bad;
}

}  // namespace
}  // namespace quillmet
