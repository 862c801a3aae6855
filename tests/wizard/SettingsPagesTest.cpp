// The settings pages: mode and probe compensation, the operator prompt list in the registry, the
// measuring process with its points, offsets, soft scan and best fit, the probe compensation
// direction and the working plane, each by machine state, mode and process.
#include <gtest/gtest.h>

#include "platform/automation/VariantArray.h"
#include "support/RegEntry.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/ModePage.h"

namespace quillmet::testing {
namespace {

// These helpers read and write the operator prompt list in the registry, under ModePage's key. The
// tests can then set up stored prompts and check what a save wrote.
class SettingsPages : public WizardTest {
protected:
    // The prompt list as the registry holds it, in value order.
    std::vector<std::pair<std::string, std::string>> StoredPrompts() {
        std::vector<std::pair<std::string, std::string>> stored;
        RegEntry entry;
        // A missing key gives an empty list, not an error.
        if (!entry.TestKey(ModePage::kPromptKey)) return stored;
        entry.OpenKey(ModePage::kPromptKey);
        VariantArray values;
        // QueryValues fills a two-row array, with value names in row 0 and their data in row 1,
        // and returns how many values it read.
        const int16_t count = entry.QueryValues(values);
        for (int16_t i = 0; i < count; ++i) stored.emplace_back(values.At(0, i).ToString(), values.At(1, i).ToString());
        return stored;
    }
    void StorePrompts(const std::vector<std::string>& prompts) {
        RegEntry entry;
        entry.CreateKey(ModePage::kPromptKey);
        // Names are padded to two digits: index 3 is written as "MRU03" and index 12 as "MRU12".
        for (size_t i = 0; i < prompts.size(); ++i)
            entry.SetString((i < 10 ? "MRU0" : "MRU") + std::to_string(i), prompts[i]);
    }
    std::vector<std::string> ListItems(const ui::ComboBox& combo) {
        std::vector<std::string> items;
        // The items are read in list order.
        for (int16_t i = 0; i < combo.ListCount(); ++i) items.push_back(combo.List(i));
        return items;
    }
};

// ---------------------------------------------------------------- page 0

TEST_F(SettingsPages, ModeOptionsFollowTheMachineAndTheAgent) {
    // The table covers four cases. A manual machine disables automatic mode. A form-fit alignment
    // forces manual mode even when the agent asks for automatic. Otherwise the agent's mode is
    // selected.
    struct Row {
        const char* description;
        bool dcc;
        int16_t mode;
        bool formFit;
        bool automaticEnabled;
        int16_t selected;
    };
    // clang-format off
    const Row rows[] = {
        {"manual on a manual machine", false, 0, false, false, 0},
        {"automatic on a DCC machine", true, 1, false, true, 1},
        {"a form-fit alignment is measured by hand", true, 1, true, true, 0},
        {"manual on a DCC machine", true, 0, false, true, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        m_host->machine["DCCAvailable"] = row.dcc;
        // The /FORMFIT A1 suffix on the command is what makes the form-fit row a form-fit
        // alignment.
        FormMeasure& w = Start(row.formFit ? "CIRCLE /FORMFIT A1" : "CIRCLE");
        Agent().SetMode(row.mode);
        LoadStep(wizardStep::kMode);
        EXPECT_EQ(w.optMode(1).Enabled(), row.automaticEnabled) << row.description;
        EXPECT_TRUE(w.optMode(row.selected).Value()) << row.description;
        // The agent's mode is corrected to the selected option, so in the form-fit row the agent
        // ends at 0.
        EXPECT_EQ(Agent().Mode(), row.selected) << row.description;
        EXPECT_TRUE(w.optMode(row.selected).HasFocus()) << row.description;
        // The prompt is for the operator: only manual mode has it.
        EXPECT_EQ(w.cboPrompt.Enabled(), row.selected == 0) << row.description;
        EXPECT_EQ(w.cboPrompt.BackColor(),
                  row.selected == 0 ? ui::SystemColor::kWindowBackground : ui::SystemColor::kButtonFace)
            << row.description;
        Restart();
    }
}

TEST_F(SettingsPages, ProbeCompensationAndItsVerification) {
    FormMeasure& w = Start("CIRCLE");
    Agent().SetProbeComp(true);
    Agent().SetVerifyProbeComp(true);
    LoadStep(wizardStep::kMode);
    // Both settings are set on the agent before the load, so both boxes come up checked and the
    // verify box is shown.
    EXPECT_EQ(w.chkProbeComp.Value(), 1);
    EXPECT_TRUE(w.chkVerifyProbeComp.Visible());
    EXPECT_TRUE(w.lblVerifyProbeComp.Visible());
    EXPECT_EQ(w.chkVerifyProbeComp.Value(), 1);

    // Each click on the verify box flips the agent's setting.
    m_driver.Click("FormMeasure.chkVerifyProbeComp");
    EXPECT_FALSE(Agent().VerifyProbeComp());
    m_driver.Click("FormMeasure.chkVerifyProbeComp");
    EXPECT_TRUE(Agent().VerifyProbeComp());

    // Unchecking compensation also clears verification in the agent, and hides and unchecks the
    // verify box.
    m_driver.Click("FormMeasure.chkProbeComp");
    EXPECT_FALSE(Agent().ProbeComp());
    EXPECT_FALSE(Agent().VerifyProbeComp()) << "no verification without compensation";
    EXPECT_FALSE(w.chkVerifyProbeComp.Visible());
    EXPECT_FALSE(w.lblVerifyProbeComp.Visible());
    EXPECT_EQ(w.chkVerifyProbeComp.Value(), 0);

    // Verification is turned on in the agent while compensation is off. Checking compensation
    // again should then show the verify box with the agent's value.
    Agent().SetVerifyProbeComp(true);
    m_driver.Click("FormMeasure.chkProbeComp");
    EXPECT_TRUE(Agent().ProbeComp());
    EXPECT_TRUE(w.chkVerifyProbeComp.Visible());
    EXPECT_EQ(w.chkVerifyProbeComp.Value(), 1) << "the verify box shows the agent's setting again";

    // A later visit with compensation off hides the verification.
    Agent().SetProbeComp(false);
    // The page reads the agent's compensation again on every load.
    LoadStep(wizardStep::kMode);
    EXPECT_EQ(w.chkProbeComp.Value(), 0);
    EXPECT_FALSE(w.chkVerifyProbeComp.Visible());
}

TEST_F(SettingsPages, PromptTypedChosenAndKeptOnLeaving) {
    // Two prompts are put in the registry before the wizard starts.
    StorePrompts({"Touch the bore", "Clamp the part"});
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kMode);
    EXPECT_EQ(w.cboPrompt.ListCount(), 0) << "the list is read when first dropped down";
    // Typing writes the text straight into the agent's prompt.
    m_driver.TypeText("FormMeasure.cboPrompt", "Probe A");
    EXPECT_EQ(Agent().Prompt(), "Probe A");
    // Clicking the combo reads the registry list into it, and the typed text is kept.
    m_driver.Click("FormMeasure.cboPrompt");
    EXPECT_EQ(w.cboPrompt.Text(), "Probe A") << "reading the list keeps what was typed";
    // Item 1 is "Clamp the part". Choosing it replaces the agent's prompt, and once the list is
    // read it is no longer pending.
    m_driver.ChooseItem("FormMeasure.cboPrompt", 1);
    EXPECT_EQ(ListItems(w.cboPrompt), (std::vector<std::string>{"Touch the bore", "Clamp the part"}));
    EXPECT_FALSE(w.PromptListPending());
    EXPECT_EQ(Agent().Prompt(), "Clamp the part");

    // A click on an empty entry shows the agent's prompt instead.
    w.cboPrompt.SetText("");
    Agent().SetPrompt("Kept");
    // The click event is raised directly: with an empty text the combo takes the agent's prompt,
    // and the agent keeps it.
    w.cboPrompt.Click.Raise();
    EXPECT_EQ(w.cboPrompt.Text(), "Kept");
    EXPECT_EQ(Agent().Prompt(), "Kept");

    m_driver.SetText("FormMeasure.cboPrompt", "Last words");
    Agent().SetPrompt("");
    // Leaving for the process page stores the combo's text, overwriting the empty prompt set just
    // before.
    LoadStep(wizardStep::kProcess);
    EXPECT_EQ(Agent().Prompt(), "Last words") << "leaving the page stores the prompt";
}

TEST_F(SettingsPages, SavedPromptsAreAListOfTheMostRecent) {
    struct Row {
        const char* description;
        std::vector<std::string> stored;
        std::string typed;
        std::vector<std::string> expected;
    };
    std::vector<std::string> full;
    // 21 stored prompts fill the list. Adding "New one" puts it first and drops the last one,
    // "Prompt 20", so the list keeps 21 entries.
    for (int i = 0; i < 21; ++i) full.push_back("Prompt " + std::to_string(i));
    std::vector<std::string> fullAfter{"New one"};
    fullAfter.insert(fullAfter.end(), full.begin(), full.end() - 1);
    // clang-format off
    const Row rows[] = {
        {"a new prompt goes to the top", {"A", "B"}, "C", {"C", "A", "B"}},
        {"a known prompt keeps its place", {"A", "B", "C"}, "B", {"A", "B", "C"}},
        {"blanks around it are not kept", {"A"}, "  B  ", {"B", "A"}},
        {"case counts", {"a"}, "A", {"A", "a"}},
        {"an empty prompt adds nothing", {"A"}, "   ", {"A"}},
        {"a full list drops its last", full, "New one", fullAfter},
        {"no list yet", {}, "First", {"First"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        {
            // Up to 30 values are deleted before each row, so a row never reads prompts left by an
            // earlier row.
            RegEntry clear;
            if (clear.TestKey(ModePage::kPromptKey)) {
                clear.OpenKey(ModePage::kPromptKey);
                for (int i = 0; i < 30; ++i) clear.DeleteValue((i < 10 ? "MRU0" : "MRU") + std::to_string(i));
            }
        }
        if (!row.stored.empty()) StorePrompts(row.stored);
        FormMeasure& w = Start("CIRCLE");
        LoadStep(wizardStep::kMode);
        // The typed text is set and then saved. The rows show that it is trimmed, compared
        // case-sensitively, kept in place when already known, and not added when blank.
        w.cboPrompt.SetText(row.typed);
        w.SavePrompts();
        std::vector<std::string> saved;
        for (const auto& [name, data] : StoredPrompts()) saved.push_back(data);
        EXPECT_EQ(saved, row.expected) << row.description;
        // The names must run without gaps from MRU00, with the same two-digit padding as
        // StorePrompts.
        const auto stored = StoredPrompts();
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i].first, (i < 10 ? "MRU0" : "MRU") + std::to_string(i)) << row.description;
        Restart();
    }
}

TEST_F(SettingsPages, PromptListWithoutItsKey) {
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kMode);
    // Without the key, the click reads nothing, and the list stays pending.
    m_driver.Click("FormMeasure.cboPrompt");
    EXPECT_EQ(w.cboPrompt.ListCount(), 0);
    EXPECT_TRUE(w.PromptListPending()) << "a missing key leaves the list pending";
    w.cboPrompt.SetText("Only");
    // Unloading the form saves the list. This creates the key with one value, MRU00, holding the
    // text.
    w.Unload();
    ASSERT_EQ(StoredPrompts().size(), 1u) << "unloading saves the list, creating the key";
    EXPECT_EQ(StoredPrompts()[0], (std::pair<std::string, std::string>{"MRU00", "Only"}));
}

TEST_F(SettingsPages, ShorterListsLeaveOlderValues) {
    StorePrompts({"A", "B", "C"});
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kMode);
    // The first save writes the three prompts as read.
    w.SavePrompts();
    // The list as read shrinks by nothing here; remove one by hand and save again.
    w.cboPrompt.RemoveItem(0);
    // The second save writes only MRU00 and MRU01. MRU02 is not deleted, so the registry still
    // holds three values.
    w.SavePrompts();
    std::vector<std::string> saved;
    for (const auto& [name, data] : StoredPrompts()) saved.push_back(data);
    EXPECT_EQ(saved, (std::vector<std::string>{"B", "C", "C"})) << "the third value stays from the longer list";
}

