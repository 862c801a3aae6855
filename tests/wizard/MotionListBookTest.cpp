// The motion list's bookkeeping as the engine drives it: items keyed by record, inserted before
// the insert key, deleted and restored, the current mark and the toolbar's states after each move
// of the mark and each action, and the keys handed back.
#include <gtest/gtest.h>

#include "tests/wizard/WizardFixture.h"

namespace quillmet::testing {
namespace {

class MotionListBook : public WizardTest {
protected:
    // The motion list step with the records the agent lists when the page loads.
    FormMeasure& ListPage(const std::vector<std::string>& keys, bool onLine = true) {
        // The online state is set before Start and LoadStep so that both the wizard and the page
        // load see the row's value.
        m_data->onLine = onLine;
        FormMeasure& w = Start("CIRCLE");
        // The hook is captured by value because callers pass temporary lists such as {"1", "2"}.
        // The hook runs again whenever the step is loaded, as the reload in
        // KeysHandedBackWithoutTheirMark does.
        m_engine.loadCommandList = [this, keys] {
            FormMeasure& wizard = Wizard();
            // Clearing first makes each run of the hook rebuild the list rather than append to the
            // previous one.
            wizard.MEClearList();
            for (const std::string& key : keys) wizard.MEAddItem(key, "ST " + key);
            // Every page ends with the closing END item tagged "END", even when keys is empty; the
            // toolbar rows rely on it as the end of the list.
            wizard.MEAddItem("END", "End of list", Variant("END"));
        };
        LoadStep(wizardStep::kMotionList);
        return w;
    }
    // Returns the items' keys in display order, as stored, with their leading underscore (record
    // "1" is item "_1").
    std::vector<std::string> Keys(const FormMeasure& w) {
        std::vector<std::string> keys;
        // The list is 1-based, so the loop runs from 1 to ItemCount inclusive.
        for (int32_t i = 1; i <= w.lvwCommands.ItemCount(); ++i) keys.push_back(w.lvwCommands.Item(i).Key());
        return keys;
    }
    // The enabled buttons of the toolbar, in its order.
    std::string Enabled(const FormMeasure& w) {
        // Returns the keys joined by single spaces, for example "Start Step Insert", or an empty
        // string when no button is enabled.
        std::string enabled;
        for (int32_t i = 1; i <= w.tlbMotionEdit.ButtonCount(); ++i) {
            const ui::ToolbarButton& button = w.tlbMotionEdit.Button(i);
            if (!button.enabled) continue;
            // The separator goes only between keys, so the string never starts with a space.
            enabled += (enabled.empty() ? "" : " ") + button.key;
        }
        return enabled;
    }
};

// Each item's key is "_" plus its record. An item with no position of its own goes before the
// insert key. An empty position puts it after END, and a given position puts it before that
// record.
TEST_F(MotionListBook, ItemsAreKeyedAndInsertedBeforeTheInsertKey) {
    FormMeasure& w = ListPage({"1", "2", "3"});
    EXPECT_EQ(Keys(w), (std::vector<std::string>{"_1", "_2", "_3", "_END"}));
    EXPECT_EQ(w.lvwCommands.Item("_END").Tag(), "END");
    EXPECT_EQ(w.lvwCommands.Item("_2").Icon(), "Blank");
    EXPECT_EQ(w.lvwCommands.Item("_2").Text(), "ST 2");

    // From here on, items added without a position land before "_2". "7" therefore ends up between
    // "_1" and "_2".
    w.SetMEInsertKey("2");
    w.MEAddItem("7", "AM X1,Y2,Z3");
    // The empty fourth argument sends "8" past "_END" to the bottom. Its "DELETED" tag gives it
    // the Deleted icon in both sizes.
    w.MEAddItem("8", "deleted one", Variant("DELETED"), Variant(std::string()));
    // A Missing tag with position "1" puts "9" ahead of "_1", the first item, whatever the insert
    // key is.
    w.MEAddItem("9", "first", Variant::Missing(), Variant("1"));
    EXPECT_EQ(Keys(w), (std::vector<std::string>{"_9", "_1", "_7", "_2", "_3", "_END", "_8"}));
    EXPECT_EQ(w.lvwCommands.Item("_8").Icon(), "Deleted");
    EXPECT_EQ(w.lvwCommands.Item("_8").SmallIcon(), "Deleted");
    EXPECT_EQ(w.lvwCommands.Item("_8").Tag(), "DELETED");

    // Deleting with true tags, ghosts and re-icons the item and leaves nothing selected. The call
    // with false on the next lines restores all three.
    w.MEDeleteItem("3", true);
    EXPECT_EQ(w.lvwCommands.Item("_3").Tag(), "DELETED");
    EXPECT_EQ(w.lvwCommands.Item("_3").Icon(), "Deleted");
    EXPECT_TRUE(w.lvwCommands.Item("_3").Ghosted());
    EXPECT_EQ(w.lvwCommands.SelectedItem(), nullptr);
    w.MEDeleteItem("3", false);
    EXPECT_EQ(w.lvwCommands.Item("_3").Tag(), "");
    EXPECT_EQ(w.lvwCommands.Item("_3").Icon(), "Blank");
    EXPECT_FALSE(w.lvwCommands.Item("_3").Ghosted());

    // Clearing the list also forgets the current key.
    w.MEClearList();
    EXPECT_EQ(w.lvwCommands.ItemCount(), 0);
    EXPECT_EQ(w.MECurrentKey(), "");
}

// Every key accessor returns the bare record, without the item's underscore, and is empty before
// anything is set.
TEST_F(MotionListBook, KeysHandedBackWithoutTheirMark) {
    FormMeasure& w = ListPage({"1", "2"});
    EXPECT_EQ(w.MECurrentKey(), "");
    EXPECT_EQ(w.MESelectedKey(), "");
    EXPECT_EQ(w.MEInsertKey(), "");
    EXPECT_EQ(w.MESolveKey(), "");
    w.SetMESolveKey("2");
    EXPECT_EQ(w.MESolveKey(), "2");
    // An empty current key counts as the end of the list and is reported back as "END".
    w.SetMECurrentKey("");
    EXPECT_TRUE(w.MEEnd()) << "an empty current key is the end of the list";
    EXPECT_EQ(w.MECurrentKey(), "END");
    w.MESetCurrent("1");
    EXPECT_FALSE(w.MEEnd());
    EXPECT_EQ(w.MECurrentKey(), "1");
    EXPECT_EQ(w.MESelectedKey(), "1") << "the current item is selected";
    // An explicit selection takes precedence over the current key in MESelectedKey.
    w.lvwCommands.SetSelectedItem(&w.lvwCommands.Item("_2"));
    EXPECT_EQ(w.MESelectedKey(), "2");
    w.lvwCommands.SetSelectedItem(nullptr);
    EXPECT_EQ(w.MESelectedKey(), "1") << "nothing selected: the current key";
    // Both the RCU flag and the solve key are cleared by reloading the step.
    w.SetRCUActive(true);
    EXPECT_TRUE(w.RCUActive());
    LoadStep(wizardStep::kMotionList);
    EXPECT_FALSE(w.RCUActive()) << "a new load of the page starts afresh";
    EXPECT_EQ(w.MESolveKey(), "");
}

TEST_F(MotionListBook, CurrentMarkMovesWithOneItemShowingIt) {
    FormMeasure& w = ListPage({"1", "2", "3"});
    w.MESetCurrent("1");
    w.MESetCurrent("3");
    // Counts the items showing the Current icon. Each comparison adds 0 or 1.
    int marks = 0;
    for (int32_t i = 1; i <= w.lvwCommands.ItemCount(); ++i) marks += w.lvwCommands.Item(i).Icon() == "Current";
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(w.lvwCommands.Item("_3").Icon(), "Current");
    EXPECT_EQ(w.lvwCommands.Item("_1").Icon(), "Blank");

    // A mark the remembered place no longer holds is found wherever it is.
    w.MEAddItem("4", "ST 4", Variant::Missing(), Variant("1"));
    // The insert before "_1" shifts every item down one place, so the old mark on "_3" is no
    // longer where it was set.
    w.MESetCurrent("END");
    marks = 0;
    for (int32_t i = 1; i <= w.lvwCommands.ItemCount(); ++i) marks += w.lvwCommands.Item(i).Icon() == "Current";
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(w.MEEnd());
}

// The rows show each button's rule. Restart and StepBack need the mark past the first command.
// Start and Step need it before END. Record needs the machine online. A non-zero scan mode drops
// StepBack. A running Start leaves only Pause and Stop until the mark reaches END.
TEST_F(MotionListBook, ToolbarFollowsTheCurrentItemAndTheLastAction) {
    struct Row {
        const char* description;
        std::vector<std::string> keys;
        bool onLine;
        int16_t scanMode;
        const char* lastButton;  // nullptr: none
        const char* current;
        const char* enabled;
    };
    // clang-format off
    const Row rows[] = {
        {"only the closing item", {}, true, 0, nullptr, "END", "Record Insert"},
        {"at the end of a list", {"1", "2"}, true, 0, nullptr, "END", "Restart StepBack Record Insert"},
        {"at the end while scanning", {"1", "2"}, true, 1, nullptr, "END", "Restart Record Insert"},
        {"at the start", {"1", "2"}, true, 0, nullptr, "1", "Start Step Record Insert"},
        {"at the start offline", {"1", "2"}, false, 0, nullptr, "1", "Start Step Insert"},
        {"after Step at the start", {"1", "2"}, true, 0, "Step", "1", "Start Step Stop Record Insert"},
        {"running at the start", {"1", "2"}, true, 0, "Start", "1", "Pause Stop"},
        {"in the middle", {"1", "2"}, true, 0, nullptr, "2", "Restart StepBack Start Step Record Insert"},
        {"running in the middle", {"1", "2"}, true, 0, "Start", "2", "Pause Stop"},
        {"in the middle while scanning", {"1", "2"}, true, 2, nullptr, "2", "Restart Start Step Record Insert"},
        {"running at the end", {"1", "2"}, true, 0, "Start", "END", "Restart StepBack Record"},
    };
    // clang-format on
    for (const Row& row : rows) {
        FormMeasure& w = ListPage(row.keys, row.onLine);
        Agent().SetScanMode(row.scanMode);
        // The action is clicked before the mark moves, so the expected states are the ones left
        // after moving the mark while that action is in effect.
        if (row.lastButton) w.MEButtonClick(row.lastButton);
        w.MESetCurrent(row.current);
        EXPECT_EQ(Enabled(w), row.enabled) << row.description;
        // Each row gets a fresh wizard. The scan mode is then set back to 0 explicitly, so the
        // next row starts from the default.
        Restart();
        Agent().SetScanMode(0);
    }
}

// While the RCU is active, moving the mark leaves the toolbar as it was but still updates the
// current key and icon.
TEST_F(MotionListBook, HandControlKeepsTheToolbar) {
    FormMeasure& w = ListPage({"1", "2"});
    w.MESetCurrent("1");
    const std::string before = Enabled(w);
    w.SetRCUActive(true);
    w.MESetCurrent("2");
    EXPECT_EQ(Enabled(w), before);
    EXPECT_EQ(w.MECurrentKey(), "2") << "the mark moves all the same";
    EXPECT_EQ(w.lvwCommands.Item("_2").Icon(), "Current");
}

// Matching ignores case, so "start", "PLAY" and "STOP" act like their buttons, and PLAY disables
// the same buttons as Start. The action text reaches the engine unchanged as "MESetCommand
// <action>". An unknown key such as "Other" changes no button.
TEST_F(MotionListBook, ActionsSetTheToolbarAndReachTheAgent) {
    struct Row {
        const char* action;
        const char* enabled;  // starting from every button enabled
    };
    // clang-format off
    const Row rows[] = {
        {"Restart", "Start Step Record"},
        {"start", "Pause Stop"},
        {"PLAY", "Pause Stop"},
        {"Step", "Stop"},
        {"Record", "Stop"},
        {"Insert", "Restart StepBack Start Step Pause Stop Record Insert"},
        {"Pause", "Restart StepBack Start Step Stop Record Insert Delete Undelete"},
        {"STOP", "Restart StepBack Start Step Pause Record Insert Delete Undelete"},
        {"Delete", "Restart StepBack Start Step Pause Stop Record Insert Undelete"},
        {"Undelete", "Restart StepBack Start Step Pause Stop Record Insert Delete"},
        {"Other", "Restart StepBack Start Step Pause Stop Record Insert Delete Undelete"},
    };
    // clang-format on
    FormMeasure& w = ListPage({"1"});
    for (const Row& row : rows) {
        // Every button is re-enabled before each row, so the expected string shows only what that
        // one action turns off.
        for (int32_t i = 1; i <= w.tlbMotionEdit.ButtonCount(); ++i)
            w.tlbMotionEdit.SetButtonEnabled(w.tlbMotionEdit.Button(i).key, true);
        // The call log is emptied so that only this click's engine call is compared.
        m_engine.calls.clear();
        w.MEButtonClick(row.action);
        EXPECT_EQ(Enabled(w), row.enabled) << row.action;
        EXPECT_EQ(m_engine.calls, (std::vector<std::string>{std::string("MESetCommand ") + row.action})) << row.action;
    }
    m_engine.calls.clear();
    // Blank and whitespace-only keys are ignored before anything reaches the engine.
    w.MEButtonClick("  ");
    w.MEButtonClick("");
    EXPECT_TRUE(m_engine.calls.empty()) << "a blank key does nothing";

    // The toolbar's own clicks are the same actions.
    w.tlbMotionEdit.SetButtonEnabled("Step", true);
    // Step is enabled first because the last row left the toolbar in some state. The press must
    // produce the same single engine call as MEButtonClick.
    w.tlbMotionEdit.PressButton("Step");
    EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"MESetCommand Step"}));
}

