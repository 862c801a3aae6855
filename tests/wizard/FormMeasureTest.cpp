// The wizard window as a whole: start-up and layout, the engine's start from the timer, the page
// frame for every step, the wizard buttons, the close box, help, the status line, the graphic type
// and the members the engine calls.
#include <gtest/gtest.h>

#include "agent/Monitor.h"
#include "agent/ProgramState.h"
#include "platform/ui/Forms.h"
#include "support/HelpViewer.h"
#include "support/modUtilities.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::testing {
namespace {

using FormMeasureTest = WizardTest;

// The command starts with the feature word CIRCLE, which sets the caption's feature name and
// graphic type 3. The window is then checked field by field before the engine runs.
TEST_F(FormMeasureTest, InitializeLoadsTheWindowAndStartsTheEngineOnce) {
    FormMeasure& w = Start("CIRCLE /NOREPORT");
    EXPECT_TRUE(w.Loaded());
    EXPECT_FALSE(w.Visible()) << "the engine shows the window";
    EXPECT_EQ(w.Caption(), "Measure Feature Wizard - Circle");
    EXPECT_EQ(w.cmdNext.Caption(), "&Next >");
    EXPECT_EQ(w.cmdBack.Caption(), "< &Back");
    EXPECT_EQ(w.cmdCancel.Caption(), "Cancel");
    EXPECT_EQ(w.cmdHelp.Caption(), "&Help");
    EXPECT_EQ(w.cmdDelete.Caption(), "&Delete Point");
    EXPECT_EQ(w.cmdAdvanced.Caption(), "&Advanced");
    EXPECT_EQ(w.cmdReport.Caption(), "&Report >>");
    EXPECT_EQ(w.GraphicType(), 3);
    EXPECT_FALSE(w.AutoFeatureMode());
    EXPECT_EQ(w.CurrentPage(), 0);
    EXPECT_EQ(w.HelpContext(), 12001);
    EXPECT_TRUE(w.HelpAvailable()) << "the English help page lies next to the program";
    // CIRCLE sets the target method "PA". The graphic-type test later shows SPHERE setting "PS"
    // and WIDTH leaving it unchanged.
    EXPECT_EQ(FmcOrRaise().ScanIncType(), "PA");
    EXPECT_EQ(w.cboScanOpt.ListIndex(), 0);
    EXPECT_EQ(Agent().ScanMode(), 0);
    // The agent's settings shown at once.
    EXPECT_TRUE(w.optMode(0).Value());
    EXPECT_TRUE(w.optProcess(0).Value());
    EXPECT_EQ(w.chkProbeComp.Value(), 1) << "probe compensation is on without an ini file";
    // Three is the circle's default count, the same count that enables Next in
    // NextAndBackFollowThePageAndTheAgent.
    EXPECT_EQ(w.lblNeeded.Caption(), "3 Points");
    EXPECT_EQ(w.lblTaken.Caption(), "0 Points");

    // The timer is on when Initialize returns. The engine starts from its first tick.
    EXPECT_TRUE(w.Timer1.Enabled());
    RunUntilEngineStarts();
    EXPECT_FALSE(w.Timer1.Enabled()) << "the timer fires once";
    // The predicate is never true, so this call only pumps messages for 20 ms. This gives a second
    // tick the chance to call MainThread again, which must not happen.
    m_loop.WaitUntil([] { return false; }, MessageLoop::Milliseconds(20));
    EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"MainThread"}));
}

