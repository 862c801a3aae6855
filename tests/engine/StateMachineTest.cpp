// The wizard's state machine on whole runs: the manual circle, the streamlined start, Drive and
// Advanced on the measuring page, the step sequence of each scan mode, Back and its history, the
// offset plane's question, the error path, design mode and the auto-feature flow.
#include <gtest/gtest.h>

#include <algorithm>

#include "agent/host/HostEventSink.h"
#include "support/RegEntry.h"
#include "support/modStringRes.h"
#include "tests/engine/EngineFixture.h"

namespace quillmet::testing {
namespace {

// Adds to EngineFixture the host replies every whole run needs, plus helpers for queueing touches,
// finding window calls and comparing message texts through the string resources.
class StateMachineTest : public EngineFixture {
protected:
    // Installed before any test calls Start, so every run finds replies for B, CP and PR. Tests
    // that need a different answer queue it, as the compensation test does for CP.
    StateMachineTest() {
        host->Answer("B", Registers().Triple(2, 10, 20, 0).Cell(5, 0, 25).Triple(14, 0, 0, 1).Cell(13, 4, 0.01));
        host->Answer("CP", Registers().Answer("INT"));
        host->Answer("PR", Registers().Values(2, 0, 0));  // the probe's size
    }
    // Queues n touches at (10 + i, 20, 0) for i from 0; three touches give x = 10, 11 and 12.
    void Touches(int n) {
        for (int i = 0; i < n; ++i) host->Touch(10 + i, 20, 0);
    }
    // True when the window recorded this exact call at any point in the run.
    bool Called(const RecordingWindow& window, const std::string& call) const {
        return std::find(window.calls.begin(), window.calls.end(), call) != window.calls.end();
    }
    // Texts of the messages shown, by their numbers.
    std::vector<std::string> Texts(std::initializer_list<int32_t> numbers) const {
        // Looks texts up through the string resources, so expectations follow the same resources
        // the engine reads.
        std::vector<std::string> texts;
        for (int32_t number : numbers) texts.push_back(modStringRes::GetText(number));
        return texts;
    }
    // The texts of every message shown, in order, for comparison with Texts.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& message : messages.shown) texts.push_back(message.text);
        return texts;
    }
};

// The full manual path: Next on the mode, process and plane pages, three touches on the measuring
// page, then the build, the compensation query and completion. The posts trace it: the start
// block, three probing commands, CM OFF, the build and CP.
TEST_F(StateMachineTest, AManualCircleRunsFromTheModePageToCompletion) {
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    Touches(3);
    Run();

    EXPECT_EQ(host->posts, (std::vector<std::string>{"[CB INTERNAL | MN]", "~QQ $CRI", "~QQ $CRI", "~QQ $CRI", "CM OFF",
                                                     "~[XY | BC INTERNAL]", "CP"}));
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure}));
    // The history equals the pages here because nothing went back.
    EXPECT_EQ(agent->History(), (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                      wizardStep::kMeasure}));
    // Back is disabled only on the first page shown.
    EXPECT_EQ(Window().backEnabled, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(completion.calls, (std::vector<std::string>{"Complete", "SaveSettings"}));
    // false records a run that finished; the cancelled runs below record true.
    EXPECT_EQ(host->completions, std::vector<bool>{false});
    // The start shows the wizard without the qualify options and clears the scan option.
    EXPECT_EQ((std::vector<std::string>(Window().calls.begin(), Window().calls.begin() + 7)),
              (std::vector<std::string>{"Initialize(CIRCLE)", "SetPointTouchModeVisible(False)",
                                        "SetQualifyOptionVisible(0,False)", "SetQualifyOptionVisible(1,False)", "Show",
                                        "SetScanOptValue(0)", "PageLoad(1)"}));
    EXPECT_TRUE(Called(Window(), "SetSliderRange(3,25)"));
    EXPECT_TRUE(Called(Window(), "InitComplete"));
    EXPECT_EQ(host->attaches, 1);
    // The fitted circle is in the calculation object, with the touch pitch of a full circle.
    EXPECT_EQ(FmcOrRaise().Diameter(), 25);
    // 120 is the pitch of three touches over a full circle: 360 / 3.
    EXPECT_EQ(FmcOrRaise().DistTouch(), 120);
    EXPECT_EQ(plotsCreated, std::vector<std::string>{"Grivane.PlotCircle"});
    EXPECT_FALSE(FmcOrRaise().ScanMode());
    EXPECT_TRUE(messages.shown.empty());
}

