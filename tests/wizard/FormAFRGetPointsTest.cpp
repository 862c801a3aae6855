// The auto-feature window: its start, the points-taken count with Next and Delete Point, the
// members that do nothing here, the close box, and the host's cancel event.
#include <gtest/gtest.h>

#include "agent/Monitor.h"
#include "agent/ProgramState.h"
#include "tests/wizard/WizardFixture.h"

namespace quillmet::testing {
namespace {

// Fixture for the auto-feature window, adding one helper that stands in for a point measured at
// the machine.
class AutoFeatureWindow : public WizardTest {
protected:
    // Records a point on the feature, makes AddPoint's return value the agent's taken count, then
    // reports the point to whichever window Program().wizardWindow holds now. The count must be
    // set before MeasureComplete(true) so that the window reads the new total.
    void TakePoint() {
        Agent().SetPointsTaken(FmcOrRaise().AddPoint(1, 2, 3));
        Program().wizardWindow->MeasureComplete(true);
    }
};

// Checks the state right after StartAutoFeature: the window is loaded but hidden, has the
// auto-feature caption and sizes, shows zero points, and Next and Delete are off until a point
// arrives.
TEST_F(AutoFeatureWindow, StartsTheEngineAndCountsFromNothing) {
    FormAFRGetPoints& w = StartAutoFeature();
    EXPECT_TRUE(w.Loaded());
    EXPECT_FALSE(w.Visible()) << "hidden until the first point";
    EXPECT_TRUE(w.AutoFeatureMode());
    EXPECT_EQ(w.GraphicType(), 13);
    EXPECT_EQ(w.Caption(), "Measure Feature Wizard - Auto Feature");
    EXPECT_EQ(w.cmdNext.Caption(), "&Next >");
    EXPECT_EQ(w.cmdDelete.Caption(), "&Delete Point");
    EXPECT_FLOAT_EQ(w.ScaleWidth(), 4110);
    EXPECT_FLOAT_EQ(w.ScaleHeight(), 2445);
    EXPECT_FLOAT_EQ(w.cmdDelete.Width(), 2865);
    EXPECT_FLOAT_EQ(w.cmdDelete.Height(), 405);
    EXPECT_EQ(w.lblTaken.Caption(), "0 Points");
    EXPECT_FALSE(w.cmdNext.Enabled());
    EXPECT_FALSE(w.cmdDelete.Enabled());
    EXPECT_EQ(w.HelpContext(), 12001);
    // RunUntilEngineStarts pumps messages until the timer has started the engine. The timer is
    // then off, so the engine is started only once.
    RunUntilEngineStarts();
    EXPECT_FALSE(w.Timer1.Enabled());
}

TEST_F(AutoFeatureWindow, NextAndDeleteFollowThePointsTaken) {
    FormAFRGetPoints& w = StartAutoFeature();
    // Replaces the engine's delete with one that removes a point from the feature and reports back
    // with MeasureComplete(false), like TakePoint. This lets a Delete click go all the way through
    // the agent and back.
    m_engine.deletePoint = [this] {
        Agent().SetPointsTaken(FmcOrRaise().DeletePoint());
        Program().wizardWindow->MeasureComplete(false);
    };
    // The taken count is cleared before the measuring step loads, so the page starts from "0
    // Points".
    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    EXPECT_EQ(w.CurrentPage(), 3);
    EXPECT_EQ(w.HelpContext(), 12004);
    EXPECT_EQ(w.HelpContextID(), 12004);
    EXPECT_EQ(w.fraPoints.Caption(), "Points Taken");
    // Only the measuring step has been loaded, so it is the only entry in the Back history.
    EXPECT_EQ(Agent().History(), (std::vector<int16_t>{wizardStep::kMeasure}));
    w.Show();

    // A delete with nothing taken leaves the counters at NextPoint 1 and LastPoint 0; they never
    // go below that.
    w.DeletePoint();  // a delete at the machine with no point taken
    EXPECT_EQ(w.NextPoint(), 1);
    EXPECT_EQ(w.LastPoint(), 0);
    // One point gives the singular "1 Point", turns on both buttons and moves the focus to Next.
    TakePoint();
    EXPECT_EQ(w.lblTaken.Caption(), "1 Point");
    EXPECT_TRUE(w.cmdNext.Enabled());
    EXPECT_TRUE(w.cmdDelete.Enabled());
    EXPECT_TRUE(w.cmdNext.HasFocus()) << "the first point hands the focus to Next";
    TakePoint();
    // After two points LastPoint is 2 and NextPoint is one past it, 3.
    EXPECT_EQ(w.NextPoint(), 3);
    EXPECT_EQ(w.LastPoint(), 2);

    // Each click goes through the deletePoint hook above and lowers the count: 2 goes to 1, then
    // to 0.
    m_driver.Click("FormAFRGetPoints.cmdDelete");
    m_driver.Click("FormAFRGetPoints.cmdDelete");
    EXPECT_EQ(w.lblTaken.Caption(), "0 Points");
    EXPECT_FALSE(w.cmdNext.Enabled()) << "deleting the only point disables Next again";
    EXPECT_FALSE(w.cmdDelete.Enabled());
    EXPECT_EQ(w.NextPoint(), 1);
    EXPECT_EQ(w.LastPoint(), 0);

    // With a point taken again, Next sets the agent's Advance flag and changes the pointer to 11,
    // which the FormMeasure tests treat as the hourglass.
    TakePoint();
    m_driver.Click("FormAFRGetPoints.cmdNext");
    EXPECT_TRUE(Agent().Advance());
    EXPECT_EQ(w.MousePointer(), 11);
}

// Calls the engine-facing members that this window accepts but does not act on, then checks that
// the label, Next, the graphic type and the engine's call list are unchanged.
TEST_F(AutoFeatureWindow, MembersWithoutMeaningChangeNothing) {
    FormAFRGetPoints& w = StartAutoFeature();
    Agent().SetPointsTaken(0);
    LoadStep(wizardStep::kMeasure);
    // The state is saved before the calls so it can be compared afterwards.
    const std::string before = w.lblTaken.Caption();
    const bool nextBefore = w.cmdNext.Enabled();
    w.EnableDriveButton();
    w.DisableDriveButton();
    w.InitComplete();
    w.SavePrompts();
    w.SetGraphicType("CIRCLE");
    w.SetSliderRange(3, 25);
    w.SetExtras();
    w.MEClearList();
    w.MEButtonClick("Start");
    EXPECT_EQ(w.lblTaken.Caption(), before);
    EXPECT_EQ(w.cmdNext.Enabled(), nextBefore);
    EXPECT_EQ(w.GraphicType(), 13);
    // Either result is accepted, because the timer may or may not have started the engine yet.
    // Nothing other than MainThread may reach it.
    EXPECT_TRUE(m_engine.calls.empty() || m_engine.calls == std::vector<std::string>{"MainThread"});
    EXPECT_FALSE(w.MEEnd());
    w.SetRCUActive(true);
    EXPECT_TRUE(w.RCUActive()) << "only stored";

    // DisableAll and DisableNext still act here. DisableAll(true) turns off both Next and Cancel,
    // and DisableAll(false) turns Cancel back on.
    w.DisableAll(true);
    EXPECT_FALSE(w.cmdNext.Enabled());
    EXPECT_FALSE(w.cmdCancel.Enabled());
    w.DisableAll(false);
    EXPECT_TRUE(w.cmdCancel.Enabled());
    w.DisableNext(true);
    EXPECT_FALSE(w.cmdNext.Enabled());
}

// SetFeatureData copies the feature's diameter (12) into FeatureCopy, but the track speed of 40 is
// not carried over and reads back as 0.
TEST_F(AutoFeatureWindow, FeatureDataCopyLeavesTheScanSpeeds) {
    FormAFRGetPoints& w = StartAutoFeature();
    FmcOrRaise().SetDiameter(12);
    FmcOrRaise().SetTrackSpeed(40);
    w.SetFeatureData();
    EXPECT_DOUBLE_EQ(w.FeatureCopy().diameter, 12);
    EXPECT_DOUBLE_EQ(w.FeatureCopy().trackSpeed, 0);
}

TEST_F(AutoFeatureWindow, CloseBoxAndTheHostsCancelEnd) {
    FormAFRGetPoints& w = StartAutoFeature();
    LoadStep(wizardStep::kMeasure);
    w.Show();
    // The close box sets the agent's Cancel flag, but the window stays loaded.
    m_driver.CloseForm("FormAFRGetPoints");
    EXPECT_TRUE(Agent().Cancel());
    EXPECT_TRUE(w.Loaded()) << "the close box is the Cancel button";

    // The flag is cleared first so that the Monitor's event 20 is the only thing that can set it
    // again.
    Agent().SetCancel(false);
    auto monitor = std::make_shared<Monitor>();
    Variant data;
    monitor->ProcessEvent(20, data);
    EXPECT_TRUE(Agent().Cancel()) << "the host's cancel event presses Cancel";

    // Once Terminate has run, a Cancel click no longer reaches the agent, so the flag stays false.
    w.Terminate();
    EXPECT_FALSE(w.Loaded());
    Agent().SetCancel(false);
    w.cmdCancel_Click();
    EXPECT_FALSE(Agent().Cancel()) << "a terminated window has let the agent go";
}

TEST_F(AutoFeatureWindow, EngineReplacingTheWindowWhileItRuns) {
    // The engine runs inside this window's timer, replaces it with the wizard and goes on.
    std::weak_ptr<WizardWindow> first;
    // This engine stub runs inside the first window's timer call. It records that window weakly,
    // terminates it, drops the program's pointer to it, then installs a FormMeasure set up for
    // AUTOFEATURE and loads the program step.
    m_engine.mainThread = [this, &first] {
        // A weak_ptr lets the test check afterwards that the first window is gone, without keeping
        // it alive.
        first = Program().wizardWindow;
        Program().wizardWindow->Terminate();
        Program().wizardWindow.reset();
        auto wizard = std::make_shared<FormMeasure>();
        Program().wizardWindow = wizard;
        bool large = false, touch = false;
        ASSERT_TRUE(wizard->Initialize(Agent(), "AUTOFEATURE", 1033, large, touch));
        wizard->SetGraphicType("CYLINDER");
        int16_t step = wizardStep::kProgram;
        wizard->PageLoad(step);
    };
    StartAutoFeature();
    RunUntilEngineStarts();
    // Checks the hand-over: the replacement is shown on page 2 with the graphic type set from
    // "CYLINDER" (5), and it keeps the auto-feature mode it was initialized with.
    EXPECT_TRUE(first.expired()) << "the first window is gone once the engine's call returned";
    FormMeasure& wizard = Wizard();
    EXPECT_TRUE(wizard.Visible());
    EXPECT_EQ(wizard.CurrentPage(), 2);
    EXPECT_EQ(wizard.GraphicType(), 5);
    EXPECT_TRUE(wizard.AutoFeatureMode());
}

}  // namespace
}  // namespace quillmet::testing