TEST_F(FormMeasureTest, LayoutFollowsTheDesignAndTheScreen) {
    struct Row {
        const char* description;
        int32_t width, height;
        bool large;
        float buttonWidth, buttonHeight;
    };
    // clang-format off
    const Row rows[] = {
        {"a desktop screen", 1280, 1024, false, 1200, 360},
        {"a large-format touch screen", 1024, 768, true, 1320, 864},
        {"an 800 pixel touch screen", 800, 600, true, 1031, 675},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Each row sets its own screen size and LARGEFORMAT session value before Start. Restart at
        // the end of the loop throws the window away, so the next row lays out a new one under the
        // new settings.
        ui::ScopedScreen screen(row.width, row.height);
        m_host->session["LARGEFORMAT"] = row.large;
        FormMeasure& w = Start("CIRCLE");
        // The form width stays 10410 at every screen size. Only the button sizes change.
        EXPECT_FLOAT_EQ(w.Width(), 10410) << row.description;
        EXPECT_FLOAT_EQ(w.cmdHelp.Width(), row.buttonWidth) << row.description;
        EXPECT_FLOAT_EQ(w.cmdHelp.Height(), row.buttonHeight) << row.description;
        // Buttons line up from Help's fixed right edge at 10275, with 120 between them. For
        // example, on the desktop row Help starts at 9075, Cancel at 7755, Next at 6435 and Back
        // at 5115.
        EXPECT_FLOAT_EQ(w.cmdHelp.Left() + w.cmdHelp.Width(), 10275) << row.description;
        EXPECT_FLOAT_EQ(w.cmdCancel.Left(), w.cmdHelp.Left() - 120 - row.buttonWidth) << row.description;
        EXPECT_FLOAT_EQ(w.cmdNext.Left(), w.cmdCancel.Left() - 120 - row.buttonWidth) << row.description;
        EXPECT_FLOAT_EQ(w.cmdBack.Left(), w.cmdNext.Left() - 120 - row.buttonWidth) << row.description;
        for (ui::CommandButton* button : {&w.cmdBack, &w.cmdNext, &w.cmdCancel}) EXPECT_FLOAT_EQ(button->Top(), 6720);
        // The client height is the button top plus one button height plus a 120 margin. That is
        // 6720 + 360 + 120 = 7200 on the desktop, and 7704 on the large-format screen.
        EXPECT_FLOAT_EQ(w.ScaleHeight(), 6720 + row.buttonHeight + 120) << row.description;
        // The window is centred: for example, on the 1280-wide screen its left edge is half of the
        // screen width minus the form width.
        EXPECT_FLOAT_EQ(w.Left(), (ui::Screen::Width() - w.Width()) / 2) << row.description;
        EXPECT_FLOAT_EQ(w.Top(), (ui::Screen::Height() - w.Height()) / 2) << row.description;
        EXPECT_FLOAT_EQ(w.cmdDelete.Width(), 2865) << row.description;
        EXPECT_FLOAT_EQ(w.cmdDelete.Height(), 405) << row.description;
        EXPECT_FLOAT_EQ(w.cmdReport.FontSize(), 8) << row.description;
        EXPECT_FLOAT_EQ(w.lblStatus.FontSize(), 8) << row.description;
        EXPECT_LE(w.lblFeatureHelp.FontSize(), 10) << row.description;
        for (ui::PictureBox* page : w.picAgent.Elements()) {
            EXPECT_FLOAT_EQ(page->Left(), 2070) << row.description;
            EXPECT_FLOAT_EQ(page->Top(), 135) << row.description;
            EXPECT_FALSE(page->Visible()) << row.description;
        }
        // There are eight pages, which the page loop in EachStepShowsItsPageWithItsHelpTopic
        // relies on when it checks pages 0 to 7.
        EXPECT_EQ(w.picAgent.Count(), 8);
        Restart();
    }
}