// Next with verify set writes VerifyComp as true. The run is then cancelled on the process page,
// so the value stays saved even though the feature is cancelled.
TEST_F(StateMachineTest, NextOnTheModePageSavesTheVerifySetting) {
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, [this] {
        agent->SetVerifyProbeComp(true);
        agent->SetAdvance(true);
    });
    Window().OnPage(wizardStep::kProcess, CancelButton());
    Run();
    RegEntry entry;
    entry.OpenKey("Common\\VerifyComp");
    EXPECT_TRUE(entry.GetBoolean("VerifyComp"));
    EXPECT_EQ(host->completions, std::vector<bool>{true});
}

// Cancel with the same setting leaves VerifyComp false, so only Next writes it.
TEST_F(StateMachineTest, CancelOnTheModePageLeavesTheVerifySetting) {
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, [this] {
        agent->SetVerifyProbeComp(true);
        agent->SetCancel(true);
    });
    Run();
    RegEntry entry;
    entry.OpenKey("Common\\VerifyComp");
    EXPECT_FALSE(entry.GetBoolean("VerifyComp"));
    EXPECT_EQ(host->completions, std::vector<bool>{true});
}

// Online with DCC available, the run starts on the measuring page. Because it is the first page,
// Back is disabled, and probe compensation is on.
TEST_F(StateMachineTest, TheStreamlinedStartBeginsAtTheMeasuringPageWithoutBack) {
    mlb->onLine = true;
    host->machine["DCCAvailable"] = true;
    ASSERT_TRUE(Start("CIRCLE"));
    Touches(3);
    Run();
    EXPECT_EQ(Window().pages, std::vector<int16_t>{wizardStep::kMeasure});
    EXPECT_EQ(Window().backEnabled, std::vector<bool>{false});
    EXPECT_TRUE(agent->StreamlinedMode());
    EXPECT_TRUE(agent->ProbeComp());
    // Online, the circle's plane is left to the host.
    EXPECT_EQ(PostsStartingWith("BC"), std::vector<std::string>{"~BC INTERNAL,AP"});
    EXPECT_EQ(agent->ActivePlane(), "XY");
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// During probing the Drive prompt is answered three times. D queries the position with QP and adds
// it as an AM move. X is not a known answer, so the prompt comes again. R restarts the measuring
// step, which posts the start block again and loads the measuring page a second time.
TEST_F(StateMachineTest, DriveBeforeTheFirstPointTeachesPositionsThenRestartsTheMeasuringStep) {
    mlb->onLine = true;
    host->machine["DCCAvailable"] = true;
    ASSERT_TRUE(Start("CIRCLE"));
    host->DuringProbing(DriveButton());
    host->Queue("G$", Registers().Answer("D"));
    host->Queue("QP", Registers().Position(1, 2, 3.5));
    host->Queue("G$", Registers().Answer("X"));  // not an answer the prompt knows: asked again
    host->Queue("G$", Registers().Answer("R"));
    Touches(3);
    Run();

    // Builds the prompt from the same string resource the engine uses, so the expectation holds in
    // any language.
    const std::string prompt = "~G$ @DPR@,@" + modStringRes::GetText(113027) + "@";
    EXPECT_EQ((std::vector<std::string>(host->posts.begin(), host->posts.begin() + 7)),
              (std::vector<std::string>{"[CB INTERNAL | MN]", "~QQ $CRI", prompt, "QP", prompt, prompt,
                                        "[CB INTERNAL | MN]"}));
    EXPECT_EQ(host->priority, std::vector<std::string>{"%&17=1"});
    EXPECT_EQ(host->instructions, std::vector<std::string>{"2|AM X1,Y2,Z3.5"});
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMeasure, wizardStep::kMeasure}));
    EXPECT_FALSE(agent->DriveButtonEnabled());
    // After the restart the Drive button is not offered again.
    auto restart = std::find(Window().calls.rbegin(), Window().calls.rend(), "PageLoad(4)").base();
    EXPECT_EQ(std::find(restart, Window().calls.end(), "EnableDriveButton"), Window().calls.end());
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// With host language 1041, the Drive prompt is posted as a two-line block: the text line first,
// then the G$ line.
TEST_F(StateMachineTest, TheTeachPromptIsTwoLinesForJapanese) {
    mlb->onLine = true;
    host->machine["DCCAvailable"] = true;
    host->language = 1041;
    ASSERT_TRUE(Start("CIRCLE"));
    host->DuringProbing(DriveButton());
    host->Queue("~1@", Registers().Answer("R"));
    host->operatorLines = {"QQ"};  // the prompt's second line only shows it
    host->DuringProbing(CancelButton());
    Run();
    const std::string text = modStringRes::GetText(113027);
    EXPECT_EQ(host->posts[2], "~[~1@" + text + "@ | G$ @DPR@]");
}

