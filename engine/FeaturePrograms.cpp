// FeaturePrograms: the command programs of every feature type and the replay of taken points.
#include "engine/FeaturePrograms.h"

#include <cmath>

#include "agent/Measure.h"
#include "engine/EngineCore.h"
#include "engine/PointAcquisition.h"
#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet {
namespace {

// The programs return true on failure and false on success; a run the operator left also returns
// kSuccess, so leaving is never reported as a failed build.
constexpr bool kFailure = true;
constexpr bool kSuccess = false;

// Bases of the declaration codes; external is the base, "otherwise" one above, internal two above.
constexpr int kCircleCodes = 4;
// Each base starts three codes: for example, a circle gives "4" for EXT, "6" for INT and "5" for
// any other compensation type, and the sphere's 7 follows directly after.
constexpr int kSphereCodes = 7;
constexpr int kCylinderCodes = 10;
constexpr int kConeCodes = 13;
constexpr int kEllipseCodes = 16;
constexpr int kWidthCodes = 20;

}  // namespace

FeaturePrograms::FeaturePrograms(EngineCore& core, PointAcquisition& acquisition)
    : m_core(core), m_acquisition(acquisition) {}

int32_t FeaturePrograms::PointsTaken() { return m_core.Agent().PointsTaken(); }

bool FeaturePrograms::Run() {
    // Circular plane and plane share one program; a type with no case posts nothing and counts as
    // success.
    switch (m_core.Agent().ChosenFeatureType()) {
        case featureType::kPoint: return Point(false);
        case featureType::kRadialPoint: return Point(true);
        case featureType::kLine: return Line();
        case featureType::kCircularPlane:
        case featureType::kPlane: return Plane();
        case featureType::kCircle: return Circle();
        case featureType::kEllipse: return Ellipse();
        case featureType::kCylinder: return Cylinder();
        case featureType::kStepCylinder: return StepCylinder();
        case featureType::kSphere: return Sphere();
        case featureType::kCone: return Cone();
        case featureType::kWidth: return Width();
        case featureType::kOffsetPlane: return OffsetPlane();
        default: return kSuccess;  // a feature still to be recognised has no program of its own
    }
}

bool FeaturePrograms::ReplayPoints() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // With auto plane allowed the active plane index is 0; otherwise it is s1 minus one, so s1 = 1
    // gives index 0.
    if (agent.AutoPlaneAllowed())
        agent.SetActivePlane(0);
    else
        agent.SetActivePlane(static_cast<int16_t>(m_core.MlbOrRaise().s1() - 1));
    // The feature is started afresh, so points added by an earlier replay do not remain in the
    // calculation.
    const int16_t type = agent.ChosenFeatureType();
    fmc.NewFeature(type);
    if (type == featureType::kPoint || type == featureType::kRadialPoint) fmc.SetQualifyPoint(agent.QualifyActive());
    // Points are recalled as "RB -1,INTERNAL", "RB -2,INTERNAL" and so on, down to minus the
    // count; after each recall the values in S7, s8 and s10 go to AddPoint.
    for (int32_t i = 1; i <= agent.PointsTaken(); ++i) {
        m_core.Send("RB " + std::to_string(-i) + ",INTERNAL");
        // A termination during the recalls returns at once, without running the feature's program
        // or computing the feature.
        if (m_core.Terminated()) return kSuccess;
        CoreData& mlb = m_core.MlbOrRaise();
        fmc.AddPoint(mlb.S7(), mlb.s8(), mlb.s10());
    }
    // The feature's own program runs after the replay; the feature data is computed only while the
    // agent is alive, and the program's failure flag is passed on.
    bool failed = Run();
    if (!m_core.Terminated()) fmc.ComputeFeatureData();
    return failed;
}

std::string FeaturePrograms::BestFitSuffix() {
    Measure& agent = m_core.Agent();
    const int16_t type = agent.ChosenFeatureType();
    // Only circle, sphere and cylinder take a best-fit suffix; every other type gets an empty
    // string, which leaves their command lines unchanged.
    if (type != featureType::kCircle && type != featureType::kSphere && type != featureType::kCylinder) return {};
    const int16_t mode = m_core.FmcOrRaise().BestfitMode();
    // A negative mode, or a host without SMP400, means no suffix.
    if (mode <= -1 || !agent.SMP400Available()) return {};
    // A mode beyond the list of codes raises the subscript error; otherwise, for example, mode 1
    // with two codes gives "," followed by the second code.
    if (mode >= static_cast<int16_t>(agent.BestFitCodes().size()))
        throw AgentError(vbError::kSubscriptOutOfRange, "Quillmet.Measure",
                         "subscript out of range: best-fit mode " + std::to_string(mode));
    return "," + agent.BestFitCodes()[static_cast<size_t>(mode)];
}