TEST_F(FormMeasureTest, EachStepShowsItsPageWithItsHelpTopic) {
    // The machine setting is put in place before Start, so the window is created with it.
    m_host->machine["DCCAvailable"] = true;
    struct Row {
        int16_t step;
        int16_t page;
        int32_t help;
    };
    // Steps 8 and 10 have no page of their own: the page before them stays, with its help topic.
    const Row rows[] = {
        {wizardStep::kMode, wizardPage::kMode, 12007},
        {wizardStep::kCompletion, wizardPage::kMode, 12007},
        {wizardStep::kProcess, wizardPage::kProcess, 12005},
        {wizardStep::kRecognition, wizardPage::kProcess, 12005},
        {wizardStep::kPlane, wizardPage::kPlane, 12008},
        {wizardStep::kMeasure, wizardPage::kMeasuring, 12004},
        {wizardStep::kProgram, wizardPage::kAxis, 12002},
        {wizardStep::kData, wizardPage::kDataEntry, 12003},
        {wizardStep::kMotionList, wizardPage::kMotionList, 12006},
        {wizardStep::kScan, wizardPage::kScan, 27005},
    };
    FormMeasure& w = Start("CIRCLE");
    // Collects every step loaded, in order, to compare with the agent's Back history at the end.
    std::vector<int16_t> history;
    for (const Row& row : rows) {
        LoadStep(row.step);
        history.push_back(row.step);
        EXPECT_EQ(w.CurrentPage(), row.page) << "step " << row.step;
        EXPECT_EQ(w.HelpContext(), row.help) << "step " << row.step;
        EXPECT_EQ(w.HelpContextID(), row.help) << "step " << row.step;
        EXPECT_TRUE(w.Visible()) << "step " << row.step;
        EXPECT_EQ(w.MousePointer(), 0) << "step " << row.step;
        // Exactly one page is visible: the row's page. Steps without a page of their own keep the
        // previous row's page.
        for (int16_t page = 0; page < 8; ++page)
            EXPECT_EQ(w.picAgent(page).Visible(), page == row.page) << "step " << row.step << ", page " << page;
    }
    EXPECT_EQ(Agent().History(), history) << "every page load is in the Back history";
    // kMotionList appears once in the rows, so the agent is asked to fill its command list exactly
    // once.
    EXPECT_EQ(std::count(m_engine.calls.begin(), m_engine.calls.end(), "MELoadCommandList"), 1)
        << "the motion list page has the agent fill its list";
}

TEST_F(FormMeasureTest, NextAndBackFollowThePageAndTheAgent) {
    FormMeasure& w = Start("CIRCLE");
    // The agent allows Back before the step loads, so the page load turns Back on.
    Agent().SetOkToBack(true);
    LoadStep(wizardStep::kMode);
    EXPECT_TRUE(w.cmdNext.Enabled());
    EXPECT_TRUE(w.cmdNext.Default());
    EXPECT_TRUE(w.cmdBack.Enabled());

    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    // On the measuring page Next follows the count against the circle's three points: 0 and 2
    // leave it off, and the third point turns it on.
    EXPECT_FALSE(w.cmdNext.Enabled()) << "no points taken yet";
    TakePoints(2);
    EXPECT_FALSE(w.cmdNext.Enabled()) << "two of three";
    TakePoints(1);
    EXPECT_TRUE(w.cmdNext.Enabled()) << "the feature's default count reached";

    Agent().SetOkToBack(false);
    // Changing the agent's flag does not reach Back by itself. RefreshPageState applies it.
    w.RefreshPageState();
    EXPECT_FALSE(w.cmdBack.Enabled());
}