// Advanced during probing leaves streamlined mode and loads the mode page. Cancelling there ends
// the run cancelled.
TEST_F(StateMachineTest, AdvancedOnTheMeasuringPageLeavesStreamlinedModeForTheModePage) {
    mlb->onLine = true;
    host->machine["DCCAvailable"] = true;
    ASSERT_TRUE(Start("CIRCLE"));
    host->DuringProbing(AdvancedButton());
    Window().OnPage(wizardStep::kMode, CancelButton());
    Run();
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMeasure, wizardStep::kMode}));
    EXPECT_FALSE(agent->StreamlinedMode());
    EXPECT_EQ(host->completions, std::vector<bool>{true});
}

// Cancel is pressed during the second probing post. That gives three posts (the start block, the
// answered probe and the stopped one), one priority stop, and no report or settings save.
TEST_F(StateMachineTest, CancelOnTheMeasuringPageCompletesTheAgentCancelled) {
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    host->Touch(1, 0, 0);
    host->DuringProbing(CancelButton());
    Run();
    EXPECT_EQ(host->completions, std::vector<bool>{true});
    EXPECT_EQ(host->priority, std::vector<std::string>{"%&17=1"});
    EXPECT_TRUE(completion.calls.empty());  // neither the report nor the settings
    EXPECT_EQ(host->posts.size(), 3u);
}

// A row holding the scan mode chosen on the mode page, the pages expected, and the scan and analog
// flags the calculation object holds when the motion list is played.
struct ScanCase {
    const char* description;
    int16_t scanMode;
    std::vector<int16_t> pages;
    bool fmcScan;
    bool fmcAnalog;
};

void PrintTo(const ScanCase& row, std::ostream* out) { *out << row.description; }

class ScanSequenceTest : public StateMachineTest, public ::testing::WithParamInterface<ScanCase> {};

// Mode 1 with a scan mode takes the longer route through the data, scan and motion-list pages. The
// list's edit action reads the flags, sets three points taken and moves the list to END, standing
// in for playing it.
TEST_P(ScanSequenceTest, EachScanModeHasItsStepSequence) {
    const ScanCase& row = GetParam();
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, [this, mode = row.scanMode] {
        agent->SetMode(1);
        agent->SetScanMode(mode);
        agent->SetAdvance(true);
    });
    NextOnPages(
        {wizardStep::kProcess, wizardStep::kPlane, wizardStep::kData, wizardStep::kScan, wizardStep::kMotionList});
    Touches(3);
    // Ready for the track-speed query, which only analog scanning posts.
    host->Answer("KS", Registers().Values(4, 0, 0));
    bool scanAtList = false, analogAtList = false;
    // Captures the flags at the moment the list is played, then sets the outcome of playing it.
    listActions.onEdit = [&](WizardEngine& engine, int32_t) {
        scanAtList = engine.Core().FmcOrRaise().ScanMode();
        analogAtList = engine.Core().FmcOrRaise().AnalogMode();
        // Playing the list takes its points and reaches the end.
        engine.Core().Agent().SetPointsTaken(3);
        engine.Core().Window()->MESetCurrent("END");
    };
    Run();
    EXPECT_EQ(Window().pages, row.pages);
    EXPECT_EQ(scanAtList, row.fmcScan);
    EXPECT_EQ(analogAtList, row.fmcAnalog);
    EXPECT_EQ(listActions.codes, std::vector<int32_t>{1});  // Next on the list plays it
    EXPECT_EQ(completion.calls, (std::vector<std::string>{"Complete", "SaveSettings"}));
    EXPECT_EQ(host->completions, std::vector<bool>{false});
    // Only analog scanning asks for the track speed.
    EXPECT_EQ(PostsStartingWith("KS").size(), row.scanMode == 2 ? 1u : 0u);
    EXPECT_TRUE(messages.shown.empty());
}

