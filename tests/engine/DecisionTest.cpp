// The decisions the steps share, as tables: where each outcome of a step leads, going back, the
// offsets question, scan distances, the probe's clearance inside round features, enough points
// for the list, and the touch pitch and plot object of each feature type.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/automation/AgentError.h"
#include "support/modStringRes.h"
#include "tests/engine/EngineFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet::testing {
namespace {

class DecisionTest : public EngineFixture {};

struct TransitionCase {
    const char* description;
    int16_t step;
    StepOutcome outcome;
    int16_t scanMode;
    const char* feature;
    int16_t next;
};

void PrintTo(const TransitionCase& row, std::ostream* out) { *out << row.description; }

class TransitionTest : public DecisionTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, AnOutcomeLeadsToItsStep) {
    const TransitionCase& row = GetParam();
    ASSERT_TRUE(Start(row.feature));
    agent->SetScanMode(row.scanMode);
    agent->SetWizardStep(row.step);
    agent->History() = {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane};
    EXPECT_EQ(Engine().NextStep(row.step, row.outcome), row.next);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTest,
    ::testing::Values(
        TransitionCase{"mode to process", wizardStep::kMode, StepOutcome::kForward, 0, "CIRCLE", wizardStep::kProcess},
        TransitionCase{"process to plane", wizardStep::kProcess, StepOutcome::kForward, 0, "CIRCLE",
                       wizardStep::kPlane},
        TransitionCase{"plane to measuring", wizardStep::kPlane, StepOutcome::kForward, 0, "CIRCLE",
                       wizardStep::kMeasure},
        TransitionCase{"measuring to the program", wizardStep::kMeasure, StepOutcome::kForward, 0, "CIRCLE",
                       wizardStep::kProgram},
        TransitionCase{"measuring to recognition in auto-feature mode", wizardStep::kMeasure, StepOutcome::kForward, 0,
                       "AUTOFEATURE", wizardStep::kRecognition},
        TransitionCase{"program to data", wizardStep::kProgram, StepOutcome::kForward, 0, "CIRCLE", wizardStep::kData},
        TransitionCase{"data to the list without scanning", wizardStep::kData, StepOutcome::kForward, 0, "CIRCLE",
                       wizardStep::kMotionList},
        TransitionCase{"data to the scan page for a touch scan", wizardStep::kData, StepOutcome::kForward, 1, "CIRCLE",
                       wizardStep::kScan},
        TransitionCase{"data to the scan page for an analog scan", wizardStep::kData, StepOutcome::kForward, 2,
                       "CIRCLE", wizardStep::kScan},
        TransitionCase{"data to the list for an unknown scan mode", wizardStep::kData, StepOutcome::kForward, 3,
                       "CIRCLE", wizardStep::kMotionList},
        TransitionCase{"list to completion", wizardStep::kMotionList, StepOutcome::kForward, 0, "CIRCLE",
                       wizardStep::kCompletion},
        TransitionCase{"scan page to the list", wizardStep::kScan, StepOutcome::kForward, 1, "CIRCLE",
                       wizardStep::kMotionList},
        TransitionCase{"recognition to the list", wizardStep::kRecognition, StepOutcome::kForward, 0, "AUTOFEATURE",
                       wizardStep::kMotionList},
        TransitionCase{"the report skips to the list", wizardStep::kData, StepOutcome::kToMotionList, 1, "CIRCLE",
                       wizardStep::kMotionList},
        TransitionCase{"Advanced goes to the mode page", wizardStep::kMeasure, StepOutcome::kToMode, 0, "CIRCLE",
                       wizardStep::kMode},
        TransitionCase{"another feature at the measuring page", wizardStep::kCompletion, StepOutcome::kToMeasure, 0,
                       "CIRCLE", wizardStep::kMeasure},
        TransitionCase{"staying", wizardStep::kMeasure, StepOutcome::kStay, 0, "CIRCLE", wizardStep::kMeasure},
        TransitionCase{"back from the measuring page", wizardStep::kMeasure, StepOutcome::kBack, 0, "CIRCLE",
                       wizardStep::kPlane}));

struct BackCase {
    const char* description;
    std::vector<int16_t> history;
    int16_t current;
    int16_t back;
    std::vector<int16_t> after;
};

void PrintTo(const BackCase& row, std::ostream* out) { *out << row.description; }

