// The feature programs: for each feature type, mode, compensation answer, plane and best fit, the
// exact command lines posted, in order, with their report flags; the results copied into the
// calculation object; replaying taken points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "tests/engine/EngineFixture.h"

namespace quillmet::testing {
namespace {

// One row of the program table: the agent's and the calculation object's state before the run, the
// host's answers, and what the run must post and return. The defaults describe a manual,
// normal-process run with 3 points in XY, a compensated object, the host answering "INT" to CP, no
// operator page and a successful build.
struct ProgramCase {
    const char* description;
    const char* feature;
    int16_t mode = 0;  // 0 manual, 1 automatic
    // True sets the agent's process to 1 and the object's TeachMode.
    bool teach = false;
    bool probeComp = true;  // the calculation object's ProbeCompState
    // Rows with 0 points expect set-up declarations ("ST" lines) rather than a build and CP.
    int32_t points = 3;
    // "AUTO" lets the host pick the plane. Those rows expect ",AP" on the build line and a plane
    // chosen from fittedAxis.
    const char* plane = "XY";
    // -1 gives no best fit. On SMP400 rows, 0 adds LSQ, 1 MCC, 2 MIC and 3 MRS to the CM line;
    // without SMP400 no suffix appears, and the ellipse set-up row shows none either.
    int16_t bestFit = -1;
    // Chooses the host's mlbVersion: "2" when true, "0" otherwise.
    bool smp400 = false;
    const char* hostAnswer = "INT";  // S0D after CP
    // -1 means no page action is scripted; otherwise the page sets this index and presses Next.
    // The rebuilt lines show the choice in lower case, for example 0 gives "CM int" and 1 gives
    // "CM ext".
    int16_t operatorChoice = -1;     // the compensation page's choice (SetProbeCompType index)
    bool verify = false;
    // The status of every build answer. Rows with a negative status expect the run to fail with
    // nothing posted after the build line.
    int32_t buildStatus = 0;
    // Row 14 of the build answer. With the plane set to AUTO, an axis along z gives "XY" and an
    // axis along x gives "YZ".
    std::array<double, 3> fittedAxis{0, 0, 1};
    // The offset plane's approach comes from the dominant component and its sign. For example,
    // (0.2, -0.9, 0.3) has |y| largest and negative, so it gives "-y"; a tie between x and y gives
    // y, and a zero vector gives "+z".
    std::array<double, 3> probeVector{0, 0, 1};  // QV
    // Posted without a leading zero, so 0.5 appears as ".5" in the OP line.
    double offset = 0;
    // Compared whole against host->posts, in order, including the "~" marks and bracketed groups
    // as the fake host records them.
    std::vector<std::string> expected;
    bool failed = false;
    // nullptr skips the check of the agent's ProbeCompType.
    const char* agentProbeComp = nullptr;  // the agent's ProbeCompType afterwards, when given
};

// Failures name the row.
void PrintTo(const ProgramCase& row, std::ostream* out) { *out << row.description; }

// A function-local static built once, so ValuesIn and every test read the same vector. Test names
// use the row index, so inserting a row renames every row after it.
const std::vector<ProgramCase>& Cases() {
    static const std::vector<ProgramCase> cases{
        // The circle, in full.
        {.description = "circle: host and object compensate, no rebuild",
         .feature = "CIRCLE",
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP"},
         .agentProbeComp = "INT"},
        {.description = "circle: host compensates, object does not: uncompensated rebuild",
         .feature = "CIRCLE",
         .probeComp = false,
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP", "[PO D | CM OFF | BC INTERNAL]"}},
        {.description = "circle: best fit MCC on an SMP400 machine",
         .feature = "CIRCLE",
         .probeComp = false,
         .bestFit = 1,
         .smp400 = true,
         .expected = {"CM OFF,MCC", "~[XY | BC INTERNAL]", "CP", "[PO D | CM OFF,MCC | BC INTERNAL]"}},
        {.description = "circle: best fit without SMP400 support gets no suffix",
         .feature = "CIRCLE",
         .probeComp = false,
         .bestFit = 1,
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP", "[PO D | CM OFF | BC INTERNAL]"}},
        {.description = "circle: host answers OFF, the operator chooses internal",
         .feature = "CIRCLE",
         .hostAnswer = "OFF",
         .operatorChoice = 0,
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP", "[PO D | CM int | BC INTERNAL]"},
         .agentProbeComp = "int"},
        {.description = "circle: verify compensation asks the operator whatever the host says",
         .feature = "CIRCLE",
         .hostAnswer = "EXT",
         .operatorChoice = 0,
         .verify = true,
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP", "[PO D | CM int | BC INTERNAL]"}},
        {.description = "circle: host OFF in manual mode without compensation: nothing more",
         .feature = "CIRCLE",
         .probeComp = false,
         .hostAnswer = "OFF",
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP"}},
        {.description = "circle: host OFF in automatic mode asks the operator even without compensation",
         .feature = "CIRCLE",
         .mode = 1,
         .probeComp = false,
         .hostAnswer = "OFF",
         .operatorChoice = 1,
         .expected = {"CM OFF", "~[XY | BC INTERNAL]", "CP"},
         .agentProbeComp = "ext"},
        {.description = "circle: the host picks the plane, axis along z gives XY",
         .feature = "CIRCLE",
         .plane = "AUTO",
         .expected = {"CM OFF", "~BC INTERNAL,AP", "XY", "CP"}},
        {.description = "circle: the host picks the plane, axis along x gives YZ",
         .feature = "CIRCLE",
         .plane = "AUTO",
         .fittedAxis = {1, 0, 0},
         .expected = {"CM OFF", "~BC INTERNAL,AP", "YZ", "CP"}},
        {.description = "circle: a failed first build fails the program",
         .feature = "CIRCLE",
         .buildStatus = -5,
         .expected = {"CM OFF", "~[XY | BC INTERNAL]"},
         .failed = true},
        {.description = "circle set-up: internal in XY",
         .feature = "CIRCLE",
         .mode = 1,
         .teach = true,
         .points = 0,
         .operatorChoice = 0,
         .expected = {"[XY | CM int]", "ST 0,0,0,6,0,0,1,10"}},
        {.description = "circle set-up: no compensation gives the plain code",
         .feature = "CIRCLE",
         .probeComp = false,
         .points = 0,
         .expected = {"[XY | CM off]", "ST 0,0,0,5,0,0,1,10"}},
        {.description = "circle set-up: external in YZ with least squares",
         .feature = "CIRCLE",
         .points = 0,
         .plane = "YZ",
         .bestFit = 0,
         .smp400 = true,
         .operatorChoice = 1,
         .expected = {"[YZ | CM ext,LSQ]", "ST 0,0,0,4,1,0,0,10"}},

        // Points.
        {.description = "point: 3 points taken, the host compensates",
         .feature = "POINT",
         .hostAnswer = "0,0,NPR",
         .expected = {"~[RB 3,INTERNAL | CP]"}},
        {.description = "point: object uncompensated, recalled again uncompensated",
         .feature = "POINT",
         .probeComp = false,
         .hostAnswer = "0,0,NPR",
         .expected = {"~[RB 3,INTERNAL | CP]", "[PO D | RB 3,INTERNAL]"}},
        {.description = "point: host OFF, the operator's axis compensates with MV",
         .feature = "POINT",
         .points = 1,
         .hostAnswer = "OFF",
         .operatorChoice = 4,
         .expected = {"~[RB 1,INTERNAL | CP]", "[PO D | RB 1,INTERNAL | MV 0,0,npr]"},
         .agentProbeComp = "0,0,npr"},
        {.description = "point set-up", .feature = "POINT", .probeComp = false, .points = 0, .expected = {"ST 0,0,0"}},
        {.description = "radial point: a side answer counts as off",
         .feature = "RADIALPOINT",
         .probeComp = false,
         .points = 1,
         .hostAnswer = "SIDE",
         .expected = {"~[RB 1,INTERNAL | CP P]"}},
        {.description = "radial point: host compensates, object does not",
         .feature = "RADIALPOINT",
         .probeComp = false,
         .points = 1,
         .hostAnswer = "RPR",
         .expected = {"~[RB 1,INTERNAL | CP P]", "[PO D | RB 1,INTERNAL]"}},

        // Lines and planes.
        {.description = "line: host compensates, object does not",
         .feature = "LINE",
         .probeComp = false,
         .points = 2,
         .hostAnswer = "+Y",
         .expected = {"~[XY | B2 INTERNAL]", "CP", "[PO D | B2 INTERNAL]"}},
        {.description = "line: the operator's axis after OFF",
         .feature = "LINE",
         .points = 2,
         .hostAnswer = "OFF",
         .operatorChoice = 2,
         .expected = {"~[XY | B2 INTERNAL]", "CP", "[PO D | B2 INTERNAL, +y]"}},
        {.description = "line set-up",
         .feature = "LINE",
         .probeComp = false,
         .points = 0,
         .expected = {"ST 0,0,0,3,1,1,1"}},
        {.description = "line: a failed build",
         .feature = "LINE",
         .buildStatus = -12,
         .expected = {"~[XY | B2 INTERNAL]"},
         .failed = true},
        {.description = "plane: uncompensated along -Z",
         .feature = "PLANE",
         .probeComp = false,
         .hostAnswer = "-Z",
         .expected = {"~BP INTERNAL", "CP", "[PO D | BP INTERNAL,0,0,-1]"}},
        {.description = "plane: uncompensated along +X",
         .feature = "PLANE",
         .probeComp = false,
         .hostAnswer = "+x",
         .expected = {"~BP INTERNAL", "CP", "[PO D | BP INTERNAL,1,0,0]"}},
        {.description = "plane: uncompensated along -Y",
         .feature = "PLANE",
         .probeComp = false,
         .hostAnswer = "-Y",
         .expected = {"~BP INTERNAL", "CP", "[PO D | BP INTERNAL,0,-1,0]"}},
        {.description = "plane: uncompensated along +Z",
         .feature = "PLANE",
         .probeComp = false,
         .hostAnswer = "+Z",
         .expected = {"~BP INTERNAL", "CP", "[PO D | BP INTERNAL,0,0,1]"}},
        {.description = "plane: the operator's axis compensates",
         .feature = "PLANE",
         .hostAnswer = "OFF",
         .operatorChoice = 5,
         .expected = {"~BP INTERNAL", "CP", "[PO D | BP INTERNAL, -z]"}},
        {.description = "circular plane set-up",
         .feature = "CIRCULARPLANE",
         .probeComp = false,
         .points = 0,
         .expected = {"ST 0,0,0,2,0,0,1"}},

        // Ellipses, cylinders, spheres, cones, widths.
        {.description = "ellipse: host compensates, rebuilt with its text",
         .feature = "ELLIPSE",
         .points = 5,
         .expected = {"CM OFF", "[XY | BD INTERNAL]", "CP", "[PO D | CM INT | BD INTERNAL]"}},
        {.description = "ellipse: object uncompensated, rebuilt with CM OFF",
         .feature = "ELLIPSE",
         .probeComp = false,
         .points = 5,
         .hostAnswer = "EXT",
         .expected = {"CM OFF", "[XY | BD INTERNAL]", "CP", "[PO D | CM OFF | BD INTERNAL]"}},
        {.description = "ellipse: host OFF without compensation, nothing more",
         .feature = "ELLIPSE",
         .probeComp = false,
         .points = 5,
         .hostAnswer = "OFF",
         .expected = {"CM OFF", "[XY | BD INTERNAL]", "CP"}},
        {.description = "ellipse: the host picks the plane",
         .feature = "ELLIPSE",
         .points = 5,
         .plane = "AUTO",
         .expected = {"CM OFF", "BD INTERNAL,AP", "XY", "CP", "[PO D | CM INT | BD INTERNAL]"}},
        {.description = "ellipse set-up: internal in ZX, no best-fit suffix",
         .feature = "ELLIPSE",
         .points = 0,
         .plane = "ZX",
         .bestFit = 1,
         .smp400 = true,
         .operatorChoice = 0,
         .expected = {"[ZX | CM int]", "ST 0,0,0,18,0,1,0,10,14,15"}},
        {.description = "cylinder: minimum radial separation on an SMP400 machine",
         .feature = "CYLINDER",
         .probeComp = false,
         .points = 5,
         .bestFit = 3,
         .smp400 = true,
         .expected = {"~[CM OFF,MRS | BI INTERNAL,PLNE]", "CP", "[PO D | CM OFF,MRS | BI INTERNAL,PLNE]"}},
        {.description = "cylinder set-up: external with least squares",
         .feature = "CYLINDER",
         .points = 0,
         .bestFit = 0,
         .smp400 = true,
         .operatorChoice = 1,
         .expected = {"CM ext,LSQ", "ST 0,0,0,10,0,0,1,10"}},
        {.description = "cylinder: a failed build",
         .feature = "CYLINDER",
         .points = 5,
         .buildStatus = -3,
         .expected = {"~[CM OFF | BI INTERNAL,PLNE]"},
         .failed = true},
        {.description = "step cylinder: rebuilt with both steps, then both results",
         .feature = "STEPCYLINDER",
         .points = 6,
         .expected = {"~[CM OFF | SC INTERNAL]", "CP", "[CM INT | PO D | PO D | SC INTERNAL]", "XC", "XC"}},
        {.description = "step cylinder: always rebuilt, uncompensated without compensation",
         .feature = "STEPCYLINDER",
         .probeComp = false,
         .points = 6,
         .hostAnswer = "OFF",
         .expected = {"~[CM OFF | SC INTERNAL]", "CP", "[CM OFF | PO D | PO D | SC INTERNAL]", "XC", "XC"}},
        {.description = "step cylinder set-up: two declarations",
         .feature = "STEPCYLINDER",
         .points = 0,
         .operatorChoice = 0,
         .expected = {"CM int", "ST 0,0,0,12,0,0,1,10", "ST 0,0,0,12,0,0,1,5"}},
        {.description = "sphere: minimum circumscribed on an SMP400 machine",
         .feature = "SPHERE",
         .probeComp = false,
         .points = 4,
         .bestFit = 2,
         .smp400 = true,
         .hostAnswer = "EXT",
         .expected = {"~[CM OFF,MIC | BS INTERNAL]", "CP", "[PO D | CM OFF,MIC | BS INTERNAL]"}},
        {.description = "sphere set-up: internal, no CM line",
         .feature = "SPHERE",
         .points = 0,
         .operatorChoice = 0,
         .expected = {"ST 0,0,0,9,0,0,0,10"}},
        {.description = "cone: the operator's choice after OFF",
         .feature = "CONE",
         .points = 6,
         .hostAnswer = "OFF",
         .operatorChoice = 1,
         .expected = {"~[CM OFF | BK INTERNAL]", "CP", "[PO D | CM ext | BK INTERNAL]"}},
        {.description = "cone set-up as one unit",
         .feature = "CONE",
         .probeComp = false,
         .points = 0,
         .expected = {"[CM off | ST 0,0,0,14,0,0,1,10]"}},
        {.description = "width: plane line, then the build",
         .feature = "WIDTH",
         .probeComp = false,
         .hostAnswer = "EXT",
         .expected = {"CM OFF", "XY", "BW INTERNAL", "CP", "[PO D | CM OFF | BW INTERNAL]"}},
        {.description = "width: the host picks the plane, compensated rebuild keeps AP",
         .feature = "WIDTH",
         .plane = "AUTO",
         .hostAnswer = "OFF",
         .operatorChoice = 0,
         .expected = {"CM OFF", "BW INTERNAL,AP", "CP", "[PO D | CM int | BW INTERNAL,AP]"}},
        {.description = "width set-up as one unit",
         .feature = "WIDTH",
         .probeComp = false,
         .points = 0,
         .expected = {"[CM off | ST 0,0,0,21,1,0,0,10]"}},

        // The offset plane's own program.
        {.description = "offset plane: vector (0.2, -0.9, 0.3) gives -y",
         .feature = "OFFSETPLANE",
         .probeVector = {0.2, -0.9, 0.3},
         .offset = 2.5,
         .expected = {"QV", "OP INTERNAL,-y,0,2.5,0,-y"},
         .agentProbeComp = "-y"},
        {.description = "offset plane: without compensation the OP line says off",
         .feature = "OFFSETPLANE",
         .probeComp = false,
         .probeVector = {-0.8, 0.5, 0.1},
         .offset = 0.5,
         .expected = {"QV", "OP INTERNAL,off,0,.5,0,-x"},
         .agentProbeComp = "-x"},
        {.description = "offset plane: z dominates",
         .feature = "OFFSETPLANE",
         .points = 0,
         .probeVector = {0.3, 0.3, 0.9},
         .expected = {"QV", "ST 0,0,0,2,0,0,1"},
         .agentProbeComp = "+z"},
        {.description = "offset plane: equal x and y give y",
         .feature = "OFFSETPLANE",
         .points = 0,
         .probeVector = {0.5, -0.5, 0},
         .expected = {"QV", "ST 0,0,0,2,0,0,1"},
         .agentProbeComp = "-y"},
        {.description = "offset plane: a zero vector gives +z and always asks",
         .feature = "OFFSETPLANE",
         .points = 0,
         .operatorChoice = 4,
         .probeVector = {0, 0, 0},
         .expected = {"QV", "ST 0,0,0,2,0,0,1"},
         .agentProbeComp = "+z"},
        {.description = "offset plane: a failed OP build",
         .feature = "OFFSETPLANE",
         .buildStatus = -7,
         .expected = {"QV", "OP INTERNAL,+z,0,0,0,+z"},
         .failed = true},
    };
    return cases;
}

class FeatureProgramTest : public EngineFixture, public ::testing::WithParamInterface<ProgramCase> {};

// Sets the agent and calculation object from the row, scripts the host's answers and the optional
// compensation page, runs the feature program once, then checks posts, the failure result, the
// pages shown and the agent's compensation choice.
TEST_P(FeatureProgramTest, PostsTheProgramsLines) {
    const ProgramCase& row = GetParam();
    SCOPED_TRACE(row.description);
    // The feature name is the start command; ChosenFeatureType below is read from the agent after
    // this.
    ASSERT_TRUE(Start(row.feature));
    agent->SetMode(row.mode);
    agent->SetProcess(row.teach ? 1 : 0);
    agent->SetPointsTaken(row.points);
    agent->SetActivePlaneText(row.plane);
    agent->SetVerifyProbeComp(row.verify);
    // The compensation page is keyed by step, so the agent sits at kProgram where the page action
    // is registered.
    agent->SetWizardStep(wizardStep::kProgram);
    FeatureCalculation& fmc = FmcOrRaise();
    fmc.NewFeature(agent->ChosenFeatureType());
    fmc.SetAutoMode(row.mode == 1);
    fmc.SetTeachMode(row.teach);
    fmc.SetProbeCompState(row.probeComp);
    fmc.SetBestfitMode(row.bestFit);
    fmc.SetOffset(row.offset);
    // The version Variant is what the rows' smp400 flag turns into; "2" rows get best-fit
    // suffixes.
    host->mlbVersion = row.smp400 ? Variant("2") : Variant("0");

    // A single answer serves every build: status from the row, row 2 the centre (10,20,0), row 5
    // diameter 25, row 13 column 4 form error 0.01, and row 14 the fitted axis.
    Registers fit = Registers().Status(row.buildStatus).Triple(2, 10, 20, 0).Cell(5, 0, 25).Cell(13, 4, 0.01);
    fit.Triple(14, row.fittedAxis[0], row.fittedAxis[1], row.fittedAxis[2]);
    // Registered under "B", "SC" and "OP", the first letters of the table's build lines ("BC",
    // "B2", "SC", "OP" and so on).
    for (const char* build : {"B", "SC", "OP"}) host->Answer(build, fit);
    host->Answer("CP", Registers().Answer(row.hostAnswer));
    host->Answer("QV", Registers().Values(row.probeVector[0], row.probeVector[1], row.probeVector[2]));
    // Only rows with a choice script the page, and its action sets the choice and presses Next in
    // one go. A row without one must not reach the page, which the pages check below enforces.
    if (row.operatorChoice >= 0) {
        Window().OnPage(wizardStep::kProgram, [this, choice = row.operatorChoice] {
            agent->SetProbeCompType(choice);
            agent->SetAdvance(true);
        });
    }

    bool failed = false;
    // Run returns true on failure. It runs under the watchdog, so a page wait with no action ends
    // the test with a report instead of hanging.
    Guarded([&] { failed = Engine().Programs().Run(); });

    EXPECT_EQ(host->posts, row.expected);
    EXPECT_EQ(failed, row.failed);
    // The page must be shown exactly once, at kProgram, when a choice is scripted, and never
    // otherwise.
    EXPECT_EQ(Window().pages,
              row.operatorChoice >= 0 ? std::vector<int16_t>{wizardStep::kProgram} : std::vector<int16_t>{});
    if (row.agentProbeComp) {
        EXPECT_EQ(agent->ProbeCompType(), row.agentProbeComp);
    }
}

// Names are "row" plus the index; the row's description reaches failure output through PrintTo and
// SCOPED_TRACE.
INSTANTIATE_TEST_SUITE_P(Table, FeatureProgramTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return "row" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace quillmet::testing

namespace quillmet::testing {
namespace {

// Checks which build-answer rows each feature program copies into the calculation object and the
// agent.
class ProgramResultsTest : public EngineFixture {
protected:
    // Prepares a feature with points taken, compensated by the host and the object alike.
    void Prepare(const char* feature, int32_t points) {
        // The host's "EXT" answer together with a compensated object means no operator page is
        // expected during the run.
        ASSERT_TRUE(Start(feature));
        agent->SetPointsTaken(points);
        agent->SetActivePlaneText("XY");
        FmcOrRaise().NewFeature(agent->ChosenFeatureType());
        FmcOrRaise().SetProbeCompState(true);
        host->Answer("CP", Registers().Answer("EXT"));
    }
    bool RunProgram() {
        // Starts at true, so a run that never assigns, such as one the watchdog ended, counts as
        // failed.
        bool failed = true;
        Guarded([&] { failed = Engine().Programs().Run(); });
        return failed;
    }
    // Calls a getter with three out-parameters and packs them into an array, so one EXPECT_EQ
    // compares all three.
    static std::array<double, 3> Get(void (FeatureCalculation::*getter)(double&, double&, double&) const,
                                     const FeatureCalculation& fmc) {
        std::array<double, 3> v{};
        (fmc.*getter)(v[0], v[1], v[2]);
        return v;
    }
};

// A circle copies row 2 to the first position (10,20,5), row 5 column 0 to the diameter, row 14 to
// the direction, and row 13 column 4 to the agent's LastFormError. The object's ProbeCompType
// takes the host's CP answer.
TEST_F(ProgramResultsTest, ACircleCopiesCentreDiameterAxisAndFormError) {
    Prepare("CIRCLE", 3);
    host->Answer("BC", Registers().Triple(2, 10, 20, 5).Cell(5, 0, 25).Triple(14, 0, 0, 1).Cell(13, 4, 0.012));
    EXPECT_FALSE(RunProgram());
    EXPECT_EQ(Get(&FeatureCalculation::GetFirstPosition, FmcOrRaise()), (std::array<double, 3>{10, 20, 5}));
    EXPECT_EQ(FmcOrRaise().Diameter(), 25);
    EXPECT_EQ(Get(&FeatureCalculation::GetDirectionVector, FmcOrRaise()), (std::array<double, 3>{0, 0, 1}));
    EXPECT_EQ(agent->LastFormError(), 0.012);
    EXPECT_EQ(FmcOrRaise().ProbeCompType(), "EXT");
}

// SC gives the first position (1,2,3) and diameter 30. The two queued XC answers are taken in
// order: the first supplies the third position (1,2,13) and Diameter2 20. The second repeats SC's
// values, so the first position and diameter stay as SC left them. Queued("XC") at 0 proves both
// were consumed.
TEST_F(ProgramResultsTest, AStepCylinderReadsItsSecondStepBetweenTheTwoSwitches) {
    Prepare("STEPCYLINDER", 6);
    host->Answer("SC", Registers().Triple(2, 1, 2, 3).Cell(5, 0, 30).Triple(14, 0, 0, 1));
    host->Queue("XC", Registers().Triple(2, 1, 2, 13).Cell(5, 0, 20));
    host->Queue("XC", Registers().Triple(2, 1, 2, 3).Cell(5, 0, 30));
    EXPECT_FALSE(RunProgram());
    EXPECT_EQ(Get(&FeatureCalculation::GetFirstPosition, FmcOrRaise()), (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(Get(&FeatureCalculation::GetThirdPosition, FmcOrRaise()), (std::array<double, 3>{1, 2, 13}));
    EXPECT_EQ(FmcOrRaise().Diameter(), 30);
    EXPECT_EQ(FmcOrRaise().Diameter2(), 20);
    EXPECT_EQ(host->Queued("XC"), 0u);
}

// Row 5 holds 99 but Diameter comes out 30, so the ellipse reads its diameter from row 17,
// Diameter2 from row 6 (20) and Offset from row 7 (15).
TEST_F(ProgramResultsTest, AnEllipseTakesItsDiametersAndAngleFromTheirRows) {
    Prepare("ELLIPSE", 5);
    host->Answer("BD", Registers().Triple(2, 4, 5, 6).Cell(5, 0, 99).Cell(6, 0, 20).Cell(7, 0, 15).Cell(17, 0, 30));
    EXPECT_FALSE(RunProgram());
    EXPECT_EQ(Get(&FeatureCalculation::GetFirstPosition, FmcOrRaise()), (std::array<double, 3>{4, 5, 6}));
    EXPECT_EQ(FmcOrRaise().Diameter(), 30);
    EXPECT_EQ(FmcOrRaise().Diameter2(), 20);
    EXPECT_EQ(FmcOrRaise().Offset(), 15);
}

// A line writes row 2 into the second position rather than the first; the first is not checked
// here.
TEST_F(ProgramResultsTest, ALineAndAConeFillTheSecondPosition) {
    Prepare("LINE", 2);
    host->Answer("B2", Registers().Triple(2, 7, 8, 9).Triple(14, 1, 0, 0).Cell(13, 4, 0.2));
    EXPECT_FALSE(RunProgram());
    EXPECT_EQ(Get(&FeatureCalculation::GetSecondPosition, FmcOrRaise()), (std::array<double, 3>{7, 8, 9}));
    EXPECT_EQ(Get(&FeatureCalculation::GetDirectionVector, FmcOrRaise()), (std::array<double, 3>{1, 0, 0}));
    EXPECT_EQ(agent->LastFormError(), 0.2);
    // A line's answer is not the agent's compensation choice.
    EXPECT_EQ(agent->ProbeCompType(), "off");
}

// One feature program and the state names its build answer must change, with the resulting values.
struct CopiedRowsCase {
    const char* feature;
    int32_t points;
    const char* build;                // the mnemonic the host answers
    // Each entry is "name value", using State's keys and Text's formatting; the entries are sorted
    // before comparison, so table order does not matter.
    std::vector<std::string> copied;  // what changed in the calculation object, by name
};

void PrintTo(const CopiedRowsCase& row, std::ostream* out) { *out << row.feature; }

class CopiedRowsTest : public ProgramResultsTest, public ::testing::WithParamInterface<CopiedRowsCase> {
protected:
    // Default stream formatting, so 15 prints as "15" and 0.134 as "0.134", matching the table's
    // strings.
    static std::string Text(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    static std::string Text(const std::array<double, 3>& v) {
        return "(" + Text(v[0]) + "," + Text(v[1]) + "," + Text(v[2]) + ")";
    }
    // Snapshots eight values by name. std::map iterates keys alphabetically, so the copied list
    // built from it is already sorted.
    std::map<std::string, std::string> State() {
        return {{"first", Text(Get(&FeatureCalculation::GetFirstPosition, FmcOrRaise()))},
                {"second", Text(Get(&FeatureCalculation::GetSecondPosition, FmcOrRaise()))},
                {"third", Text(Get(&FeatureCalculation::GetThirdPosition, FmcOrRaise()))},
                {"direction", Text(Get(&FeatureCalculation::GetDirectionVector, FmcOrRaise()))},
                {"diameter", Text(FmcOrRaise().Diameter())},
                {"diameter2", Text(FmcOrRaise().Diameter2())},
                {"offset", Text(FmcOrRaise().Offset())},
                {"form", Text(agent->LastFormError())}};
    }
};

TEST_P(CopiedRowsTest, EachProgramCopiesItsRowsIntoTheCalculationObject) {
    const CopiedRowsCase& row = GetParam();
    Prepare(row.feature, row.points);
    // Only the offset plane posts QV; the other rows leave this answer unused.
    host->Answer("QV", Registers().Values(0, 0, 1));  // the offset plane's approach: +z
    // Every result row holds a value of its own, so that what a program copied tells where from.
    host->Answer(row.build, Registers()
                                .Triple(2, 11, 12, 13)
                                .Cell(5, 0, 15)
                                .Cell(6, 0, 16)
                                .Cell(7, 0, 17)
                                .Triple(14, 0, 1, 0)
                                .Cell(17, 0, 27)
                                .Cell(13, 4, 0.134));
    // Taken after Prepare, so only changes made by the run count. A value copied that equals its
    // earlier text would not show.
    const auto before = State();
    EXPECT_FALSE(RunProgram());
    std::vector<std::string> copied;
    // For CYLINDER this yields "diameter 15", "direction (0,1,0)", "form 0.134" and "second
    // (11,12,13)", in map order.
    for (const auto& [name, value] : State())
        if (before.at(name) != value) copied.push_back(name + " " + value);
    std::vector<std::string> expected = row.copied;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copied, expected);
}

// Cylinder, cone and width fill the second position; sphere and the two planes fill the first.
// Width and the planes leave the form error alone, the cone takes its row 7 into offset, and the
// offset plane copies only the direction.
INSTANTIATE_TEST_SUITE_P(
    Table, CopiedRowsTest,
    ::testing::Values(
        CopiedRowsCase{"CYLINDER", 5, "BI", {"second (11,12,13)", "diameter 15", "direction (0,1,0)", "form 0.134"}},
        CopiedRowsCase{"SPHERE", 4, "BS", {"first (11,12,13)", "diameter 15", "form 0.134"}},
        CopiedRowsCase{"CONE", 6, "BK", {"second (11,12,13)", "offset 17", "direction (0,1,0)", "form 0.134"}},
        CopiedRowsCase{"WIDTH", 3, "BW", {"second (11,12,13)", "diameter 15", "direction (0,1,0)"}},
        CopiedRowsCase{"PLANE", 3, "BP", {"first (11,12,13)", "direction (0,1,0)"}},
        CopiedRowsCase{"CIRCULARPLANE", 3, "BP", {"first (11,12,13)", "direction (0,1,0)"}},
        CopiedRowsCase{"OFFSETPLANE", 3, "OP", {"direction (0,1,0)"}}));

// With a compensated object, a CP answer of "OFF" brings up the compensation page, and Cancel is
// pressed there. BC was posted and answered with diameter 25, yet Diameter stays 0, and "CP" as
// the last post shows no rebuild followed.
TEST_F(ProgramResultsTest, LeavingDuringTheCompensationPageCopiesNothing) {
    Prepare("CIRCLE", 3);
    host->Answer("CP", Registers().Answer("OFF"));
    host->Answer("BC", Registers().Triple(2, 10, 20, 5).Cell(5, 0, 25));
    // The page action is keyed by step, so the agent must be at kProgram for Cancel to be pressed.
    agent->SetWizardStep(wizardStep::kProgram);
    Window().OnPage(wizardStep::kProgram, CancelButton());
    EXPECT_FALSE(RunProgram());  // leaving is not a failure
    EXPECT_EQ(FmcOrRaise().Diameter(), 0);
    EXPECT_EQ(host->posts.back(), "CP");
}

// Each point is queued under "RB -i" with the answer (i, 10i, 0). The posts show the three recalls
// in order, then the circle program in the core data's plane.
TEST_F(ProgramResultsTest, ReplayPointsRecallsEveryPointAndRunsTheProgram) {
    ASSERT_TRUE(Start("CIRCLE"));
    mlb->plane = 3;  // YZ
    agent->SetPointsTaken(3);
    FmcOrRaise().SetProbeCompState(true);  // as the measuring step left it
    for (int i = 1; i <= 3; ++i) host->Queue("RB -" + std::to_string(i), Registers().Values(i, 10 * i, 0));
    host->Answer("CP", Registers().Answer("INT"));
    bool failed = true;
    Guarded([&] { failed = Engine().Programs().ReplayPoints(); });
    EXPECT_FALSE(failed);
    EXPECT_EQ(host->posts, (std::vector<std::string>{"RB -1,INTERNAL", "RB -2,INTERNAL", "RB -3,INTERNAL", "CM OFF",
                                                     "~[YZ | BC INTERNAL]", "CP"}));
    ASSERT_EQ(FmcOrRaise().PointCount(), 3);
    double x = 0, y = 0, z = 0;
    // Index 3 returns the values queued for "RB -3", (3,30,0).
    ASSERT_TRUE(FmcOrRaise().GetPoint(3, x, y, z));
    EXPECT_EQ((std::array<double, 3>{x, y, z}), (std::array<double, 3>{3, 30, 0}));
}

// With row 14 of BC as (0,1,0), the host-picked plane becomes "ZX" on the agent. The only BC line
// posted carries ",AP", so no plane was given.
TEST_F(ProgramResultsTest, ReplayPointsLetsTheHostPickThePlaneWhenItMay) {
    ASSERT_TRUE(Start("CIRCLE"));
    mlb->onLine = true;  // online, normal process: the plane may be automatic
    agent->SetPointsTaken(3);
    host->Answer("CP", Registers().Answer("INT"));
    host->Answer("BC", Registers().Triple(14, 0, 1, 0));
    Guarded([&] { Engine().Programs().ReplayPoints(); });
    EXPECT_EQ(PostsStartingWith("BC"), std::vector<std::string>{"~BC INTERNAL,AP"});
    EXPECT_EQ(agent->ActivePlane(), "ZX");
}

// With qualify inactive on the agent, the object's QualifyPoint is false after the replay. The
// posts open with the recall of point 1 and close with the point program's combined build and CP
// line.
TEST_F(ProgramResultsTest, ReplayingAPointCarriesTheQualifyMode) {
    ASSERT_TRUE(Start("POINT"));
    agent->SetPointsTaken(1);
    agent->SetQualifyActive(false);
    FmcOrRaise().SetProbeCompState(true);
    host->Answer("CP", Registers().Answer("0,0,NPR"));
    Guarded([&] { Engine().Programs().ReplayPoints(); });
    EXPECT_FALSE(FmcOrRaise().QualifyPoint());
    EXPECT_EQ(host->posts.front(), "RB -1,INTERNAL");
    EXPECT_EQ(host->posts.back(), "~[RB 1,INTERNAL | CP]");
}

}  // namespace
}  // namespace quillmet::testing