// Touch and analog scanning both add page 9 between 6 and 7. Analog differs only in its analog
// flag and in the KS query.
INSTANTIATE_TEST_SUITE_P(Table, ScanSequenceTest,
                         ::testing::Values(ScanCase{"no scan: 6, 7, 8", 0, {1, 2, 3, 4, 6, 7}, false, false},
                                           ScanCase{"touch scan: 6, 9, 7, 8", 1, {1, 2, 3, 4, 6, 9, 7}, true, false},
                                           ScanCase{"analog scan: 6, 9, 7, 8", 2, {1, 2, 3, 4, 6, 9, 7}, true, true}));

// Teach process on mode 1: the points come from the motion list. The first play ends with none
// taken, so message 113106 is shown as information and Next is pressed again. The second play
// takes three, and the run goes on to completion.
TEST_F(StateMachineTest, TheMotionListWaitsForEnoughPointsBeforeTheReport) {
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, [this] {
        agent->SetMode(1);
        agent->SetProcess(1);  // teach: the points come from the list
        agent->SetAdvance(true);
    });
    NextOnPages({wizardStep::kProcess, wizardStep::kPlane, wizardStep::kMotionList});
    Window().OnPage(wizardStep::kProgram, [this] {
        agent->SetProbeCompType(0);
        agent->SetAdvance(true);
    });
    FmcOrRaise().SetDiameter(20);
    int plays = 0;
    listActions.onEdit = [&](WizardEngine& engine, int32_t) {
        engine.Core().Window()->MESetCurrent("END");
        // The first play ends with too few points; the second takes them.
        if (++plays == 2) engine.Core().Agent().SetPointsTaken(3);
        // Only the first play queues another Next, which is why exactly two plays happen.
        if (plays == 1) WhenIdle(*agent, Next());
    };
    Run();
    EXPECT_EQ(ShownTexts(), Texts({113106}));
    EXPECT_EQ(messages.shown[0].style, msgbox::kInformation);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// Two Backs go from plane to process to mode. The page log lists every page shown, while the
