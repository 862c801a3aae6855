// Focus: LostFocus before GotFocus, the tab order and what a hidden or disabled control refuses,
// focus handed on when the focused control goes, and control arrays loaded at run time.
#include <gtest/gtest.h>

#include "platform/automation/AgentError.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

using Events = std::vector<std::string>;

// The fixture builds frmF without showing it. It adds, in this order, txtFirst, the frame fraGroup
// holding txtSecond, a label and cmdGo.
class UiFocusTest : public UiTest {
public:
    UiFocusTest() : m_form(std::make_shared<ui::Form>("frmF")) {
        m_first = &m_form->Add<ui::TextBox>("txtFirst");
        m_frame = &m_form->Add<ui::Frame>("fraGroup");
        // Index -1 adds txtSecond as a plain control, and m_frame becomes its container.
        m_second = &m_form->Add<ui::TextBox>("txtSecond", -1, m_frame);
        m_label = &m_form->Add<ui::Label>("lblNote");
        m_button = &m_form->Add<ui::CommandButton>("cmdGo");
    }

    std::shared_ptr<ui::Form> m_form;
    ui::TextBox* m_first;
    ui::Frame* m_frame;
    ui::TextBox* m_second;
    ui::Label* m_label;
    ui::CommandButton* m_button;
};

TEST_F(UiFocusTest, TheLosingControlHearsFirst) {
    m_form->Show();
    TakeEvents();
    // txtFirst got the focus on Show, so it hears LostFocus before txtSecond hears GotFocus.
    m_second->SetFocus();
    EXPECT_EQ(TakeEvents(), (Events{"frmF.txtFirst.LostFocus", "frmF.txtSecond.GotFocus"}))
        << "paths name the control, not its container";
}

TEST_F(UiFocusTest, ALostFocusHandlerThatMovesTheFocusHasTheLastWord) {
    m_form->Show();
    // The LostFocus handler moves the focus to cmdGo before txtSecond receives it, so txtSecond
    // never hears GotFocus and cmdGo keeps the focus.
    m_first->LostFocus.Connect([this] { m_button->SetFocus(); });
    TakeEvents();
    m_second->SetFocus();
    EXPECT_TRUE(m_button->HasFocus());
    EXPECT_FALSE(m_second->HasFocus());
    EXPECT_EQ(TakeEvents(), (Events{"frmF.txtFirst.LostFocus", "frmF.cmdGo.GotFocus"}));
}

TEST_F(UiFocusTest, WhatCannotTakeTheFocusRefusesIt) {
    struct Case {
        const char* description;
        std::function<void(UiFocusTest&)> prepare;
        // target is a plain function pointer, which the capture-less lambdas below convert to.
        ui::Control* (*target)(UiFocusTest&);
    };
    // clang-format off
    const Case cases[] = {
        {"a hidden control", [](UiFocusTest& t) { t.m_button->SetVisible(false); }, [](UiFocusTest& t) -> ui::Control* { return t.m_button; }},
        {"a disabled control", [](UiFocusTest& t) { t.m_button->SetEnabled(false); }, [](UiFocusTest& t) -> ui::Control* { return t.m_button; }},
        {"a control in a disabled frame", [](UiFocusTest& t) { t.m_frame->SetEnabled(false); },
         [](UiFocusTest& t) -> ui::Control* { return t.m_second; }},
        {"a control in a hidden frame", [](UiFocusTest& t) { t.m_frame->SetVisible(false); },
         [](UiFocusTest& t) -> ui::Control* { return t.m_second; }},
        {"a label", [](UiFocusTest&) {}, [](UiFocusTest& t) -> ui::Control* { return t.m_label; }},
        {"a control of a hidden window", [](UiFocusTest& t) { t.m_form->Hide(); },
         [](UiFocusTest& t) -> ui::Control* { return t.m_button; }},
    };
    // clang-format on
    for (const auto& c : cases) {
        m_form->Show();
        m_first->SetFocus();
        c.prepare(*this);
        // Each refusal must come as error number 5.
        EXPECT_EQ(ErrorNumberOf([&] { c.target(*this)->SetFocus(); }), 5) << c.description;
        // All four settings the cases change are restored, and the window is shown again at the
        // top of the loop, so one case's state does not carry into the next.
        m_button->SetVisible(true);
        m_button->SetEnabled(true);
        m_frame->SetEnabled(true);
        m_frame->SetVisible(true);
    }
}

TEST_F(UiFocusTest, TabOrderSkipsWhatCannotTakeTheFocusAndWraps) {
    m_form->Show();
    // With txtSecond out of the tab order, the stop after txtFirst is cmdGo. Going on from cmdGo
    // wraps to txtFirst, and going back from txtFirst wraps to cmdGo.
    m_second->SetTabStop(false);
    EXPECT_EQ(m_form->NextTabStop(m_first), m_button);
    EXPECT_EQ(m_form->NextTabStop(m_button), m_first) << "wraps";
    EXPECT_EQ(m_form->NextTabStop(m_first, false), m_button) << "backwards wraps";
    m_second->SetTabStop(true);
    m_button->SetTabIndex(0);  // renumbers the others
    EXPECT_EQ(m_button->TabIndex(), 0);
    // Putting cmdGo at 0 shifts txtFirst to 1, and the stop after cmdGo becomes txtFirst.
    EXPECT_EQ(m_first->TabIndex(), 1);
    EXPECT_EQ(m_form->NextTabStop(m_button), m_first);
    // The focus is still on txtFirst from Show. Tab goes forward to txtSecond, and Shift+Tab goes
    // back to txtFirst.
    m_driver.PressTab("frmF");
    EXPECT_TRUE(m_second->HasFocus());
    m_driver.PressTab("frmF", true);
    EXPECT_TRUE(m_first->HasFocus());
}