TEST_F(FormMeasureTest, ButtonsSetTheAgentsFlags) {
    struct Row {
        const char* button;
        std::function<bool(Measure&)> flag;
        bool hourglass;
    };
    // clang-format off
    const Row rows[] = {
        {"cmdNext", [](Measure& m) { return m.Advance(); }, true},
        {"cmdBack", [](Measure& m) { return m.bAck(); }, false},
        {"cmdCancel", [](Measure& m) { return m.Cancel(); }, false},
        {"cmdAdvanced", [](Measure& m) { return m.Advanced(); }, true},
        {"cmdReport", [](Measure& m) { return m.SkipToReport() && m.Advance(); }, true},
        {"cmdDrive", [](Measure& m) { return m.Drive(); }, false},
    };
    // clang-format on
    m_host->machine["DCCAvailable"] = true;
    m_data->onLine = true;
    // Each row gets a new window in streamlined mode, with Drive allowed and three points taken,
    // so Next, Advanced, Report and Drive can all be clicked.
    for (const Row& row : rows) {
        FormMeasure& w = Start("CIRCLE");
        Agent().SetStreamlinedMode(true);
        Agent().SetDriveButtonEnabled(true);
        Agent().SetOkToBack(true);
        Agent().SetPointsTaken(3);
        LoadStep(wizardStep::kMeasure);
        // Back and Report are turned on by hand, because with these settings the page leaves them
        // off (see the streamlined rows of MeasuringButtonsByMode).
        w.cmdBack.SetEnabled(true);
        w.cmdReport.SetEnabled(true);
        m_driver.Click(std::string("FormMeasure.") + row.button);
        EXPECT_TRUE(row.flag(Agent())) << row.button;
        // Only Next, Advanced and Report change the pointer to 11. Back, Cancel and Drive leave it
        // as it was.
        EXPECT_EQ(w.MousePointer() == 11, row.hourglass) << row.button;
        // Restart discards the window, so one row's flags do not carry into the next row.
        Restart();
    }
}

TEST_F(FormMeasureTest, DriveMarksTheMeasuringPage) {
    m_host->machine["DCCAvailable"] = true;
    m_data->onLine = true;
    FormMeasure& w = Start("CIRCLE");
    Agent().SetStreamlinedMode(true);
    Agent().SetDriveButtonEnabled(true);
    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    EXPECT_EQ(w.cmdDrive.Caption(), "&Drive");
    // A Drive click changes the button's caption, colours the measuring heading with QBColor(4)
    // and writes the RCU instruction into it, as well as setting the agent's Drive flag.
    m_driver.Click("FormMeasure.cmdDrive");
    EXPECT_EQ(w.cmdDrive.Caption(), "Driving...");
    EXPECT_EQ(w.lblHeading(3).ForeColor(), ui::QBColor(4));
    EXPECT_EQ(w.lblHeading(3).Caption(), "Drive the machine with the RCU; each move is recorded.");
    EXPECT_TRUE(Agent().Drive());
}