// ---------------------------------------------------------------- page 1

TEST_F(SettingsPages, ProcessOptionsByMachineStateAndMode) {
    // The table covers three machine states. Offline, normal is disabled: it turns into teach in
    // automatic mode, or into skip in manual mode, where teach is disabled too. On line in manual
    // mode, teach is disabled and turns into normal. Skip is always kept.
    struct Row {
        const char* description;
        bool onLine;
        int16_t mode;
        int16_t process;
        bool normalEnabled, teachEnabled;
        int16_t selected;
    };
    // clang-format off
    const Row rows[] = {
        {"offline: normal turns into teach", false, 1, 0, false, true, 1},
        {"offline and manual: skip is left", false, 0, 0, false, false, 2},
        {"on line, manual: teach turns into normal", true, 0, 1, true, false, 0},
        {"on line, automatic: teach stays", true, 1, 1, true, true, 1},
        {"skip stays whatever the machine", true, 0, 2, true, false, 2},
        {"offline, automatic: skip stays", false, 1, 2, false, true, 2},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The on-line state is set before Start, so the started wizard sees it.
        m_data->onLine = row.onLine;
        FormMeasure& w = Start("CIRCLE");
        Agent().SetMode(row.mode);
        // The process option is preselected before the load, so the page has to correct it against
        // the machine and the mode.
        w.optProcess(row.process).SetValue(true);
        LoadStep(wizardStep::kProcess);
        EXPECT_EQ(w.optProcess(0).Enabled(), row.normalEnabled) << row.description;
        EXPECT_EQ(w.optProcess(1).Enabled(), row.teachEnabled) << row.description;
        EXPECT_TRUE(w.optProcess(row.selected).Value()) << row.description;
        EXPECT_EQ(Agent().Process(), row.selected) << row.description;
        EXPECT_TRUE(w.optProcess(row.selected).HasFocus()) << row.description;
        // The drive-move label is shown only on line and in automatic mode.
        EXPECT_EQ(w.lblDriveMove.Visible(), row.onLine && row.mode == 1) << row.description;
        EXPECT_TRUE(w.cmdNext.Enabled()) << row.description;
        Restart();
    }
}

