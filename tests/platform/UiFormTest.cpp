// Windows: load, show, activation and its focus events, modal show as a nested wait, the
// query-unload step that tells the close box from code, and the client area's border metrics.
#include <gtest/gtest.h>

#include "platform/automation/AgentError.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;
using testing::RaisedBy;

using Events = std::vector<std::string>;

// Dialog builds an unshown window. The OK handler captures a raw pointer rather than the
// shared_ptr, because the window owns its own handlers.
class UiFormTest : public UiTest {
protected:
    // A window with a text box and two buttons; OK unloads it.
    std::shared_ptr<ui::Form> Dialog(const std::string& name) {
        auto form = std::make_shared<ui::Form>(name);
        form->Add<ui::TextBox>("txtValue");
        auto& ok = form->Add<ui::CommandButton>("cmdOK");
        ok.SetDefault(true);
        form->Add<ui::CommandButton>("cmdCancel").SetCancel(true);
        ok.Click.Connect([raw = form.get()] { raw->Unload(); });
        return form;
    }
};

TEST_F(UiFormTest, FirstShowLoadsActivatesAndFocusesTheFirstTabStop) {
    auto form = Dialog("frmA");
    form->Show();
    // A first Show raises Load, then Activate, then GotFocus on the text box.
    EXPECT_EQ(TakeEvents(), (Events{"frmA.Load", "frmA.Activate", "frmA.txtValue.GotFocus"}));
    EXPECT_TRUE(form->IsActive());
    EXPECT_EQ(ui::Screen::ActiveControl(), form->Find("txtValue"));
}

TEST_F(UiFormTest, AnotherWindowTakesTheFocusAndGivesItBack) {
    auto first = Dialog("frmA");
    auto second = Dialog("frmB");
    first->Show();
    second->Show();
    // Showing frmB loads it before frmA gives anything up. frmA then hears LostFocus and
    // Deactivate before frmB is activated.
    EXPECT_EQ(TakeEvents(),
              (Events{"frmA.Load", "frmA.Activate", "frmA.txtValue.GotFocus", "frmB.Load", "frmA.txtValue.LostFocus",
                      "frmA.Deactivate", "frmB.Activate", "frmB.txtValue.GotFocus"}));
    second->Hide();
    // Hiding frmB reverses this: its text box loses the focus and frmA is activated again with the
    // focus on its text box.
    EXPECT_EQ(TakeEvents(),
              (Events{"frmB.txtValue.LostFocus", "frmB.Deactivate", "frmA.Activate", "frmA.txtValue.GotFocus"}));
    // Unloading does not raise focus events on the window that goes.
    second->Show();
    TakeEvents();
    second->Unload();
    // QueryUnload comes before Unload, and activation then passes back to frmA.
    EXPECT_EQ(TakeEvents(), (Events{"frmB.QueryUnload", "frmB.Unload", "frmA.Activate", "frmA.txtValue.GotFocus"}));
}

TEST_F(UiFormTest, ModalShowWaitsUntilTheWindowIsUnloadedAndTheOwnerIsBlockedMeanwhile) {
    auto owner = Dialog("frmOwner");
    owner->Show();
    auto dialog = Dialog("frmModal");
    bool ownerBlocked = false;
    m_driver.WhenShown("frmModal", [&](ui::UiDriver& driver, ui::Form&) {
        // The callback runs inside the modal Show. At that point the owner must refuse input and
        // the dialog must be the top modal window.
        ownerBlocked = !owner->AcceptsInput() && ui::Forms::TopModal() == dialog.get();
        const std::optional<AgentError> error = RaisedBy([&] { driver.Click("frmOwner.cmdOK"); });
        ASSERT_TRUE(error) << "a click behind a modal window was taken";
        EXPECT_NE(std::string(error->what()).find("a modal window is in front of it"), std::string::npos)
            << error->what();
        // Typing and then Enter press the default OK, whose handler unloads the dialog and so ends
        // the wait.
        driver.TypeText("frmModal.txtValue", "42");
        driver.PressEnter("frmModal");
    });
    dialog->Show(ui::ShowMode::Modal);
    EXPECT_TRUE(ownerBlocked);
    EXPECT_FALSE(dialog->Loaded());
    // The dialog object outlives its unload, so the text typed into it can still be read after the
    // wait.
    EXPECT_EQ(static_cast<ui::TextBox*>(dialog->Find("txtValue"))->Text(), "42");
    EXPECT_TRUE(owner->IsActive());
    EXPECT_TRUE(owner->AcceptsInput());
    EXPECT_EQ(m_driver.PendingAnswers(), 0U);
}