TEST_F(FormMeasureTest, MeasuringButtonsByMode) {
    struct Row {
        const char* description;
        const char* command;
        bool streamlined;
        bool driveEnabled;
        bool advanced, report, reportEnabled, drive, driveOn, back, backEnabled;
    };
    // clang-format off
    const Row rows[] = {
        {"streamlined, drive allowed", "CIRCLE", true, true, true, true, false, true, true, true, false},
        {"streamlined, drive used", "CIRCLE", true, false, true, true, false, true, false, true, false},
        {"the full wizard", "CIRCLE", false, true, false, false, false, false, false, true, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The mode flags are set after Start and before the measuring step loads, because the page
        // load reads them to decide which buttons to show.
        FormMeasure& w = Start(row.command);
        Agent().SetStreamlinedMode(row.streamlined);
        Agent().SetDriveButtonEnabled(row.driveEnabled);
        // As the engine sets it for the measuring step.
        Agent().SetOkToBack(!row.streamlined);
        Agent().SetPointsTaken(0);
        LoadStep(wizardStep::kMeasure);
        EXPECT_EQ(w.cmdAdvanced.Visible(), row.advanced) << row.description;
        EXPECT_EQ(w.cmdReport.Visible(), row.report) << row.description;
        EXPECT_EQ(w.cmdReport.Enabled(), row.reportEnabled) << row.description;
        EXPECT_EQ(w.cmdDrive.Visible(), row.drive) << row.description;
        // Whether Drive is enabled is only checked when the row expects Drive to be visible.
        if (row.drive) {
            EXPECT_EQ(w.cmdDrive.Enabled(), row.driveOn) << row.description;
        }
        EXPECT_EQ(w.cmdBack.Visible(), row.back) << row.description;
        EXPECT_EQ(w.cmdBack.Enabled(), row.backEnabled) << row.description;
        Restart();
    }
}

TEST_F(FormMeasureTest, DriveButtonChangesOnlyWhileShown) {
    FormMeasure& w = Start("CIRCLE");
    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    // In the full wizard Drive is hidden. The calls below must not change its Enabled state while
    // it stays hidden.
    ASSERT_FALSE(w.cmdDrive.Visible());
    const bool before = w.cmdDrive.Enabled();
    w.DisableDriveButton();
    w.EnableDriveButton();
    w.DisableDriveButton();
    EXPECT_FALSE(w.cmdDrive.Visible());
    EXPECT_EQ(w.cmdDrive.Enabled(), before);

    // Streamlined mode with Drive allowed shows the button once the step is loaded again, and from
    // then on Disable and Enable take effect.
    Agent().SetStreamlinedMode(true);
    Agent().SetDriveButtonEnabled(true);
    LoadStep(wizardStep::kMeasure);
    w.DisableDriveButton();
    EXPECT_FALSE(w.cmdDrive.Enabled());
    w.EnableDriveButton();
    EXPECT_TRUE(w.cmdDrive.Enabled());
}

TEST_F(FormMeasureTest, LeavingTheMeasuringPageHidesItsButtons) {
    // PLANE is used because it has a feature help label, so all four controls are visible before
    // the step changes.
    FormMeasure& w = Start("PLANE");
    Agent().SetStreamlinedMode(true);
    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    ASSERT_TRUE(w.lblFeatureHelp.Visible());
    ASSERT_TRUE(w.cmdAdvanced.Visible());
    // Loading any other step hides the measuring page's extras, including the feature help.
    LoadStep(wizardStep::kProgram);
    for (ui::Control* control :
         std::initializer_list<ui::Control*>{&w.lblFeatureHelp, &w.cmdAdvanced, &w.cmdReport, &w.cmdDrive})
        EXPECT_FALSE(control->Visible()) << control->Name();
}

TEST_F(FormMeasureTest, CloseBoxActsAsCancelAndKeepsTheWindow) {
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kMode);
    // The close box sets Cancel but keeps the window loaded and visible.
    m_driver.CloseForm("FormMeasure");
    EXPECT_TRUE(Agent().Cancel());
    EXPECT_TRUE(w.Loaded()) << "the window stays until the engine ends the wizard";
    EXPECT_TRUE(w.Visible());

    // An unload in code goes ahead and lets the agent go.
    EXPECT_TRUE(w.Unload());
    EXPECT_FALSE(w.HasAgent());
    w.cmdNext.SetValue(true);
    EXPECT_FALSE(Agent().Advance()) << "a window without its agent sets nothing";
}

TEST_F(FormMeasureTest, HelpOpensThePageTopicOrSaysThereIsNone) {
    // The default viewer is shared, so it is cleared first. That makes the request counts below
    // start from zero.
    RecordingHelpViewer& viewer = RecordingHelpViewer::Default();
    viewer.Clear();
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kProcess);
    m_driver.Click("FormMeasure.cmdHelp");
    ASSERT_EQ(viewer.Requests().size(), 1u);
    EXPECT_EQ(viewer.Requests()[0].topic, 12005);
    // The request names this window's handle, the topic of the process page (12005) and an English
    // help file.
    EXPECT_EQ(viewer.Requests()[0].window, w.hWnd());
    EXPECT_EQ(viewer.Requests()[0].command, HelpCommand::HtmlTopic);
    EXPECT_NE(viewer.Requests()[0].file.find("ENUTessel.html"), std::string::npos);

    // Without a help file the operator is told, in the window's name.
    std::string shown, title;
    // The handler reads the message box's title and text, then clicks button 1 to close it.
    // Without that click, ShowHelpOrMessage would not return.
    m_driver.WhenShown("frmMessageBox", [&](ui::UiDriver& driver, ui::Form& box) {
        title = box.Caption();
        shown = static_cast<ui::Label*>(box.Find("lblMsg"))->Caption();
        driver.Click("frmMessageBox.cmdButton(1)");
    });
    // With false for help availability, only the message appears. The viewer still holds its
    // single request.
    modWizardWindows::ShowHelpOrMessage(w, false, 12005);
    EXPECT_EQ(shown, "No help file was found for this language.");
    EXPECT_EQ(title, w.Caption());
    EXPECT_EQ(viewer.Requests().size(), 1u);
}