std::string FeaturePrograms::DeclarationCode(int base) {
    // The comparison ignores case, so "ext" and "EXT" both give the base code; "off", an axis, or
    // any other text gives base + 1.
    const std::string pct = AsciiCase::Upper(m_core.FmcOrRaise().ProbeCompType());
    if (pct == "EXT") return std::to_string(base);
    if (pct == "INT") return std::to_string(base + 2);
    return std::to_string(base + 1);
}

std::string FeaturePrograms::PlaneVector(const std::string& plane) const {
    // The normal of the named plane; any other name gives an empty string, which leaves an empty
    // field in the ST line built from it.
    if (plane == "XY") return "0,0,1";
    if (plane == "YZ") return "1,0,0";
    if (plane == "ZX") return "0,1,0";
    return {};
}

bool FeaturePrograms::SetupCompensation() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // Before any points are taken, the operator picks the compensation type when auto mode runs
    // without teach mode, or when compensation is switched on; otherwise compensation is set to
    // "off".
    if ((fmc.AutoMode() && !fmc.TeachMode()) || fmc.ProbeCompState()) {
        m_core.ShowPage(agent.WizardStep());
        m_core.WaitForOperator();
        // Returns false when the operator left, so RunProgram skips the setup posts.
        if (m_core.Stopped()) return false;
        fmc.SetProbeCompType(agent.ProbeCompType());
    } else {
        fmc.SetProbeCompType("off");
    }
    return true;
}

FeaturePrograms::Build FeaturePrograms::FirstBuild(const std::vector<std::string>& lines, bool reportErrors) {
    // A single line is posted on its own and several are posted as one unit; the stop check comes
    // before the status check, so leaving is never read as a failed build.
    if (lines.size() == 1)
        m_core.Send(lines.front(), reportErrors);
    else
        m_core.SendUnit(lines, reportErrors);
    if (m_core.Stopped()) return Build::kLeft;
    return m_core.Status() != 0 ? Build::kFailed : Build::kBuilt;
}

FeaturePrograms::Build FeaturePrograms::PlaneBuild(const std::string& build, bool reportErrors) {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // Without auto plane, the agent's plane line is posted together with the build, and the
    // calculation takes the same plane.
    if (!agent.AutoPlane()) {
        fmc.SetActivePlane(agent.ActivePlane());
        return FirstBuild({agent.ActivePlane(), build}, reportErrors);
    }
    // With auto plane, ",AP" is appended, for example "BC INTERNAL,AP", and the plane is derived
    // afterwards from the fitted direction.
    Build result = FirstBuild({build + ",AP"}, reportErrors);
    if (result != Build::kBuilt) return result;
    // The plane whose normal the fitted axis follows; a later axis wins, none leaves the plane.
    CoreData& mlb = m_core.MlbOrRaise();
    // For example, I = 0.6 and K = 0.7 end in XY; when no component exceeds 0.5, the calculation
    // keeps its earlier plane.
    if (mlb.Actual(reportData::kI) > 0.5) fmc.SetActivePlane("YZ");
    if (mlb.Actual(reportData::kJ) > 0.5) fmc.SetActivePlane("ZX");
    if (mlb.Actual(reportData::kK) > 0.5) fmc.SetActivePlane("XY");
    // The chosen plane is copied to the agent and posted, so the host's later lines use the same
    // plane as the calculation.
    agent.SetActivePlaneText(fmc.ActivePlane());
    m_core.Send(agent.ActivePlane());
    return m_core.Stopped() ? Build::kLeft : Build::kBuilt;
}