TEST_F(SettingsPages, PointsNeededOnlyForSkippedMeasurement) {
    m_data->onLine = true;
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kProcess);
    EXPECT_TRUE(w.txtProcessNeeded.Visible());
    // 3040 is the label's vertical position, checked with float equality.
    EXPECT_FLOAT_EQ(w.lblProcessNeeded.Top(), 3040);
    // A circle shows 3 needed points, greyed while the process is normal.
    EXPECT_EQ(w.txtProcessNeeded.Text(), "3");
    EXPECT_FALSE(w.txtProcessNeeded.Enabled()) << "normal measuring counts the points it takes";

    m_driver.Click("FormMeasure.optProcess(2)");
    EXPECT_EQ(Agent().Process(), 2);
    EXPECT_TRUE(w.txtProcessNeeded.Enabled());
    EXPECT_EQ(w.txtProcessNeeded.BackColor(), ui::SystemColor::kWindowBackground);
    m_driver.Focus("FormMeasure.txtProcessNeeded");
    // Entering the field selects its whole text, which is one character, "3".
    EXPECT_EQ(w.txtProcessNeeded.SelLength(), 1) << "the whole text is selected on entry";
    // Only digits are accepted, so "1-2.5x" becomes "125" and the agent's count follows.
    m_driver.TypeText("FormMeasure.txtProcessNeeded", "1-2.5x");
    EXPECT_EQ(w.txtProcessNeeded.Text(), "125") << "digits only";
    EXPECT_EQ(Agent().PointsNeeded(), 125);
    // A pasted number out of range and an empty field both leave the agent's 125 unchanged.
    m_driver.SetText("FormMeasure.txtProcessNeeded", "99999999999");
    EXPECT_EQ(Agent().PointsNeeded(), 125) << "a pasted number beyond the range is refused";
    m_driver.SetText("FormMeasure.txtProcessNeeded", "");
    EXPECT_EQ(Agent().PointsNeeded(), 125) << "an empty field changes nothing";
    // Tabbing out of the field shows the agent's count again.
    m_driver.PressTab("FormMeasure");
    EXPECT_EQ(w.txtProcessNeeded.Text(), "125") << "leaving the field shows the agent's count again";

    // A point takes its one point: no field.
    Restart();
    // A point has a single point, so neither the field nor its label is shown.
    FormMeasure& point = Start("POINT");
    LoadStep(wizardStep::kProcess);
    EXPECT_FALSE(point.txtProcessNeeded.Visible());
    EXPECT_FALSE(point.lblProcessNeeded.Visible());
}