TEST_F(FormMeasureTest, StatusLineShowsTheAgentsSettings) {
    FormMeasure& w = Start("CIRCLE");
    Agent().SetMode(1);
    Agent().SetProbeComp(false);
    Agent().SetProcess(0);
    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    // The three settings are joined by 24 spaces. Mode 1 reads "Automatic Mode", probe
    // compensation off reads "Off", and process 0 reads "Normal".
    const std::string gap(24, ' ');
    EXPECT_EQ(w.lblStatus.Caption(),
              "Mode : Automatic Mode" + gap + "Probe Compensation : Off" + gap + "Measuring Process : Normal");
}

TEST_F(FormMeasureTest, GraphicTypeKeepsUnknownWordsAndTheAutoFeatureMode) {
    FormMeasure& w = Start("CYLINDER");
    EXPECT_EQ(w.GraphicType(), 5);
    // An unknown word such as TORUS leaves the graphic type at 5.
    w.SetGraphicType("TORUS");
    EXPECT_EQ(w.GraphicType(), 5);
    FmcOrRaise().SetScanIncType("PX");
    // WIDTH sets type 8 but does not write a target method, so "PX" stays.
    w.SetGraphicType("WIDTH");
    EXPECT_EQ(w.GraphicType(), 8);
    EXPECT_EQ(FmcOrRaise().ScanIncType(), "PX") << "a width writes no target method";
    // AUTOFEATURE sets the mode. A later SPHERE sets type 6 and "PS" but does not clear the mode,
    // and it marks the scan feature as 3D.
    w.SetGraphicType("AUTOFEATURE");
    EXPECT_TRUE(w.AutoFeatureMode());
    w.SetGraphicType("SPHERE");
    EXPECT_EQ(w.GraphicType(), 6);
    EXPECT_EQ(FmcOrRaise().ScanIncType(), "PS");
    EXPECT_TRUE(w.AutoFeatureMode()) << "once auto-feature, always";
    EXPECT_TRUE(w.ScanFeature3D());
}

TEST_F(FormMeasureTest, TheFullWizardAfterAutoFeatureTakesOverTheRunningEngine) {
    FormMeasure& w = Start("CIRCLE");
    // As the auto-feature flow replaces its window: the engine runs already.
    auto wizard = std::make_shared<FormMeasure>();
    bool large = false, touch = false;
    ASSERT_TRUE(wizard->Initialize(Agent(), "AUTOFEATURE", 1033, large, touch));
    wizard->SetGraphicType("CIRCLE");
    EXPECT_TRUE(wizard->AutoFeatureMode());
    EXPECT_TRUE(Agent().Advance());
    EXPECT_FALSE(wizard->Timer1.Enabled()) << "no second start of the engine";
    // Both windows describe a circle, so their captions match.
    EXPECT_EQ(wizard->Caption(), w.Caption());

    // Step 5 in auto-feature mode does not leave the page shown before, and hides Back.
    Agent().SetPointsTaken(3);
    int16_t step = wizardStep::kMeasure;
    wizard->PageLoad(step);
    ASSERT_TRUE(wizard->picAgent(3).Visible());
    EXPECT_FALSE(wizard->cmdBack.Visible());
    EXPECT_FALSE(wizard->fraPoints(0).Visible());
    // The raw step number 5 is given to PageLoad as it is.
    step = 5;
    wizard->PageLoad(step);
    EXPECT_TRUE(wizard->picAgent(3).Visible()) << "the measuring page was not left";
    EXPECT_TRUE(wizard->picAgent(2).Visible());
    EXPECT_FALSE(wizard->cmdBack.Visible());
    wizard->Terminate();
}