// history keeps only the path that stands, so each step appears there once.
TEST_F(StateMachineTest, BackReturnsToThePagesShownBefore) {
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, Next());
    Window().OnPage(wizardStep::kProcess, Next());
    Window().OnPage(wizardStep::kPlane, Back());
    Window().OnPage(wizardStep::kProcess, Back());
    Window().OnPage(wizardStep::kMode, Next());
    Window().OnPage(wizardStep::kProcess, Next());
    Window().OnPage(wizardStep::kPlane, Next());
    Touches(3);
    Run();
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kProcess, wizardStep::kMode, wizardStep::kProcess,
                                                    wizardStep::kPlane, wizardStep::kMeasure}));
    EXPECT_EQ(agent->History(), (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                      wizardStep::kMeasure}));
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// Six touches are queued, and the first build's reply is the queued status -5. That shows message
// 113024 as an exclamation under the window's caption and returns to measuring, where three more
// touches are taken, so six probing posts in all.
TEST_F(StateMachineTest, AFailedBuildShowsItsMessageAndGoesBackToMeasuring) {
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    Touches(6);
    host->Queue("BC", Registers().Status(-5));
    Run();
    EXPECT_EQ(ShownTexts(), Texts({113024}));
    EXPECT_EQ(messages.shown[0].style, msgbox::kExclamation);
    EXPECT_EQ(messages.shown[0].title, Window().caption);
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure, wizardStep::kMeasure}));
    EXPECT_EQ(PostsStartingWith("QQ").size(), 6u);
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// CP answered OFF leads to the compensation page. Back there returns to measuring, and the history
// drops the compensation page, leaving the four steps.
TEST_F(StateMachineTest, BackFromTheCompensationPageReturnsToMeasuring) {
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    Touches(3);
    host->Queue("CP", Registers().Answer("OFF"));
    Window().OnPage(wizardStep::kProgram, Back());
    host->DuringProbing(CancelButton());  // on the measuring page shown again
    Run();
    // 1, 2, 3, 4, the compensation page, then back to 4 (the page before 5).
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure, wizardStep::kProgram, wizardStep::kMeasure}));
    EXPECT_EQ(agent->History(), (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                      wizardStep::kMeasure}));
    EXPECT_EQ(host->completions, std::vector<bool>{true});
}

// Teaching an offset plane with no offsets asks question 113026. No returns to the extras, where
// an offset of 1.5 is entered and the run goes on. SetExtras appears once, so the question is not
// asked again.
TEST_F(StateMachineTest, AnOffsetPlaneWithoutOffsetsAsksAndNoReturnsToTheExtras) {
    ASSERT_TRUE(Start("OFFSETPLANE"));
    Window().OnPage(wizardStep::kMode, Next());
    Window().OnPage(wizardStep::kProcess, [this] {
        agent->SetProcess(1);  // teach, by hand
        agent->SetAdvance(true);
    });
    messages.Answer(msgbox::kNo);
    messages.onShow = [this] {
        // Cleared on first use so any later message does not queue a second press.
        messages.onShow = nullptr;
        // After No the operator enters an offset on the extras and goes on.
        WhenIdle(*agent, [this] {
            FmcOrRaise().SetOffset(1.5);
            agent->SetAdvance(true);
        });
    };
    Window().OnPage(wizardStep::kProgram, Next());
    Run();
    ASSERT_GE(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, modStringRes::GetText(113026));
    EXPECT_EQ(messages.shown[0].style, msgbox::kQuestion | msgbox::kYesNo);
    auto extras = std::find(Window().calls.begin(), Window().calls.end(), "SetExtras");
    ASSERT_NE(extras, Window().calls.end());
    // SetExtras is followed straight away by resetting the mouse pointer.
    EXPECT_EQ(*(extras + 1), "MousePointer(0)");
    EXPECT_EQ(std::count(Window().calls.begin(), Window().calls.end(), "SetExtras"), 1);
    // Teaching posts no probing: the offset plane is declared for the motion list.
    EXPECT_EQ(host->posts, (std::vector<std::string>{"QV", "ST 0,0,0,2,0,0,1"}));
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kProgram}));
}

// Yes accepts the missing offsets, so the extras are never set.
TEST_F(StateMachineTest, AnOffsetPlaneWithoutOffsetsGoesOnWhenTheOperatorSaysYes) {
    ASSERT_TRUE(Start("OFFSETPLANE"));
    Window().OnPage(wizardStep::kMode, Next());
    Window().OnPage(wizardStep::kProcess, [this] {
        agent->SetProcess(2);  // skip, by hand
        agent->SetAdvance(true);
    });
    messages.Answer(msgbox::kYes);
    Window().OnPage(wizardStep::kProgram, Next());
    Run();
    EXPECT_EQ(ShownTexts(), Texts({113026}));
    EXPECT_FALSE(Called(Window(), "SetExtras"));
}