TEST_F(SettingsPages, OffsetsOfAnOffsetPlane) {
    m_data->onLine = true;
    m_host->machine["DCCAvailable"] = true;
    FormMeasure& w = Start("OFFSETPLANE");
    Agent().SetMode(1);
    LoadStep(wizardStep::kProcess);
    // Both offset labels and both offset fields are shown for an offset plane.
    for (ui::Control* offset :
         std::initializer_list<ui::Control*>{&w.lblOffset1, &w.lblOffset2, &w.txtExtra(2), &w.txtExtra(3)})
        EXPECT_TRUE(offset->Visible()) << offset->Name();
    EXPECT_FALSE(w.txtExtra(2).Enabled()) << "measured points give the offsets";
    EXPECT_EQ(w.txtExtra(2).Text(), "0.0000") << "in the agent's linear format";

    // Choosing teach enables the offsets, because they are then typed rather than measured.
    m_driver.Click("FormMeasure.optProcess(1)");
    EXPECT_TRUE(w.txtExtra(2).Enabled());
    EXPECT_TRUE(w.lblOffset2.Enabled());
    // A minus is accepted only at the start and only one separator is allowed, so the trailing
    // minus in "-12.5-" is dropped.
    m_driver.TypeText("FormMeasure.txtExtra(2)", "-12.5-");
    EXPECT_EQ(w.txtExtra(2).Text(), "-12.5") << "a leading minus and one separator";
    EXPECT_DOUBLE_EQ(FmcOrRaise().Offset(), -12.5);
    m_driver.SetText("FormMeasure.txtExtra(3)", "7");
    EXPECT_DOUBLE_EQ(FmcOrRaise().Offset2(), 7);
    // "7..2" and a lone "-" are not numbers, so the stored 7 stays.
    m_driver.SetText("FormMeasure.txtExtra(3)", "7..2");
    EXPECT_DOUBLE_EQ(FmcOrRaise().Offset2(), 7) << "text that is not a number is ignored";
    m_driver.SetText("FormMeasure.txtExtra(3)", "-");
    EXPECT_DOUBLE_EQ(FmcOrRaise().Offset2(), 7);

    // SetExtras moves the focus to offset 2 here.
    w.SetExtras();
    EXPECT_TRUE(w.txtExtra(3).HasFocus()) << "offset 2 takes the focus when the offsets are missing";
    m_driver.Focus("FormMeasure.optProcess(1)");
    // Moving the focus away refreshes the page, and 7 is shown in the four-decimal format.
    EXPECT_EQ(w.txtExtra(3).Text(), "7.0000") << "the page refreshes when a field loses the focus";
}