bool FeaturePrograms::SettleCompensation(const Compensation& rule, bool askHost) {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    if (askHost) {
        // Without this post, the answer read below is whatever the first build left in S0D; the
        // point program posts its own "CP" there.
        m_core.Send("CP");
        if (m_core.Stopped()) return false;
    }
    CoreData& mlb = m_core.MlbOrRaise();
    const std::string answer = mlb.S0D();
    const bool hostOff = AsciiCase::Upper(answer) == "OFF";
    // The operator decides when verification is on, or when auto mode without teach (or
    // compensation switched on) meets a host answer of "OFF" in any case.
    const bool operatorDecides =
        agent.VerifyProbeComp() || (((fmc.AutoMode() && !fmc.TeachMode()) || fmc.ProbeCompState()) && hostOff);
    if (operatorDecides) {
        if (agent.AutoFeatureMode() && rule.fullWizard) m_acquisition.ChangeToFullWizard();
        // The host's answer is shown as the proposal; the operator's choice is written back into
        // S0D, and the feature is rebuilt with compensation only if compensation is switched on.
        agent.SetProbeCompTypeText(AsciiCase::Upper(answer));
        m_core.ShowPage(agent.WizardStep());
        m_core.WaitForOperator();
        if (m_core.Stopped()) return false;
        m_core.MlbOrRaise().SetS0D(agent.ProbeCompType());
        fmc.SetProbeCompType(agent.ProbeCompType());
        if (fmc.ProbeCompState()) m_core.SendUnit(rule.compensated(fmc.ProbeCompType()));
    } else {
        // Here the host's answer is adopted without asking, and the rule's when setting decides
        // whether the uncompensated lines are posted again.
        fmc.SetProbeCompType(answer);
        if (rule.copiesToAgent) agent.SetProbeCompTypeText(answer);
        bool rebuild = false;
        switch (rule.when) {
            // For example, a host answer of "+Z" with compensation off rebuilds, while an answer
            // of "OFF" never does.
            case UncompensatedWhen::kHostCompensatesAndStateOff: rebuild = !hostOff && !fmc.ProbeCompState(); break;
            case UncompensatedWhen::kHostCompensates: rebuild = !hostOff; break;
            case UncompensatedWhen::kAlways: rebuild = true; break;
        }
        if (rebuild) m_core.SendUnit(rule.uncompensated(fmc.ProbeCompType()));
    }
    return !m_core.Stopped();
}

// ---------------------------------------------------------------- the skeleton

bool FeaturePrograms::RunProgram(const Program& program) {
    // With no points taken, only the setup path runs: the optional pre-setup step, the
    // compensation choice, then the declarations; it always reports success.
    if (PointsTaken() <= 0) {
        if (program.beforeSetup) program.beforeSetup();
        if (!SetupCompensation()) return kSuccess;
        program.setup();
        return kSuccess;
    }
    // A build the operator left returns success, a build with a nonzero host status returns
    // failure, and only a finished build goes on to compensation and results.
    const Build build = program.firstBuild();
    if (build != Build::kBuilt) return build == Build::kFailed;
    if (!SettleCompensation(program.compensation, program.asksHost)) return kSuccess;
    // Results are read only after compensation has settled, so they come from the last build
    // posted.
    program.results(m_core.MlbOrRaise(), m_core.FmcOrRaise());
    return kSuccess;
}

// Returns false once stopped, so the setups can chain posts with && and post nothing further after
// the operator leaves.
bool FeaturePrograms::Post(const std::string& line) {
    m_core.Send(line);
    return !m_core.Stopped();
}

bool FeaturePrograms::PostUnit(const std::vector<std::string>& lines) {
    m_core.SendUnit(lines);
    return !m_core.Stopped();
}

// The calculation's compensation type, which SetupCompensation has just set before any setup runs.
std::string FeaturePrograms::Pct() { return m_core.FmcOrRaise().ProbeCompType(); }