// Manual measuring with three touches, after which the question is asked. No leads to the extras,
// where offset 2 is set to 0.25; it appears as .25 in the single OP post.
TEST_F(StateMachineTest, AManualOffsetPlaneAsksForOffsetsAfterMeasuring) {
    ASSERT_TRUE(Start("OFFSETPLANE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess});
    Touches(3);
    messages.Answer(msgbox::kNo);
    messages.onShow = [this] {
        messages.onShow = nullptr;
        WhenIdle(*agent, [this] {
            FmcOrRaise().SetOffset2(0.25);
            agent->SetAdvance(true);
        });
    };
    host->Answer("QV", Registers().Values(0, 0, 1));
    host->Answer("OP", Registers().Triple(14, 0, 0, 1));
    Run();
    EXPECT_EQ(ShownTexts(), Texts({113026}));
    EXPECT_TRUE(Called(Window(), "SetExtras"));
    EXPECT_EQ(PostsStartingWith("OP"), std::vector<std::string>{"OP INTERNAL,+z,0,0,.25,+z"});
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// A LINE with one point leaves the touch pitch no gap to divide by. The runtime error shows
// message 113092, formatted with its number and text, as critical under title 121049. The feature
// ends cancelled without completion steps.
TEST_F(StateMachineTest, ARunTimeErrorEndsTheFeatureWithItsMessage) {
    ASSERT_TRUE(Start("LINE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    agent->SetPointsNeeded(1);  // one point gives the touch pitch no gap to divide by
    Touches(1);
    Run();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              modStringRes::GetTextFormatted(113092, "11: \"division by zero: axis length by point gaps\"", 6));
    EXPECT_EQ(messages.shown[0].style, msgbox::kCritical);
    EXPECT_EQ(messages.shown[0].title, modStringRes::GetText(121049));
    EXPECT_EQ(host->completions, std::vector<bool>{true});
    EXPECT_TRUE(completion.calls.empty());
}

// Installs an engine whose parts hold only the message box, so reaching completion stops with
// message 113092 naming the missing completion steps, and the feature ends cancelled.
TEST_F(StateMachineTest, WithoutItsCompletionStepsTheEngineStopsWithAnError) {
    EngineParts parts;
    parts.messageBox = [this](const std::string& text, int16_t style, const std::string& title) {
        return messages.Show(text, style, title);
    };
    InstallMeasureEngine(parts);
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    Touches(3);
    Run();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              modStringRes::GetTextFormatted(113092, "91: \"the completion steps are not installed\"", 8));
    EXPECT_EQ(host->completions, std::vector<bool>{true});
}

// One point is too few for a circle's program, so the command list fails. Message 113110 is shown
// as critical with OK and Cancel, and the feature ends cancelled.
TEST_F(StateMachineTest, AFailingCommandListIsShownAndCancelsTheFeature) {
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane});
    Touches(1);
    agent->SetPointsNeeded(1);  // fewer than a circle's program needs
    Run();
    EXPECT_EQ(ShownTexts(), Texts({113110}));
    EXPECT_EQ(messages.shown[0].style, msgbox::kCritical | msgbox::kOkCancel);
    EXPECT_EQ(host->completions, std::vector<bool>{true});
}

// /DESIGN after the type name starts on the measuring page with mode 0 and Back disabled.
TEST_F(StateMachineTest, DesignModeShowsOnlyTheMeasuringPage) {
    ASSERT_TRUE(Start("CIRCLE /DESIGN"));
    Touches(3);
    Run();
    EXPECT_EQ(Window().pages, std::vector<int16_t>{wizardStep::kMeasure});
    EXPECT_EQ(Window().backEnabled, std::vector<bool>{false});
    EXPECT_EQ(agent->Mode(), 0);
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// Version 1, four touches and a finish. Recognition resolves PLANE and replays the four points,
// giving four RB posts and a plane plot, then completion with Skip to Report set. The window's
// second call is Hide, and at least 300 ticks of the loop's clock pass in the run.
TEST_F(StateMachineTest, TheAutoFeatureFlowMeasuresRecognisesAndGoesToTheReport) {
    ASSERT_TRUE(Start("AUTOFEATURE"));
    host->Answer("RV", Registers().Values(1, 0, 0));
    host->Answer("QV", Registers().Values(0, 0, 1));
    for (int i = 0; i < 4; ++i) host->Touch(i, i % 2, 0);
    host->Finish();
    completion.onRecognise = [this](WizardEngine& engine) {
        // What recognition does once it has chosen the type.
        const int32_t taken = agent->PointsTaken();
        agent->ResolveFeatureType("PLANE");
        agent->SetResolvedTypeName("PLANE");
        agent->SetPointsTaken(taken);
        engine.Programs().ReplayPoints();
        engine.Scan().PreparePlotObject();
    };
    const int64_t started = loop.GetTickCount();
    Run();
    EXPECT_GE(loop.GetTickCount() - started, 300);  // the host settles before the window hides
    EXPECT_EQ(Window().calls[1], "Hide");
    EXPECT_EQ(Window().pages, std::vector<int16_t>{wizardStep::kMeasure});
    EXPECT_FALSE(Called(Window(), "SetSliderRange(1,25)"));
    EXPECT_EQ(host->posts[0], "[MN]");
    EXPECT_EQ(host->events, (std::vector<std::pair<int32_t, std::string>>{{19, ""}}));
    EXPECT_EQ(completion.calls, (std::vector<std::string>{"RecogniseFeature", "Complete", "SaveSettings"}));
    EXPECT_TRUE(agent->SkipToReport());
    EXPECT_EQ(PostsStartingWith("RB -").size(), 4u);
    EXPECT_EQ(plotsCreated, std::vector<std::string>{"Grivane.PlotPlane"});
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// Host event 20 arrives during probing and clicks Cancel on the window. The run ends cancelled,
// with no recognition and no completion steps.
TEST_F(StateMachineTest, TheHostsCancelEventEndsAnAutoFeatureRun) {
    ASSERT_TRUE(Start("AUTOFEATURE"));
    host->Answer("RV", Registers().Values(1, 0, 0));
    host->Touch(1, 0, 0);
    host->DuringProbing([this] {
        Variant none;
        host->monitor->ProcessEvent(20, none);
    });
    Run();
    EXPECT_TRUE(Called(Window(), "cmdCancel_Click"));
    EXPECT_EQ(host->completions, std::vector<bool>{true});
    EXPECT_TRUE(completion.calls.empty());
}

// The first completion returns kMeasureFromMode and zeroes the points, so the wizard starts again
// at the mode page and takes the other three of the six touches. Completion runs twice, and the
// settings are saved once at the end.
TEST_F(StateMachineTest, AnotherFeatureFromTheReportStartsAgainAtTheModePage) {
    ASSERT_TRUE(Start("CIRCLE"));
    NextOnPages({wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane, wizardStep::kMode, wizardStep::kProcess,
                 wizardStep::kPlane});
    Touches(6);
    completion.outcomes = {CompletionOutcome::kMeasureFromMode};
    completion.onComplete = [this](WizardEngine&) { agent->SetPointsTaken(0); };
    Run();
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure, wizardStep::kMode, wizardStep::kProcess,
                                                    wizardStep::kPlane, wizardStep::kMeasure}));
    // The mode page empties the history.
    EXPECT_EQ(agent->History(), (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                      wizardStep::kMeasure}));
    EXPECT_EQ(completion.calls, (std::vector<std::string>{"Complete", "Complete", "SaveSettings"}));
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

// kMeasureFromPoints loads the measuring page again directly. The six touches cover both passes,
// and the settings are saved once.
TEST_F(StateMachineTest, MeasuringAgainFromTheReportReturnsToTheMeasuringPage) {
    mlb->onLine = true;
    host->machine["DCCAvailable"] = true;
    ASSERT_TRUE(Start("CIRCLE"));
    Touches(6);
    completion.outcomes = {CompletionOutcome::kMeasureFromPoints};
    Run();
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMeasure, wizardStep::kMeasure}));
    EXPECT_EQ(completion.calls, (std::vector<std::string>{"Complete", "Complete", "SaveSettings"}));
}

}  // namespace
}  // namespace quillmet::testing