TEST_F(UiFormTest, HidingAModalWindowEndsItsWaitAndKeepsItLoaded) {
    auto dialog = Dialog("frmModal");
    // Hiding the window, rather than unloading it, is enough to end the modal wait.
    m_driver.WhenShown("frmModal", [](ui::UiDriver&, ui::Form& form) { form.Hide(); });
    dialog->Show(ui::ShowMode::Modal);
    EXPECT_TRUE(dialog->Loaded());
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->ShownModally());
}

TEST_F(UiFormTest, QueryUnloadTellsTheCloseBoxFromCodeAndMayRefuse) {
    auto form = Dialog("frmA");
    std::vector<int16_t> modes;
    form->QueryUnload.Connect([&](int16_t& cancel, int16_t mode) {
        modes.push_back(mode);
        // A close request is refused and turned into Cancel, as the wizard does.
        if (mode == static_cast<int16_t>(ui::UnloadMode::FormControlMenu)) cancel = 1;
    });
    form->Show();
    // The close box arrives as mode FormControlMenu, which the handler cancels. The Unload from
    // code then comes as mode 1 and goes through, so modes reads 0, 1.
    m_driver.CloseForm("frmA");
    EXPECT_TRUE(form->Loaded());
    EXPECT_TRUE(form->Unload());
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(modes, (std::vector<int16_t>{0, 1}));
}

TEST_F(UiFormTest, UnloadObserversHearAWindowGoOnceItIsNoLongerLoaded) {
    auto form = Dialog("frmGone");
    std::vector<std::string> heard;
    const int observer = ui::Forms::AddUnloadedObserver([&](ui::Form& gone) {
        // Looking the window up by name shows whether it was already gone from the loaded windows
        // when the observer was told.
        heard.push_back(gone.Name() + (ui::Forms::Find(gone.Name()) ? " still loaded" : " gone"));
    });
    form->Show();
    bool refused = false;
    // The Unload handler refuses only the first attempt.
    form->UnloadEvent.Connect([&](int16_t& cancel) {
        if (!refused) cancel = 1;
        refused = true;
    });
    EXPECT_FALSE(form->Unload());
    EXPECT_TRUE(heard.empty()) << "a refused unload is no unload";
    EXPECT_TRUE(form->Unload());
    ui::Forms::RemoveUnloadedObserver(observer);
    EXPECT_EQ(heard, (std::vector<std::string>{"frmGone gone"}));
}

TEST_F(UiFormTest, ARefusedUnloadKeepsAModalWindowWaiting) {
    auto dialog = Dialog("frmModal");
    int refusals = 0;
    // refusals counts every Unload event, and only the first one is cancelled.
    dialog->UnloadEvent.Connect([&](int16_t& cancel) {
        if (refusals++ == 0) cancel = 1;
    });
    m_driver.WhenShown("frmModal", [](ui::UiDriver& driver, ui::Form&) {
        driver.PressEnter("frmModal");  // refused: the window stays
        // The second Enter is posted to the message loop, so it runs later inside the modal wait
        // rather than within this callback.
        MessageLoop::Current().Post([&driver] { driver.PressEnter("frmModal"); });
    });
    dialog->Show(ui::ShowMode::Modal);
    // Two Unload events mean the window stayed loaded after the first refusal and left only at the
    // second Enter.
    EXPECT_EQ(refusals, 2);
    EXPECT_FALSE(dialog->Loaded());
}