namespace {

using Lines = std::vector<std::string>;

// The surface normal a compensation axis stands for ("+Z" when it names none).
std::string SurfaceNormal(const std::string& pct) {
    static const std::vector<std::pair<std::string, std::string>> kNormals{
        {"+X", "1,0,0"}, {"-X", "-1,0,0"}, {"+Y", "0,1,0"}, {"-Y", "0,-1,0"}, {"-Z", "0,0,-1"}};
    // Matching ignores case; "+Z", "off" and any unlisted text fall through to "0,0,1", while
    // "-y", for example, gives "0,-1,0".
    const std::string axis = AsciiCase::Upper(pct);
    for (const auto& [name, normal] : kNormals)
        if (axis == name) return normal;
    return "0,0,1";
}

// The results the programs copy, by the first row of their three values.
void FirstPosition(CoreData& mlb, FeatureCalculation& fmc) {
    fmc.SetFirstPosition(mlb.Actual(reportData::kX), mlb.Actual(reportData::kY), mlb.Actual(reportData::kZ));
}
void SecondPosition(CoreData& mlb, FeatureCalculation& fmc) {
    fmc.SetSecondPosition(mlb.Actual(reportData::kX), mlb.Actual(reportData::kY), mlb.Actual(reportData::kZ));
}
void Direction(CoreData& mlb, FeatureCalculation& fmc) {
    fmc.SetDirectionVector(mlb.Actual(reportData::kI), mlb.Actual(reportData::kJ), mlb.Actual(reportData::kK));
}

}  // namespace

// ---------------------------------------------------------------- the programs

bool FeaturePrograms::Point(bool radial) {
    // The recall names the newest point: with three points taken it is "RB 3,INTERNAL"; the build
    // runs only after points exist.
    const std::string recall = "RB " + std::to_string(PointsTaken()) + ",INTERNAL";
    return RunProgram({
        .setup = [this] { Post("ST 0,0,0"); },
        .firstBuild =
            [this, recall, radial] {
                // The point is recalled and judged in one unit; a recall cannot fail.
                m_core.SendUnit({recall, radial ? "CP P" : "CP"}, false);
                if (m_core.Stopped()) return Build::kLeft;
                const std::string answer = m_core.MlbOrRaise().S0D();
                // An answer naming a side is no compensation direction for a radial point.
                if (radial && !answer.empty() && AsciiCase::Upper(answer.front()) == 'S')
                    m_core.MlbOrRaise().SetS0D("off");
                return Build::kBuilt;
            },
        .compensation = {.compensated =
                             [recall](const std::string& pct) {
                                 return Lines{"PO D", recall, "MV " + pct};
                             },
                         .uncompensated =
                             [recall](const std::string&) {
                                 return Lines{"PO D", recall};
                             },
                         .fullWizard = !radial,
                         .copiesToAgent = false},
        .asksHost = false,
        .results = FirstPosition,
    });
}

bool FeaturePrograms::Line() {
    Measure& agent = m_core.Agent();
    return RunProgram({
        .setup = [this] { Post("ST 0,0,0,3,1,1,1"); },
        .firstBuild =
            [this, &agent] {
                // The agent's plane line and the line build are posted as one unit without error
                // reports.
                return FirstBuild({agent.ActivePlane(), "B2 INTERNAL"}, false);
            },
        .compensation = {.compensated =
                             [](const std::string& pct) {
                                 // The compensated build joins the type with ", " (comma and
                                 // space).
                                 return Lines{"PO D", "B2 INTERNAL, " + pct};
                             },
                         .uncompensated =
                             [](const std::string&) {
                                 return Lines{"PO D", "B2 INTERNAL"};
                             },
                         .copiesToAgent = false},
        .results =
            [&agent](CoreData& mlb, FeatureCalculation& fmc) {
                SecondPosition(mlb, fmc);
                Direction(mlb, fmc);
                agent.SetLastFormError(mlb.s(reportData::kForm, reportColumn::kDeviation));
            },
    });
}

bool FeaturePrograms::Plane() {
    return RunProgram({
        .setup = [this] { Post("ST 0,0,0,2,0,0,1"); },
        .firstBuild = [this] { return FirstBuild({"BP INTERNAL"}, false); },
        .compensation = {.compensated =
                             [](const std::string& pct) {
                                 return Lines{"PO D", "BP INTERNAL, " + pct};
                             },
                         .uncompensated =
                             [](const std::string& pct) {
                                 // The uncompensated build passes the surface normal instead of
                                 // the type: with "-x" it becomes "BP INTERNAL,-1,0,0".
                                 return Lines{"PO D", "BP INTERNAL," + SurfaceNormal(pct)};
                             },
                         .copiesToAgent = false},
        .results =
            [](CoreData& mlb, FeatureCalculation& fmc) {
                FirstPosition(mlb, fmc);
                Direction(mlb, fmc);
            },
    });
}