class StepBackTest : public DecisionTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(StepBackTest, BackGoesToThePageBefore) {
    const BackCase& row = GetParam();
    ASSERT_TRUE(Start("CIRCLE"));
    agent->History() = row.history;
    agent->SetWizardStep(row.current);
    EXPECT_EQ(Engine().StepBack(), row.back);
    EXPECT_EQ(agent->History(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepBackTest,
    ::testing::Values(BackCase{"the current page is dropped, then the one before",
                               {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane},
                               wizardStep::kPlane,
                               wizardStep::kProcess,
                               {wizardStep::kMode}},
                      BackCase{"a step without a page goes to the last page",
                               {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane, wizardStep::kMeasure},
                               wizardStep::kProgram,
                               wizardStep::kMeasure,
                               {wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane}},
                      BackCase{"a page shown twice in a row",
                               {wizardStep::kMode, wizardStep::kProcess, wizardStep::kProcess},
                               wizardStep::kProcess,
                               wizardStep::kProcess,
                               {wizardStep::kMode}},
                      BackCase{"no page before: the step shows again",
                               {wizardStep::kMeasure},
                               wizardStep::kMeasure,
                               wizardStep::kMeasure,
                               {}},
                      BackCase{"an empty history", {}, wizardStep::kProgram, wizardStep::kProgram, {}}));

TEST_F(DecisionTest, OffsetsGivenAsksOnlyWhenBothOffsetsAreZero) {
    ASSERT_TRUE(Start("OFFSETPLANE"));
    FmcOrRaise().SetOffset2(-0.5);
    EXPECT_TRUE(Engine().OffsetsGiven());
    EXPECT_TRUE(messages.shown.empty());

    FmcOrRaise().SetOffset2(0);
    messages.Answer(msgbox::kYes);
    messages.Answer(msgbox::kNo);
    EXPECT_TRUE(Engine().OffsetsGiven());
    EXPECT_FALSE(Engine().OffsetsGiven());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, modStringRes::GetText(113026));
    EXPECT_EQ(messages.shown[0].style, msgbox::kQuestion | msgbox::kYesNo);
    EXPECT_EQ(messages.shown[0].title, Window().caption);

    // Terminated while the question was open: the answer no longer matters.
    messages.Answer(msgbox::kNo);
    messages.onShow = [this] { agent->Terminate(); };
    EXPECT_TRUE(Engine().OffsetsGiven());
}

struct ScanDistanceCase {
    const char* description;
    const char* feature;
    double distSlice;
    double distTouch;
    bool valid;
};

void PrintTo(const ScanDistanceCase& row, std::ostream* out) { *out << row.description; }

class ScanDistanceTest : public DecisionTest, public ::testing::WithParamInterface<ScanDistanceCase> {};

TEST_P(ScanDistanceTest, InvalidDistancesAreShown) {
    const ScanDistanceCase& row = GetParam();
    ASSERT_TRUE(Start(row.feature));
    FmcOrRaise().SetDistSlice(row.distSlice);
    FmcOrRaise().SetDistTouch(row.distTouch);
    EXPECT_EQ(Engine().ScanDistancesValid(), row.valid);
    if (row.valid) {
        EXPECT_TRUE(messages.shown.empty());
    } else {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, modStringRes::GetText(124030));
        EXPECT_EQ(messages.shown[0].style, msgbox::kQuestion);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScanDistanceTest,
    ::testing::Values(ScanDistanceCase{"a slice distance is enough", "LINE", 2, 0, true},
                      ScanDistanceCase{"a positive touch distance", "LINE", 0, 1, true},
                      ScanDistanceCase{"a negative touch distance for a line", "LINE", 0, -1, false},
                      ScanDistanceCase{"a slice distance does not excuse a backward line", "LINE", 2, -1, false},
                      ScanDistanceCase{"nor a backward cylinder", "CYLINDER", 3, -5, false},
                      ScanDistanceCase{"a circle with a slice distance scans backwards", "CIRCLE", 2, -10, true},
                      ScanDistanceCase{"a circle may scan the other way round", "CIRCLE", 0, -10, true},
                      ScanDistanceCase{"a circle without distances", "CIRCLE", 0, 0, false},
                      ScanDistanceCase{"a negative slice distance", "CYLINDER", -1, 0, false}));

struct RoundCase {
    const char* feature;
    const char* compensation;
    bool internalRound;
};

void PrintTo(const RoundCase& row, std::ostream* out) { *out << row.feature << " " << row.compensation; }

class InternalRoundTest : public DecisionTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(InternalRoundTest, OnlyInternalRoundFeaturesCount) {
    ASSERT_TRUE(Start(GetParam().feature));
    agent->SetProbeCompTypeText(GetParam().compensation);
    EXPECT_EQ(Engine().InternalRoundFeature(), GetParam().internalRound);
}

INSTANTIATE_TEST_SUITE_P(Table, InternalRoundTest,
                         ::testing::Values(RoundCase{"CIRCLE", "int", true}, RoundCase{"CIRCLE", "ext", false},
                                           RoundCase{"CONE", "INT", true}, RoundCase{"CYLINDER", "int", true},
                                           RoundCase{"ELLIPSE", "int", true}, RoundCase{"RADIALPOINT", "rpr", true},
                                           RoundCase{"RADIALPOINT", "rnpr", false}, RoundCase{"SPHERE", "int", true},
                                           RoundCase{"STEPCYLINDER", "int", true}, RoundCase{"WIDTH", "int", true},
                                           RoundCase{"PLANE", "int", false}, RoundCase{"LINE", "int", false},
                                           RoundCase{"POINT", "int", false}));

struct ClearanceCase {
    const char* description;
    const char* feature;
    double diameter;
    double diameter2;
    double clearance;
    bool inches;
    double probe;
    bool fits;
};

void PrintTo(const ClearanceCase& row, std::ostream* out) { *out << row.description; }

class ClearanceTest : public DecisionTest, public ::testing::WithParamInterface<ClearanceCase> {};

TEST_P(ClearanceTest, TheProbeMustFitWithItsClearanceOnBothSides) {
    const ClearanceCase& row = GetParam();
    ASSERT_TRUE(Start(row.feature));
    FmcOrRaise().SetInchMode(row.inches);
    FmcOrRaise().SetClearance(row.clearance);
    FmcOrRaise().SetDiameter(row.diameter);
    FmcOrRaise().SetDiameter2(row.diameter2);
    host->Answer("PR", Registers().Values(row.probe, 0, 0));
    EXPECT_EQ(Engine().ClearanceFits(), row.fits);
    EXPECT_EQ(host->posts, std::vector<std::string>{"PR"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClearanceTest,
    ::testing::Values(ClearanceCase{"circle wider than twice the clearance and the probe", "CIRCLE", 10, 0, 2, false, 5,
                                    true},
                      ClearanceCase{"circle exactly as wide does not fit", "CIRCLE", 9, 0, 2, false, 5, false},
                      ClearanceCase{"inch mode converts the clearance", "CIRCLE", 3.1, 0, 25.4, true, 1, true},
                      ClearanceCase{"inch mode, too narrow", "CIRCLE", 2.9, 0, 25.4, true, 1, false},
                      ClearanceCase{"cone needs both diameters", "CONE", 20, 5, 2, false, 2, false},
                      ClearanceCase{"cone with both wide enough", "CONE", 20, 7, 2, false, 2, true},
                      ClearanceCase{"step cylinder needs both diameters", "STEPCYLINDER", 5, 20, 2, false, 2, false},
                      ClearanceCase{"ellipse uses twice its second diameter", "ELLIPSE", 1, 3.5, 2, false, 1, true},
                      ClearanceCase{"ellipse too narrow", "ELLIPSE", 100, 2.5, 2, false, 1, false},
                      ClearanceCase{"sphere", "SPHERE", 8, 0, 1, false, 5, true},
                      ClearanceCase{"width", "WIDTH", 6, 0, 1, false, 5, false},
                      ClearanceCase{"a plane never fits", "PLANE", 100, 100, 0, false, 0, false}));

struct EnoughCase {
    const char* description;
    bool fmcScan;
    int16_t process;
    int32_t taken;
    bool scanCommandRun;
    bool enough;
};

void PrintTo(const EnoughCase& row, std::ostream* out) { *out << row.description; }

class EnoughPointsTest : public DecisionTest, public ::testing::WithParamInterface<EnoughCase> {};

TEST_P(EnoughPointsTest, TheListHasTakenEnoughPoints) {
    const EnoughCase& row = GetParam();
    ASSERT_TRUE(Start("CIRCLE"));  // three default points
    FmcOrRaise().SetScanMode(row.fmcScan);
    agent->SetProcess(row.process);
    agent->SetPointsTaken(row.taken);
    agent->SetScanCommandRun(row.scanCommandRun);
    EXPECT_EQ(Engine().EnoughPointsForList(), row.enough);
}

INSTANTIATE_TEST_SUITE_P(Table, EnoughPointsTest,
                         ::testing::Values(EnoughCase{"a scan takes its own points", true, 0, 0, false, true},
                                           EnoughCase{"a scan in teach mode does not", true, 1, 0, false, false},
                                           EnoughCase{"the default points taken", false, 0, 3, false, true},
                                           EnoughCase{"fewer than the default", false, 0, 2, false, false},
                                           EnoughCase{"teach mode after a scan command ran", false, 1, 0, true, true},
                                           EnoughCase{"a scan command outside teach mode", false, 0, 0, true, false}));

// ---------------------------------------------------------------- touch pitch and plot object

struct PlotCase {
    const char* description;
    const char* feature;
    int32_t pointsNeeded;
    double arcLength;
    double axisLength;
    double distSlice;
    double distTouch;  // expected, NAN for an error
    double arcAfter;
    const char* plotClass;  // nullptr: none created
};

void PrintTo(const PlotCase& row, std::ostream* out) { *out << row.description; }

class PlotObjectTest : public DecisionTest, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(PlotObjectTest, TheTouchPitchAndPlotFollowTheFeature) {
    const PlotCase& row = GetParam();
    ASSERT_TRUE(Start(row.feature));
    agent->SetPointsNeeded(row.pointsNeeded);
    FmcOrRaise().NewFeature(agent->ChosenFeatureType());
    FmcOrRaise().SetArcLength(row.arcLength);
    FmcOrRaise().SetAxisLength(row.axisLength);
    FmcOrRaise().SetDistSlice(row.distSlice);
    FmcOrRaise().SetDistTouch(-7);
    if (std::isnan(row.distTouch)) {
        EXPECT_EQ(ErrorNumberOf([this] { Engine().Scan().PreparePlotObject(); }), 11);
        EXPECT_TRUE(plotsCreated.empty());
        return;
    }
    Engine().Scan().PreparePlotObject();
    EXPECT_DOUBLE_EQ(FmcOrRaise().DistTouch(), row.distTouch);
    EXPECT_DOUBLE_EQ(FmcOrRaise().ArcLength(), row.arcAfter);
    if (row.plotClass) {
        EXPECT_EQ(plotsCreated, std::vector<std::string>{row.plotClass});
        auto plot = std::dynamic_pointer_cast<FakePlot>(Program().scanPlot);
        ASSERT_TRUE(plot);
        EXPECT_EQ(plot->classId, row.plotClass);
    } else {
        EXPECT_TRUE(plotsCreated.empty());
        EXPECT_FALSE(Program().scanPlot);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlotObjectTest,
    ::testing::Values(
        PlotCase{"a full circle with 36 points", "CIRCLE", 36, 0, 0, 0, 10, 360, "Grivane.PlotCircle"},
        PlotCase{"a half circle with 18 points", "CIRCLE", 18, 180, 0, 0, 10, 180, "Grivane.PlotCircle"},
        PlotCase{"an ellipse as a circle", "ELLIPSE", 8, 0, 0, 0, 45, 360, "Grivane.PlotEllipse"},
        PlotCase{"a line with 11 points of 50", "LINE", 11, 0, 50, 0, 5, 0, "Grivane.PlotLine"},
        PlotCase{"a circular plane in slices", "CIRCULARPLANE", 12, 0, 0, 3, 90, 0, "Grivane.PlotPlane"},
        PlotCase{"a cone in slices", "CONE", 20, 270, 0, 2, 27, 270, "Grivane.PlotCone"},
        PlotCase{"a cylinder in slices", "CYLINDER", 10, 360, 0, 4, 144, 360, "Grivane.PlotCylinder"},
        PlotCase{"a plane keeps its pitch", "PLANE", 9, 0, 0, 0, -7, 0, "Grivane.PlotPlane"},
        PlotCase{"an offset plane keeps its pitch", "OFFSETPLANE", 3, 0, 0, 0, -7, 0, "Grivane.PlotPlane"},
        PlotCase{"a sphere keeps its pitch", "SPHERE", 4, 0, 0, 0, -7, 0, "Grivane.PlotSphere"},
        PlotCase{"a point has no plot", "POINT", 1, 0, 0, 0, -7, 0, nullptr},
        PlotCase{"a width has no plot", "WIDTH", 3, 0, 0, 0, -7, 0, nullptr},
        PlotCase{"a line with one point divides by zero", "LINE", 1, 0, 50, 0, NAN, 0, nullptr},
        PlotCase{"a cylinder without slices divides by zero", "CYLINDER", 10, 360, 0, 0, NAN, 0, nullptr},
        PlotCase{"a circular plane without points divides by zero", "CIRCULARPLANE", 0, 0, 0, 3, NAN, 0, nullptr},
        PlotCase{"a circle without points divides by zero", "CIRCLE", 0, 0, 0, 0, NAN, 0, nullptr}));

TEST_F(DecisionTest, AnUnknownPlotClassIsAnError) {
    ASSERT_TRUE(Start("SPHERE"));
    ClassRegistry::Instance().Unregister("Grivane.PlotSphere");
    EXPECT_EQ(ErrorNumberOf([this] { Engine().Scan().PreparePlotObject(); }), vbError::kCannotCreateObject);
}

}  // namespace
}  // namespace quillmet::testing