TEST_F(UiFormTest, ShowRulesOfTheToolkit) {
    auto dialog = Dialog("frmModal");
    auto other = Dialog("frmOther");
    int32_t modelessOverModal = 0;
    m_driver.WhenShown("frmModal", [&](ui::UiDriver& driver, ui::Form& form) {
        // ErrorNumberOf gives no value when nothing was raised, which value_or turns into 0. A
        // modeless Show over the modal window gives 401.
        modelessOverModal = ErrorNumberOf([&] { other->Show(); }).value_or(0);
        driver.PressEnter(form.Name());
    });
    dialog->Show(ui::ShowMode::Modal);
    EXPECT_EQ(modelessOverModal, 401);
    other->Show();
    // Showing modally a window that is already shown gives 400.
    EXPECT_EQ(ErrorNumberOf([&] { other->Show(ui::ShowMode::Modal); }), 400);
}

TEST_F(UiFormTest, ClientAreaFollowsTheBorderStyle) {
    struct Case {
        const char* description;
        ui::FormBorderStyle style;
        bool controlBox;
        std::string caption;
        float width, height;  // outer size less client size, twips at 15 per pixel
    };
    // clang-format off
    const Case cases[] = {
        {"fixed dialog", ui::FormBorderStyle::FixedDialog, true, "Title", 90, 375},
        {"fixed single", ui::FormBorderStyle::FixedSingle, false, "Title", 90, 375},
        {"sizable", ui::FormBorderStyle::Sizable, true, "Title", 120, 405},
        {"no border", ui::FormBorderStyle::None, true, "Title", 0, 0},
        {"no caption and no control box has no title bar", ui::FormBorderStyle::FixedDialog, false, "", 90, 90},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Fixed styles take 90 twips, 6 pixels, off the width, and sizable takes 120. The title
        // bar adds 285 twips, 19 pixels, to the height: 90+285=375 and 120+285=405.
        auto form = std::make_shared<ui::Form>("frmMetrics");
        form->SetBorderStyle(c.style);
        form->SetControlBox(c.controlBox);
        form->SetCaption(c.caption);
        form->Move(0, 0, 6000, 4000);
        EXPECT_EQ(form->Width() - form->ScaleWidth(), c.width) << c.description;
        EXPECT_EQ(form->Height() - form->ScaleHeight(), c.height) << c.description;
    }
}

TEST_F(UiFormTest, WindowsKeepAZOrderWithTopMostOnesInFront) {
    auto first = Dialog("frmFirst");
    auto second = Dialog("frmSecond");
    auto third = Dialog("frmThird");
    // Windows are listed back to front, in the order they were shown.
    for (const auto& form : {first, second, third}) form->Show();
    const auto order = [] {
        std::vector<std::string> names;
        for (const auto& form : ui::Forms::Loaded()) names.push_back(form->Name());
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"frmFirst", "frmSecond", "frmThird"}));
    // frmFirst becomes top-most, so ZOrder 0 brings frmThird only as far forward as behind it.
    // ZOrder 1 then sends frmThird to the back.
    first->SetTopMost(true);
    third->ZOrder(0);
    EXPECT_EQ(order(), (std::vector<std::string>{"frmSecond", "frmThird", "frmFirst"}))
        << "a top-most window stays in front";
    third->ZOrder(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"frmThird", "frmSecond", "frmFirst"}));
    EXPECT_EQ(ui::Forms::Find("frmSecond"), second);
    // A name followed by # and a handle finds the window only when both the name and the handle
    // belong to it.
    EXPECT_EQ(ui::Forms::Find("frmSecond#" + std::to_string(second->hWnd())), second) << "a window by its handle";
    EXPECT_EQ(ui::Forms::Find("frmThird#" + std::to_string(second->hWnd())), nullptr) << "name and handle must agree";
}