// The mark sits on "_2". Clicking "_1", a line above it, is refused with one beep and leaves
// nothing selected. Any other line is selected, and Delete or Undelete follows its tag. Record is
// offered only online.
TEST_F(MotionListBook, ClickingALineOffersWhatCanBeDoneToIt) {
    struct Row {
        const char* description;
        bool onLine;
        const char* clicked;
        const char* enabled;  // from a toolbar with only Insert enabled
        int beeps;
        const char* selected;  // after the click; empty for none
    };
    // clang-format off
    const Row rows[] = {
        {"a command below the current one", true, "_3", "Record Insert Delete", 0, "_3"},
        {"the current one", true, "_2", "Record Insert Delete", 0, "_2"},
        {"a deleted one", true, "_4", "Record Insert Undelete", 0, "_4"},
        {"the closing item", true, "_END", "Record Insert", 0, "_END"},
        {"off line", false, "_3", "Insert Delete", 0, "_3"},
        {"one that already ran", true, "_1", "Insert", 1, ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        FormMeasure& w = ListPage({"1", "2", "3"}, row.onLine);
        // The deleted item is positioned before END, so the list reads _1 _2 _3 _4 _END.
        w.MEAddItem("4", "deleted", Variant("DELETED"), Variant("END"));
        w.MESetCurrent("2");
        for (int32_t i = 1; i <= w.tlbMotionEdit.ButtonCount(); ++i) {
            const std::string key = w.tlbMotionEdit.Button(i).key;
            // Only Insert is left enabled, so each row's expected string shows what the click
            // itself turns on.
            w.tlbMotionEdit.SetButtonEnabled(key, key == "Insert");
        }
        // Resets the shared beep counter so that only this click's beeps are compared.
        ui::Screen::ClearBeeps();
        m_driver.ClickListItem("FormMeasure.lvwCommands", row.clicked);
        EXPECT_EQ(Enabled(w), row.enabled);
        EXPECT_EQ(ui::Screen::BeepCount(), row.beeps);
        const ui::ListItem* selected = w.lvwCommands.SelectedItem();
        EXPECT_EQ(selected ? selected->Key() : "", row.selected);
        // Once a refused click has been handled, it no longer blocks later clicks. A line below
        // the mark can be selected straight away.
        if (row.beeps != 0) {
            // The refusal is used up: a line below is chosen again.
            m_driver.ClickListItem("FormMeasure.lvwCommands", "_3");
            EXPECT_EQ(w.MESelectedKey(), "3");
        }
        Restart();
    }
}

TEST_F(MotionListBook, TheListHasTheFocusWhenThePageShows) {
    FormMeasure& w = ListPage({"1"});
    // The list control, not a button, is the active control as soon as the page has loaded.
    EXPECT_EQ(w.ActiveControl(), &w.lvwCommands);
}

// Process 0 shows the edit heading in label 6, and process 1 shows the teach heading after the
// step is reloaded. The Record button's tooltip and image are checked only in the first state.
TEST_F(MotionListBook, HeadingAndToolTipsFollowTheTeachMode) {
    FormMeasure& w = ListPage({"1"});
    EXPECT_EQ(w.lblHeading(6).Caption(),
              "This is the list of commands generated to measure this feature. Please make any changes as needed.");
    EXPECT_EQ(w.tlbMotionEdit.Button("Record").toolTipText, "Record Using RCU");
    EXPECT_EQ(w.tlbMotionEdit.Button("Record").image, "Record");
    Agent().SetProcess(1);
    LoadStep(wizardStep::kMotionList);
    EXPECT_EQ(w.lblHeading(6).Caption(),
              "Teach the machine the commands to measure this feature. Record moves with the RCU and insert commands "
              "as needed.");
}

TEST_F(MotionListBook, CommandColumnFitsTheLongestCommand) {
    FormMeasure& w = ListPage({"1"});
    // An empty command still gets 5 mm of width in twips: 5 * 1440 / 25.4 ≈ 283.46.
    w.FitCommandColumn("");
    const float empty = w.lvwCommands.Column(1).width;
    EXPECT_NEAR(empty, 5 * 1440 / 25.4, 0.01) << "five millimetres of room";
    w.FitCommandColumn("ST 0,0,0,6,0,0,1,10");
    // A long command must widen the column by more than 1000 over the empty width.
    EXPECT_GT(w.lvwCommands.Column(1).width, empty + 1000);
}

}  // namespace
}  // namespace quillmet::testing