TEST_F(UiFocusTest, HidingOrDisablingTheFocusedControlHandsTheFocusOn) {
    m_form->Show();
    TakeEvents();
    // Hiding the focused txtFirst hands the focus to txtSecond, with LostFocus raised before
    // GotFocus.
    m_first->SetVisible(false);
    EXPECT_EQ(TakeEvents(), (Events{"frmF.txtFirst.LostFocus", "frmF.txtSecond.GotFocus"}));
    // Disabling the frame also takes out txtSecond inside it, so the focus moves on to cmdGo.
    m_frame->SetEnabled(false);
    EXPECT_TRUE(m_button->HasFocus());
}

TEST_F(UiFocusTest, FocusSetBehindAModalWindowArrivesWhenTheWindowIsActiveAgain) {
    m_form->Show();
    auto modal = std::make_shared<ui::Form>("frmModal");
    modal->Add<ui::CommandButton>("cmdOK");
    // The callback runs while the modal window is up. Setting the focus on the owner's button
    // there raises no event because the owner is blocked.
    m_driver.WhenShown("frmModal", [this](ui::UiDriver&, ui::Form& form) {
        TakeEvents();
        m_button->SetFocus();
        EXPECT_TRUE(TakeEvents().empty()) << "no event while blocked";
        form.Unload();
    });
    // Show with Modal returns only after the callback unloads frmModal. The focus set meanwhile
    // then arrives as the last event.
    modal->Show(ui::ShowMode::Modal);
    const Events events = TakeEvents();
    EXPECT_EQ(events.back(), "frmF.cmdGo.GotFocus");
    EXPECT_TRUE(m_button->HasFocus());
}

TEST_F(UiFocusTest, ControlArrayElementsCopyTheFirstAndGetTheArraysHandlers) {
    // Element 0 is the design-time template whose container, size, tag, font size and hidden state
    // the loaded element is checked against.
    auto& design = m_form->Add<ui::TextBox>("txtPosition", 0, m_frame);
    design.Move(100, 200, 1290, 285);
    design.SetTag("template");
    design.SetFontSize(12);
    design.SetVisible(false);
    ui::ControlArray<ui::TextBox> txtPosition(*m_form, "txtPosition");
    std::vector<int16_t> changed;
    // The handler is connected while only element 0 exists, yet element 3, loaded afterwards,
    // reports its change too.
    txtPosition.ForEach(
        [&](ui::TextBox& box) { box.Change.Connect([&changed, &box] { changed.push_back(box.Index()); }); });

    ui::TextBox& loaded = txtPosition.Load(3);
    EXPECT_EQ(loaded.Container(), m_frame);
    EXPECT_EQ(loaded.Width(), 1290);
    EXPECT_EQ(loaded.Tag(), "template");
    EXPECT_EQ(loaded.FontSize(), 12);
    EXPECT_FALSE(loaded.Visible()) << "a new element starts hidden";
    EXPECT_FALSE(loaded.DesignTime());
    EXPECT_EQ(loaded.TabIndex(), static_cast<int16_t>(m_form->Controls().size() - 1)) << "last in tab order";
    EXPECT_EQ(txtPosition.LBound(), 0);
    EXPECT_EQ(txtPosition.UBound(), 3);
    // Elements 0 and 3 exist, so the bounds are 0 and 3 while Count is 2, because indexes 1 and 2
    // are gaps.
    EXPECT_EQ(txtPosition.Count(), 2);

    design.SetText("a");
    loaded.SetText("b");
    EXPECT_EQ(changed, (std::vector<int16_t>{0, 3}));

    struct Case {
        const char* description;
        std::function<void()> act;
        int32_t error;
    };
    // clang-format off
    const Case cases[] = {
        {"loading an element that exists", [&] { txtPosition.Load(3); }, 360},
        {"unloading a design-time element", [&] { txtPosition.Unload(0); }, 362},
        {"reading a missing element", [&] { txtPosition(2); }, 340},
        {"loading into an array that does not exist", [&] { m_form->LoadElement("txtNothing", 1); }, 340},
        {"a second control of a name", [&] { m_form->Add<ui::TextBox>("txtFirst"); }, 360},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Loading an existing index and adding a duplicate name both give 360. A missing element
        // or array gives 340. Unloading an element made with the window gives 362.
        EXPECT_EQ(ErrorNumberOf(c.act), c.error) << c.description;
    }
    // The loaded element is shown and focused first, so unloading it must send the focus
    // elsewhere.
    m_form->Show();
    loaded.SetVisible(true);
    loaded.SetFocus();
    txtPosition.Unload(3);
    EXPECT_FALSE(txtPosition.Exists(3));
    EXPECT_NE(m_form->ActiveControl(), &loaded) << "the focus left the unloaded element";
}

}  // namespace
}  // namespace quillmet