TEST_F(UiFormTest, EachContainerKeepsItsControlsBackToFront) {
    auto form = std::make_shared<ui::Form>("frmOrder");
    auto& first = form->Add<ui::TextBox>("txtFirst");
    auto& frame = form->Add<ui::Frame>("fraPage", 0);
    auto& second = form->Add<ui::CommandButton>("cmdSecond");
    form->Add<ui::CommandButton>("cmdInside", -1, &frame);
    const auto order = [](const ui::Control& container) {
        Events paths;
        for (const ui::Control* child : container.ContainedControls()) paths.push_back(child->Path());
        return paths;
    };
    // ContainedControls lists only a container's direct children, back to front, so cmdInside is
    // listed under the frame and not under the form.
    EXPECT_EQ(order(*form), (Events{"frmOrder.txtFirst", "frmOrder.fraPage(0)", "frmOrder.cmdSecond"}));
    EXPECT_EQ(order(frame), (Events{"frmOrder.cmdInside"}));
    first.ZOrder(0);
    EXPECT_EQ(order(*form), (Events{"frmOrder.fraPage(0)", "frmOrder.cmdSecond", "frmOrder.txtFirst"}))
        << "brought to the front";
    second.ZOrder(1);
    EXPECT_EQ(order(*form), (Events{"frmOrder.cmdSecond", "frmOrder.fraPage(0)", "frmOrder.txtFirst"}))
        << "sent to the back";
    // cmdSecond was rearmost on the form, so moving it into the frame puts it behind cmdInside
    // there.
    second.SetContainer(frame);
    EXPECT_EQ(order(frame), (Events{"frmOrder.cmdSecond", "frmOrder.cmdInside"})) << "moved in at its z-order";
    EXPECT_EQ(order(*form), (Events{"frmOrder.fraPage(0)", "frmOrder.txtFirst"}));
    // An element loaded at run time takes its place at the front of its container.
    ui::Control& page = form->LoadElement("fraPage", 1);
    EXPECT_EQ(order(*form), (Events{"frmOrder.fraPage(0)", "frmOrder.txtFirst", "frmOrder.fraPage(1)"}))
        << "an element loaded at run time comes in front";
    first.SetContainer(page);
    EXPECT_EQ(order(page), (Events{"frmOrder.txtFirst"}));
    // Unloading the page returns txtFirst to the form, at the front.
    form->UnloadElement("fraPage", 1);
    EXPECT_EQ(order(*form), (Events{"frmOrder.fraPage(0)", "frmOrder.txtFirst"}))
        << "a control made with the window goes back to the form when its container is unloaded";
}

TEST_F(UiFormTest, TimersRunOnlyWhileTheirWindowIsLoaded) {
    auto form = std::make_shared<ui::Form>("frmTimer");
    auto& timer = form->Add<ui::Timer>("Timer1");
    int ticks = 0;
    timer.TimerEvent.Connect([&] {
        // Disabling in the handler makes the timer fire once.
        if (++ticks == 1) timer.SetEnabled(false);
    });
    // With a 1 ms interval, ticks would come at once, yet the 30 ms wait must see none while the
    // window is not loaded.
    timer.SetInterval(1);
    EXPECT_FALSE(m_loop.WaitUntil([&] { return ticks > 0; }, std::chrono::milliseconds(30))) << "not loaded: no tick";
    form->Load();
    EXPECT_TRUE(m_loop.WaitUntil([&] { return ticks > 0; }, std::chrono::milliseconds(1000)));
    // A further 20 ms wait on a condition that never holds leaves time for any extra tick, so the
    // count checks that the timer stopped after one.
    m_loop.WaitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, 1);
    // The timer is re-enabled and then unloaded with its window, so it must not tick again.
    timer.SetEnabled(true);
    form->Unload();
    EXPECT_FALSE(m_loop.WaitUntil([&] { return ticks > 1; }, std::chrono::milliseconds(30))) << "unloaded: no tick";
}

}  // namespace
}  // namespace quillmet