TEST_F(SettingsPages, SoftScanOnlyForATaughtPlane) {
    m_data->onLine = true;
    m_host->machine["DCCAvailable"] = true;
    FormMeasure& w = Start("PLANE");
    Agent().SetMode(1);
    // The scan box stays hidden until teach is chosen, and it is offered only for a plane.
    LoadStep(wizardStep::kProcess);
    EXPECT_FALSE(w.chkWithScan.Visible());
    m_driver.Click("FormMeasure.optProcess(1)");
    EXPECT_TRUE(w.chkWithScan.Visible());
    EXPECT_TRUE(w.chkWithScan.Enabled());
    // Checking the box sets the agent to analog scan mode 2 and sets both flags in the calculation
    // object. Unchecking clears all three.
    m_driver.Click("FormMeasure.chkWithScan");
    EXPECT_EQ(Agent().ScanMode(), 2);
    EXPECT_TRUE(FmcOrRaise().ScanMode());
    EXPECT_TRUE(FmcOrRaise().AnalogMode());
    m_driver.Click("FormMeasure.chkWithScan");
    EXPECT_EQ(Agent().ScanMode(), 0);
    EXPECT_FALSE(FmcOrRaise().ScanMode());
    EXPECT_FALSE(FmcOrRaise().AnalogMode());
    m_driver.Click("FormMeasure.chkWithScan");
    // Choosing skip with the box checked hides the box.
    m_driver.Click("FormMeasure.optProcess(2)");
    EXPECT_FALSE(w.chkWithScan.Visible());
    // The next visit shows the box unchecked, and the agent's scan mode goes back to 0.
    LoadStep(wizardStep::kProcess);
    EXPECT_EQ(w.chkWithScan.Value(), 0) << "a new visit starts without the scan";
    EXPECT_EQ(Agent().ScanMode(), 0);

    Restart();
    FormMeasure& circle = Start("CIRCLE");
    Agent().SetMode(1);
    LoadStep(wizardStep::kProcess);
    m_driver.Click("FormMeasure.optProcess(1)");
    // A circle taught in automatic mode never shows the scan box.
    EXPECT_FALSE(circle.chkWithScan.Visible()) << "only planes are taught with a scan";
}