TEST_F(FormMeasureTest, EnableAndDisableMembers) {
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kMode);
    w.DisableAll(true);
    for (ui::CommandButton* button : {&w.cmdNext, &w.cmdBack, &w.cmdCancel})
        EXPECT_FALSE(button->Enabled()) << button->Name();
    w.DisableAll(false);
    for (ui::CommandButton* button : {&w.cmdNext, &w.cmdBack, &w.cmdCancel})
        EXPECT_TRUE(button->Enabled()) << button->Name();
    w.DisableNext(true);
    EXPECT_FALSE(w.cmdNext.Enabled());
    EXPECT_TRUE(w.cmdCancel.Enabled());
    // PostDisable disables the whole form without touching the page state. PostEnable undoes it.
    w.PostDisable();
    EXPECT_FALSE(w.Enabled());
    EXPECT_EQ(w.CurrentPage(), 0) << "the page state stays";
    w.PostEnable();
    EXPECT_TRUE(w.Enabled());

    w.SetPointTouchModeVisible(true);
    EXPECT_TRUE(w.lblPointTouchMode.Visible());
    // The option is shown and selected from code, and the agent is told as if it had been clicked.
    w.SetQualifyOptionVisible(1, true);
    EXPECT_TRUE(w.optQualify(1).Visible());
    w.SetQualifyOption(1, true);
    EXPECT_TRUE(w.optQualify(1).Value());
    EXPECT_TRUE(Agent().QualifyChanged()) << "selecting an option in code tells the agent as a click does";
    // SetScanOptValue sets only the check box. The scan option list stays at index 0.
    w.SetScanOptValue(1);
    EXPECT_EQ(w.chkScanOpt.Value(), 1);
    EXPECT_EQ(w.ScanOptListIndex(), 0);
}

TEST_F(FormMeasureTest, SuspendAndTerminateLetTheAgentGo) {
    FormMeasure& w = Start("CIRCLE");
    LoadStep(wizardStep::kMode);
    // The typed prompt is the text that Suspend must hand to the agent before letting it go.
    m_driver.TypeText("FormMeasure.cboPrompt", "Touch the bore");
    // Suspend writes the prompt to the agent, marks the prompt list as pending, leaves the current
    // page and lets go of the agent.
    w.Suspend();
    EXPECT_FALSE(w.HasAgent());
    EXPECT_TRUE(w.PromptListPending());
    EXPECT_FALSE(w.picAgent(0).Visible()) << "the page was left";
    EXPECT_EQ(Agent().Prompt(), "Touch the bore");

    // Holding the program's window pointer keeps the object behind w alive in case Terminate
    // clears the program's own pointer.
    auto keep = Program().wizardWindow;
    w.Terminate();
    EXPECT_FALSE(w.Loaded());
}

TEST_F(FormMeasureTest, HostCancelEventReachesOnlyTheAutoFeatureWindow) {
    FormMeasure& w = Start("CIRCLE");
    auto monitor = std::make_shared<Monitor>();
    Variant data;
    // Event 20 does not cancel the full wizard. After AUTOFEATURE is set on the same window, the
    // same event sets Cancel.
    monitor->ProcessEvent(20, data);
    EXPECT_FALSE(Agent().Cancel()) << "the full wizard ignores the host's cancel";
    w.SetGraphicType("AUTOFEATURE");
    monitor->ProcessEvent(20, data);
    EXPECT_TRUE(Agent().Cancel());
}

}  // namespace
}  // namespace quillmet::testing