bool FeaturePrograms::Circle() {
    Measure& agent = m_core.Agent();
    // fmc and agent are captured by reference; this is safe only because RunProgram calls every
    // lambda before Circle returns.
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    const std::string suffix = BestFitSuffix();
    return RunProgram({
        .beforeSetup = [&] { fmc.SetActivePlane(agent.ActivePlane()); },
        .setup =
            [&] {
                // The plane and the compensation line go as one unit, and the ST declaration
                // follows only if the operator has not left: for example EXT in XY with no suffix
                // gives "ST 0,0,0,4,0,0,1,10".
                PostUnit({fmc.ActivePlane(), "CM " + Pct() + suffix}) &&
                    Post("ST 0,0,0," + DeclarationCode(kCircleCodes) + "," + PlaneVector(fmc.ActivePlane()) + ",10");
            },
        .firstBuild = [&] { return Post("CM OFF" + suffix) ? PlaneBuild("BC INTERNAL", false) : Build::kLeft; },
        .compensation = {.compensated =
                             [suffix](const std::string& pct) {
                                 return Lines{"PO D", "CM " + pct + suffix, "BC INTERNAL"};
                             },
                         .uncompensated =
                             [suffix](const std::string&) {
                                 return Lines{"PO D", "CM OFF" + suffix, "BC INTERNAL"};
                             }},
        .results =
            [&agent](CoreData& mlb, FeatureCalculation& fmc) {
                FirstPosition(mlb, fmc);
                fmc.SetDiameter(mlb.Actual(reportData::kDiameter));
                Direction(mlb, fmc);
                agent.SetLastFormError(mlb.s(reportData::kForm, reportColumn::kDeviation));
            },
    });
}

bool FeaturePrograms::Ellipse() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    return RunProgram({
        .beforeSetup = [&] { fmc.SetActivePlane(agent.ActivePlane()); },
        .setup =
            [&] {
                PostUnit({fmc.ActivePlane(), "CM " + Pct()}) &&
                    Post("ST 0,0,0," + DeclarationCode(kEllipseCodes) + "," + PlaneVector(fmc.ActivePlane()) +
                         ",10,14,15");
            },
        .firstBuild = [&] { return Post("CM OFF") ? PlaneBuild("BD INTERNAL", true) : Build::kLeft; },
        .compensation = {.compensated =
                             [](const std::string& pct) {
                                 return Lines{"PO D", "CM " + pct, "BD INTERNAL"};
                             },
                         .uncompensated =
                             [&fmc](const std::string& pct) {
                                 // This rebuild keeps the chosen type when compensation is
                                 // switched on, because kHostCompensates rebuilds whenever the
                                 // host answer is not OFF, whatever the compensation state.
                                 return Lines{"PO D", fmc.ProbeCompState() ? "CM " + pct : "CM OFF", "BD INTERNAL"};
                             },
                         .when = UncompensatedWhen::kHostCompensates},
        .results =
            [](CoreData& mlb, FeatureCalculation& fmc) {
                FirstPosition(mlb, fmc);
                // The major diameter goes to Diameter, the kRadius value to Diameter2 and the
                // angle to the offset.
                fmc.SetDiameter(mlb.Actual(reportData::kMajorDiameter));
                fmc.SetDiameter2(mlb.Actual(reportData::kRadius));
                fmc.SetOffset(mlb.Actual(reportData::kAngle));
            },
    });
}

bool FeaturePrograms::Cylinder() {
    Measure& agent = m_core.Agent();
    const std::string suffix = BestFitSuffix();
    return RunProgram({
        .setup =
            [&] { Post("CM " + Pct() + suffix) && Post("ST 0,0,0," + DeclarationCode(kCylinderCodes) + ",0,0,1,10"); },
        .firstBuild =
            [&] {
                return FirstBuild({"CM OFF" + suffix, "BI INTERNAL,PLNE"}, false);
            },
        .compensation = {.compensated =
                             [suffix](const std::string& pct) {
                                 return Lines{"PO D", "CM " + pct + suffix, "BI INTERNAL,PLNE"};
                             },
                         .uncompensated =
                             [suffix](const std::string&) {
                                 return Lines{"PO D", "CM OFF" + suffix, "BI INTERNAL,PLNE"};
                             }},
        .results =
            [&agent](CoreData& mlb, FeatureCalculation& fmc) {
                SecondPosition(mlb, fmc);
                fmc.SetDiameter(mlb.Actual(reportData::kDiameter));
                Direction(mlb, fmc);
                agent.SetLastFormError(mlb.s(reportData::kForm, reportColumn::kDeviation));
            },
    });
}