// The table covers five cases. A machine without SMP400 and a plane get no best fit. A stored
// method is kept. A mode of -1 makes the page ask the machine with CM and take its answer; for
// example, the cylinder receives 2 and selects option 2.
TEST_F(SettingsPages, BestFitWhereTheMachineSupportsIt) {
    struct Row {
        const char* description;
        const char* command;
        bool smp400;
        int16_t fmcMode;
        double machineAnswer;
        bool offered;
        int16_t selected;  // -1: none
        bool asksTheMachine;
    };
    // clang-format off
    const Row rows[] = {
        {"cylinder: the machine says which method", "CYLINDER", true, -1, 2, true, 2, true},
        {"circle keeps the chosen method", "CIRCLE", true, 3, 0, true, 3, false},
        {"sphere with least squares", "SPHERE", true, 0, 1, true, 0, false},
        {"a plane has no best fit", "PLANE", true, 2, 1, false, -1, false},
        {"a machine without best fit", "CIRCLE", false, 1, 1, false, -1, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        m_data->onLine = true;
        m_host->machine["SMP400Available"] = row.smp400;
        // The CM answer is registered for every row, but only the -1 row is expected to post CM.
        m_host->Answer("CM", Registers{.s8 = row.machineAnswer});
        // Posts are cleared before Start, so the CM count below belongs to this row alone.
        m_host->posts.clear();
        FormMeasure& w = Start(row.command);
        FmcOrRaise().SetBestfitMode(row.fmcMode);
        LoadStep(wizardStep::kProcess);
        EXPECT_EQ(w.fraBestFitMode.Visible(), row.offered) << row.description;
        EXPECT_EQ(w.fraBestFitMode.Enabled(), row.offered) << row.description;
        for (ui::OptionButton* option : w.optBestFit.Elements()) {
            EXPECT_EQ(option->Enabled(), row.offered) << row.description;
            EXPECT_EQ(option->Value(), option->Index() == row.selected)
                << row.description << ", option " << option->Index();
        }
        // Where no best fit is offered, the calculation object is expected to hold -1.
        EXPECT_EQ(FmcOrRaise().BestfitMode(), row.selected) << row.description;
        EXPECT_EQ(std::count(m_host->posts.begin(), m_host->posts.end(), "CM"), row.asksTheMachine ? 1 : 0)
            << row.description;
        // The heading mentions best fit only when the method frame is offered.
        EXPECT_EQ(w.lblHeading(1).Caption(),
                  row.offered ? "Select the measuring process and the best fit method for this feature."
                              : "Select the measuring process for this feature.")
            << row.description;
        if (row.offered) {
            EXPECT_EQ(w.optBestFit(1).Caption(), "Min. Circumscribed") << row.description;
            // Clicking option 1 writes 1 into the calculation object.
            m_driver.Click("FormMeasure.optBestFit(1)");
            EXPECT_EQ(FmcOrRaise().BestfitMode(), 1) << row.description;
        }
        Restart();
    }
}

// ---------------------------------------------------------------- page 2

TEST_F(SettingsPages, CompensationAxisSearchSkipsTheLinesNormal) {
    // Options 0 to 5 stand for +x, -x, +y, -y, +z and -z. A line disables the two axes normal to
    // its plane, for example z in XY. From the stored direction the page moves to the next enabled
    // axis, wrapping after -z, and an unknown text starts at +x.
    struct Row {
        const char* description;
        const char* command;
        const char* plane;
        const char* compensation;
        std::vector<int16_t> disabled;
        int16_t selected;
        const char* resulting;
    };
    // clang-format off
    const Row rows[] = {
        {"a line in XY starting at +z wraps to +x", "LINE", "XY", "+z", {4, 5}, 0, "+x"},
        {"a line in ZX from -y goes to +z", "LINE", "ZX", "0,pr,0", {2, 3}, 4, "+z"},
        {"a line in YZ from +x goes to +y", "LINE", "YZ", "npr,0,0", {0, 1}, 2, "+y"},
        {"a plane may take any axis", "PLANE", "XY", "-z", {}, 5, "-z"},
        {"an unknown direction starts at +x", "OFFSETPLANE", "XY", "off", {}, 0, "+x"},
    };
    // clang-format on
    for (const Row& row : rows) {
        FormMeasure& w = Start(row.command);
        Agent().SetActivePlaneText(row.plane);
        Agent().SetProbeCompTypeText(row.compensation);
        // Both the working plane and the direction text are set before the load, because the page
        // reads both when it loads.
        LoadStep(wizardStep::kProgram);
        EXPECT_TRUE(w.picWorkingPlane(1).Visible()) << row.description;
        for (int16_t i = 0; i < 6; ++i) {
            const bool disabled = std::find(row.disabled.begin(), row.disabled.end(), i) != row.disabled.end();
            EXPECT_TRUE(w.optAxis(i).Visible()) << row.description;
            EXPECT_EQ(w.optAxis(i).Enabled(), !disabled) << row.description << ", axis " << i;
            EXPECT_EQ(w.optAxis(i).Value(), i == row.selected) << row.description << ", axis " << i;
        }
        EXPECT_TRUE(w.optAxis(row.selected).HasFocus()) << row.description;
        // The agent's direction is rewritten to the selected axis.
        EXPECT_EQ(Agent().ProbeCompType(), row.resulting) << row.description;
        // Lines and planes do not show the internal/external choice.
        EXPECT_FALSE(w.optExternal(0).Visible()) << row.description;
        Restart();
    }
}

TEST_F(SettingsPages, InternalOrExternalForRoundFeatures) {
    FormMeasure& w = Start("CIRCLE");
    Agent().SetProbeCompTypeText("EXT");
    // "EXT" selects external, option 1. A round feature shows no axis options and no plane
    // picture.
    LoadStep(wizardStep::kProgram);
    EXPECT_FALSE(w.picWorkingPlane(1).Visible());
    for (ui::OptionButton* axis : w.optAxis.Elements()) EXPECT_FALSE(axis->Visible());
    EXPECT_TRUE(w.optExternal(0).Visible());
    EXPECT_TRUE(w.optExternal(1).Value());
    EXPECT_TRUE(w.optExternal(1).HasFocus());
    EXPECT_EQ(w.lblHeading(2).Caption(),
              "Since the machine is offline, you need to provide some information regarding the side of the feature "
              "(internal or external).");
    // Clicking internal stores "int".
    m_driver.Click("FormMeasure.optExternal(0)");
    EXPECT_EQ(Agent().ProbeCompType(), "int");

    // Leaving clears the choice, so that the next visit tells the agent again.
    LoadStep(wizardStep::kMeasure);
    EXPECT_FALSE(w.optExternal(0).Value());
    // An unrecognised text and verification turned on make the next visit select internal, with
    // verification wording in the heading.
    Agent().SetProbeCompTypeText("rubbish");
    Agent().SetVerifyProbeComp(true);
    LoadStep(wizardStep::kProgram);
    EXPECT_TRUE(w.optExternal(0).Value());
    EXPECT_EQ(Agent().ProbeCompType(), "int") << "the program's selection is a click";
    EXPECT_EQ(
        w.lblHeading(2).Caption(),
        "Please verify the probe compensation direction calculated for this feature: check the side of the feature "
        "(internal or external).")
        << "the heading follows the verification setting on every visit";

    // A host that answers an axis for a round feature: no side is named, so internal.
    LoadStep(wizardStep::kMeasure);
    // Even an axis text selects internal for a round feature, and leaving clears the choice again.
    Agent().SetProbeCompTypeText("-z");
    LoadStep(wizardStep::kProgram);
    EXPECT_TRUE(w.optExternal(0).Value());
    EXPECT_TRUE(w.optExternal(0).HasFocus());
    EXPECT_EQ(Agent().ProbeCompType(), "int");
    LoadStep(wizardStep::kMeasure);
    EXPECT_FALSE(w.optExternal(0).Value());
}

// ---------------------------------------------------------------- page 5

TEST_F(SettingsPages, WorkingPlaneAutomaticOrTheMachines) {
    // Options 0 to 3 stand for AUTO, XY, YZ and ZX. In these rows, machine plane 3 gives YZ and 4
    // gives ZX. Only an on-line circle measured normally may be automatic; otherwise the machine's
    // plane is selected.
    struct Row {
        const char* description;
        const char* command;
        bool onLine;
        int16_t process;
        int32_t machinePlane;
        const char* agentPlane;
        bool autoEnabled;
        int16_t selected;
        const char* resulting;
    };
    // clang-format off
    const Row rows[] = {
        {"a circle on line may be automatic", "CIRCLE", true, 0, 2, "XY", true, 0, "AUTO"},
        {"offline the machine's plane is taken", "CIRCLE", false, 0, 3, "XY", false, 2, "YZ"},
        {"teaching needs a plane", "WIDTH", true, 1, 4, "AUTO", false, 3, "ZX"},
        {"a line has no automatic plane", "LINE", true, 0, 2, "AUTO", false, 1, "XY"},
    };
    // clang-format on
    for (const Row& row : rows) {
        m_data->onLine = row.onLine;
        // The machine's plane is set on the data before Start.
        m_data->plane = row.machinePlane;
        FormMeasure& w = Start(row.command);
        Agent().SetProcess(row.process);
        Agent().SetActivePlaneText(row.agentPlane);
        LoadStep(wizardStep::kPlane);
        EXPECT_EQ(w.optPlane(0).Enabled(), row.autoEnabled) << row.description;
        for (int16_t i = 0; i < 4; ++i)
            EXPECT_EQ(w.optPlane(i).Value(), i == row.selected) << row.description << ", " << i;
        // The agent's plane is rewritten to the selected option.
        EXPECT_EQ(Agent().ActivePlane(), row.resulting) << row.description;
        EXPECT_TRUE(w.optPlane(row.selected).HasFocus()) << row.description;
        Restart();
    }
}

TEST_F(SettingsPages, PlaneChosenByClickAndClearedOnLeaving) {
    m_data->onLine = false;
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kPlane);
    // Clicking option 3 makes the agent's plane ZX.
    m_driver.Click("FormMeasure.optPlane(3)");
    EXPECT_EQ(Agent().ActivePlane(), "ZX");
    // Leaving the page clears every plane option, so the next visit selects one again.
    LoadStep(wizardStep::kMeasure);
    for (ui::OptionButton* option : w.optPlane.Elements()) EXPECT_FALSE(option->Value());
}

}  // namespace
}  // namespace quillmet::testing