bool FeaturePrograms::StepCylinder() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    return RunProgram({
        .setup =
            [&] {
                const std::string code = DeclarationCode(kCylinderCodes);
                // Both steps are declared with the same code, with 10 and then 5 as the last
                // field; each post runs only if the one before was not left.
                Post("CM " + Pct()) && Post("ST 0,0,0," + code + ",0,0,1,10") && Post("ST 0,0,0," + code + ",0,0,1,5");
            },
        .firstBuild =
            [&] {
                return FirstBuild({"CM OFF", "SC INTERNAL"}, false);
            },
        .compensation =
            {.compensated =
                 [](const std::string& pct) {
                     return Lines{"PO D", "PO D", "CM " + pct, "SC INTERNAL"};
                 },
             .uncompensated =
                 [&fmc](const std::string& pct) {
                     // With kAlways, the settle step always posts these lines when the operator is
                     // not asked; here the CM line comes first, before the two "PO D" lines,
                     // unlike the compensated order.
                     return Lines{fmc.ProbeCompState() ? "CM " + pct : "CM OFF", "PO D", "PO D", "SC INTERNAL"};
                 },
             .when = UncompensatedWhen::kAlways,
             .fullWizard = false},
        .results =
            [this](CoreData& mlb, FeatureCalculation& fmc) {
                FirstPosition(mlb, fmc);
                fmc.SetDiameter(mlb.Actual(reportData::kDiameter));
                Direction(mlb, fmc);
                // The host keeps both steps; "XC" switches its result registers to the other one and back.
                if (!Post("XC")) return;
                fmc.SetThirdPosition(mlb.Actual(reportData::kX), mlb.Actual(reportData::kY),
                                     mlb.Actual(reportData::kZ));
                fmc.SetDiameter2(mlb.Actual(reportData::kDiameter));
                Post("XC");
            },
    });
}

bool FeaturePrograms::Sphere() {
    Measure& agent = m_core.Agent();
    const std::string suffix = BestFitSuffix();
    return RunProgram({
        .setup = [&] { Post("ST 0,0,0," + DeclarationCode(kSphereCodes) + ",0,0,0,10"); },
        .firstBuild =
            [&] {
                return FirstBuild({"CM OFF" + suffix, "BS INTERNAL"}, false);
            },
        .compensation = {.compensated =
                             [suffix](const std::string& pct) {
                                 return Lines{"PO D", "CM " + pct + suffix, "BS INTERNAL"};
                             },
                         .uncompensated =
                             [suffix](const std::string&) {
                                 return Lines{"PO D", "CM OFF" + suffix, "BS INTERNAL"};
                             }},
        .results =
            [&agent](CoreData& mlb, FeatureCalculation& fmc) {
                FirstPosition(mlb, fmc);
                fmc.SetDiameter(mlb.Actual(reportData::kDiameter));
                agent.SetLastFormError(mlb.s(reportData::kForm, reportColumn::kDeviation));
            },
    });
}

bool FeaturePrograms::Cone() {
    Measure& agent = m_core.Agent();
    return RunProgram({
        .setup =
            [&] {
                // CM and the declaration go as one unit, so there is no stop check between them.
                PostUnit({"CM " + Pct(), "ST 0,0,0," + DeclarationCode(kConeCodes) + ",0,0,1,10"});
            },
        .firstBuild =
            [&] {
                return FirstBuild({"CM OFF", "BK INTERNAL"}, false);
            },
        .compensation = {.compensated =
                             [](const std::string& pct) {
                                 return Lines{"PO D", "CM " + pct, "BK INTERNAL"};
                             },
                         .uncompensated =
                             [](const std::string&) {
                                 return Lines{"PO D", "CM OFF", "BK INTERNAL"};
                             }},
        .results =
            [&agent](CoreData& mlb, FeatureCalculation& fmc) {
                SecondPosition(mlb, fmc);
                // The cone's angle is stored as the offset, in the same way as the ellipse's
                // angle.
                fmc.SetOffset(mlb.Actual(reportData::kAngle));
                Direction(mlb, fmc);
                agent.SetLastFormError(mlb.s(reportData::kForm, reportColumn::kDeviation));
            },
    });
}

bool FeaturePrograms::Width() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // Auto plane is read once, so the first build and the compensated rebuild use the same choice
    // even if the agent's setting changes.
    const bool autoPlane = agent.AutoPlane();
    return RunProgram({
        .setup =
            [&] {
                PostUnit({"CM " + Pct(), "ST 0,0,0," + DeclarationCode(kWidthCodes) + ",1,0,0,10"});
            },
        .firstBuild =
            [&] {
                if (!Post("CM OFF")) return Build::kLeft;
                if (autoPlane) {
                    // In auto plane mode the calculation's plane is cleared, and the host chooses
                    // the plane through ",AP".
                    fmc.SetActivePlane("");
                    return FirstBuild({"BW INTERNAL,AP"}, true);
                }
                fmc.SetActivePlane(agent.ActivePlane());
                return Post(agent.ActivePlane()) ? FirstBuild({"BW INTERNAL"}, true) : Build::kLeft;
            },
        .compensation = {.compensated =
                             [autoPlane](const std::string& pct) {
                                 return Lines{"PO D", "CM " + pct, autoPlane ? "BW INTERNAL,AP" : "BW INTERNAL"};
                             },
                         .uncompensated =
                             [](const std::string&) {
                                 // The uncompensated rebuild never carries ",AP", even in auto
                                 // plane mode.
                                 return Lines{"PO D", "CM OFF", "BW INTERNAL"};
                             }},
        .results =
            [](CoreData& mlb, FeatureCalculation& fmc) {
                SecondPosition(mlb, fmc);
                Direction(mlb, fmc);
                fmc.SetDiameter(mlb.Actual(reportData::kDiameter));
            },
    });
}

bool FeaturePrograms::OffsetPlane() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // The probe's approach vector proposes the compensation axis: its dominant component.
    m_core.Send("QV");
    if (m_core.Stopped()) return kSuccess;
    CoreData& mlb = m_core.MlbOrRaise();
    const double vx = mlb.S7(), vy = mlb.s8(), vz = mlb.s10();
    const bool noVector = vx == 0 && vy == 0 && vz == 0;
    if (noVector) {
        agent.SetProbeCompTypeText("+z");
    } else {
        // A tie between x and y goes to y, and z wins only when strictly larger: for example vx =
        // -0.8, vy = 0.1, vz = 0.5 gives "-x".
        char axis = std::abs(vx) > std::abs(vy) ? 'x' : 'y';
        double value = axis == 'x' ? vx : vy;
        if (std::abs(vz) > std::abs(value)) {
            axis = 'z';
            value = vz;
        }
        agent.SetProbeCompTypeText(std::string(value < 0 ? "-" : "+") + axis);
    }
    // A zero vector always asks the operator, since "+z" is only a default; otherwise the operator
    // is asked only when verification is on.
    if (agent.VerifyProbeComp() || noVector) {
        m_core.ShowPage(agent.WizardStep());
        m_core.WaitForOperator();
        if (m_core.Stopped()) return kSuccess;
    }
    fmc.SetProbeCompType(agent.ProbeCompType());
    if (PointsTaken() <= 0) {
        m_core.Send("ST 0,0,0,2,0,0,1");
        return kSuccess;
    }
    const std::string pct = fmc.ProbeCompType();
    // With compensation off the second field is "off", but the last field still carries the type,
    // for example "OP INTERNAL,off,0,<Offset>,<Offset2>,+z", with both offsets written by
    // FormatInvariant.
    const std::string line = "OP INTERNAL," + (fmc.ProbeCompState() ? pct : std::string("off")) + ",0," +
                             FormatInvariant(fmc.Offset()) + "," + FormatInvariant(fmc.Offset2()) + "," + pct;
    Build build = FirstBuild({line}, true);
    if (build != Build::kBuilt) return build == Build::kFailed;
    // Only the direction is copied back, and the calculation's offsets stay as they were; a build
    // the operator left returns success, and a failed build returns failure.
    fmc.SetDirectionVector(mlb.Actual(reportData::kI), mlb.Actual(reportData::kJ), mlb.Actual(reportData::kK));
    return kSuccess;
}

}  // namespace quillmet
