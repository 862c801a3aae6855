// FeaturePrograms: the command programs of every feature type and the replay of taken points.
#include "engine/FeaturePrograms.h"

#include <cctype>
#include <cmath>

#include "agent/Measure.h"
#include "engine/EngineCore.h"
#include "engine/PointAcquisition.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet {
namespace {

constexpr bool kFailure = true;
constexpr bool kSuccess = false;

// Bases of the declaration codes; external is the base, "otherwise" one above, internal two above.
constexpr int kCircleCodes = 4;
constexpr int kSphereCodes = 7;
constexpr int kCylinderCodes = 10;
constexpr int kConeCodes = 13;
constexpr int kEllipseCodes = 16;
constexpr int kWidthCodes = 20;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

FeaturePrograms::FeaturePrograms(EngineCore& core, PointAcquisition& acquisition)
    : m_core(core), m_acquisition(acquisition) {}

int32_t FeaturePrograms::PointsTaken() { return m_core.Agent().PointsTaken(); }

bool FeaturePrograms::Run() {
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
    FeatureCalculation& fmc = m_core.Fmc();
    if (agent.AutoPlaneAllowed())
        agent.SetActivePlane(0);
    else
        agent.SetActivePlane(static_cast<int16_t>(m_core.Mlb().s1() - 1));
    const int16_t type = agent.ChosenFeatureType();
    fmc.NewFeature(type);
    if (type == featureType::kPoint || type == featureType::kRadialPoint) fmc.SetQualifyPoint(agent.QualifyActive());
    for (int32_t i = 1; i <= agent.PointsTaken(); ++i) {
        m_core.Send("RB " + std::to_string(-i) + ",INTERNAL");
        if (m_core.Terminated()) return kSuccess;
        CoreData& mlb = m_core.Mlb();
        fmc.AddPoint(mlb.S7(), mlb.s8(), mlb.s10());
    }
    bool failed = Run();
    if (!m_core.Terminated()) fmc.ComputeFeatureData();
    return failed;
}

std::string FeaturePrograms::BestFitSuffix() {
    Measure& agent = m_core.Agent();
    const int16_t type = agent.ChosenFeatureType();
    if (type != featureType::kCircle && type != featureType::kSphere && type != featureType::kCylinder) return {};
    const int16_t mode = m_core.Fmc().BestfitMode();
    if (mode <= -1 || !agent.SMP400Available()) return {};
    if (mode >= static_cast<int16_t>(agent.BestFitCodes().size()))
        throw AgentError(vbError::kSubscriptOutOfRange, "Quillmet.Measure",
                         "subscript out of range: best-fit mode " + std::to_string(mode));
    return "," + agent.BestFitCodes()[static_cast<size_t>(mode)];
}

std::string FeaturePrograms::DeclarationCode(int base) {
    const std::string pct = Upper(m_core.Fmc().ProbeCompType());
    if (pct == "EXT") return std::to_string(base);
    if (pct == "INT") return std::to_string(base + 2);
    return std::to_string(base + 1);
}

std::string FeaturePrograms::PlaneVector(const std::string& plane) const {
    if (plane == "XY") return "0,0,1";
    if (plane == "YZ") return "1,0,0";
    if (plane == "ZX") return "0,1,0";
    return {};
}

bool FeaturePrograms::SetupCompensation() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if ((fmc.AutoMode() && !fmc.TeachMode()) || fmc.ProbeCompState()) {
        m_core.ShowPage(agent.WizardStep());
        m_core.WaitForOperator();
        if (m_core.Stopped()) return false;
        fmc.SetProbeCompType(agent.ProbeCompType());
    } else {
        fmc.SetProbeCompType("off");
    }
    return true;
}

FeaturePrograms::Build FeaturePrograms::FirstBuild(const std::vector<std::string>& lines, bool reportErrors) {
    if (lines.size() == 1)
        m_core.Send(lines.front(), reportErrors);
    else
        m_core.SendUnit(lines, reportErrors);
    if (m_core.Stopped()) return Build::kLeft;
    return m_core.Status() != 0 ? Build::kFailed : Build::kBuilt;
}

FeaturePrograms::Build FeaturePrograms::PlaneBuild(const std::string& build, bool reportErrors) {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if (!agent.AutoPlane()) {
        fmc.SetActivePlane(agent.ActivePlane());
        return FirstBuild({agent.ActivePlane(), build}, reportErrors);
    }
    Build result = FirstBuild({build + ",AP"}, reportErrors);
    if (result != Build::kBuilt) return result;
    // The plane whose normal the fitted axis follows; a later axis wins, none leaves the plane.
    CoreData& mlb = m_core.Mlb();
    if (mlb.s(14, 0) > 0.5) fmc.SetActivePlane("YZ");
    if (mlb.s(15, 0) > 0.5) fmc.SetActivePlane("ZX");
    if (mlb.s(16, 0) > 0.5) fmc.SetActivePlane("XY");
    agent.SetActivePlaneText(fmc.ActivePlane());
    m_core.Send(agent.ActivePlane());
    return m_core.Stopped() ? Build::kLeft : Build::kBuilt;
}

bool FeaturePrograms::SettleCompensation(const Compensation& rule, bool askHost) {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if (askHost) {
        m_core.Send("CP");
        if (m_core.Stopped()) return false;
    }
    CoreData& mlb = m_core.Mlb();
    const std::string answer = mlb.S0D();
    const bool hostOff = Upper(answer) == "OFF";
    const bool operatorDecides =
        agent.VerifyProbeComp() || (((fmc.AutoMode() && !fmc.TeachMode()) || fmc.ProbeCompState()) && hostOff);
    if (operatorDecides) {
        if (agent.AutoFeatureMode() && rule.fullWizard) m_acquisition.ChangeToFullWizard();
        agent.SetProbeCompTypeText(Upper(answer));
        m_core.ShowPage(agent.WizardStep());
        m_core.WaitForOperator();
        if (m_core.Stopped()) return false;
        m_core.Mlb().SetS0D(agent.ProbeCompType());
        fmc.SetProbeCompType(agent.ProbeCompType());
        if (fmc.ProbeCompState()) m_core.SendUnit(rule.compensated(fmc.ProbeCompType()));
    } else {
        fmc.SetProbeCompType(answer);
        if (rule.copiesToAgent) agent.SetProbeCompTypeText(answer);
        bool rebuild = false;
        switch (rule.when) {
            case UncompensatedWhen::kHostCompensatesAndStateOff: rebuild = !hostOff && !fmc.ProbeCompState(); break;
            case UncompensatedWhen::kHostCompensates: rebuild = !hostOff; break;
            case UncompensatedWhen::kAlways: rebuild = true; break;
        }
        if (rebuild) m_core.SendUnit(rule.uncompensated(fmc.ProbeCompType()));
    }
    return !m_core.Stopped();
}

// ---------------------------------------------------------------- the programs

bool FeaturePrograms::Point(bool radial) {
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.Send("ST 0,0,0");
        return kSuccess;
    }
    const std::string recall = "RB " + std::to_string(PointsTaken()) + ",INTERNAL";
    // The point is recalled and judged in one unit; a recall cannot fail.
    m_core.SendUnit({recall, radial ? "CP P" : "CP"}, false);
    if (m_core.Stopped()) return kSuccess;
    if (radial) {
        // An answer naming a side is no compensation direction for a radial point.
        const std::string answer = m_core.Mlb().S0D();
        if (!answer.empty() && std::toupper(static_cast<unsigned char>(answer.front())) == 'S') m_core.Mlb().SetS0D("off");
    }
    Compensation rule{
        .compensated = [recall](const std::string& pct) { return std::vector<std::string>{"PO D", recall, "MV " + pct}; },
        .uncompensated = [recall](const std::string&) { return std::vector<std::string>{"PO D", recall}; },
        .fullWizard = !radial,
        .copiesToAgent = false,
    };
    if (!SettleCompensation(rule, false)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetFirstPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    return kSuccess;
}

bool FeaturePrograms::Line() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.Send("ST 0,0,0,3,1,1,1");
        return kSuccess;
    }
    Build build = FirstBuild({agent.ActivePlane(), "B2 INTERNAL"}, false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [](const std::string& pct) { return std::vector<std::string>{"PO D", "B2 INTERNAL, " + pct}; },
        .uncompensated = [](const std::string&) { return std::vector<std::string>{"PO D", "B2 INTERNAL"}; },
        .copiesToAgent = false,
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetSecondPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    agent.SetLastFormError(mlb.s(13, 4));
    return kSuccess;
}

bool FeaturePrograms::Plane() {
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.Send("ST 0,0,0,2,0,0,1");
        return kSuccess;
    }
    Build build = FirstBuild({"BP INTERNAL"}, false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [](const std::string& pct) { return std::vector<std::string>{"PO D", "BP INTERNAL, " + pct}; },
        .uncompensated =
            [](const std::string& pct) {
                // The surface normal the host's compensation axis stands for.
                const std::string axis = Upper(pct);
                std::string vector = "0,0,1";
                if (axis == "+X") vector = "1,0,0";
                else if (axis == "-X") vector = "-1,0,0";
                else if (axis == "+Y") vector = "0,1,0";
                else if (axis == "-Y") vector = "0,-1,0";
                else if (axis == "-Z") vector = "0,0,-1";
                return std::vector<std::string>{"PO D", "BP INTERNAL," + vector};
            },
        .copiesToAgent = false,
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetFirstPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    return kSuccess;
}

bool FeaturePrograms::Circle() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    const std::string suffix = BestFitSuffix();
    if (PointsTaken() <= 0) {
        fmc.SetActivePlane(agent.ActivePlane());
        if (!SetupCompensation()) return kSuccess;
        m_core.SendUnit({fmc.ActivePlane(), "CM " + fmc.ProbeCompType() + suffix});
        if (m_core.Stopped()) return kSuccess;
        m_core.Send("ST 0,0,0," + DeclarationCode(kCircleCodes) + "," + PlaneVector(fmc.ActivePlane()) + ",10");
        return kSuccess;
    }
    m_core.Send("CM OFF" + suffix, true);
    if (m_core.Stopped()) return kSuccess;
    Build build = PlaneBuild("BC INTERNAL", false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [suffix](const std::string& pct) {
            return std::vector<std::string>{"PO D", "CM " + pct + suffix, "BC INTERNAL"};
        },
        .uncompensated = [suffix](const std::string&) {
            return std::vector<std::string>{"PO D", "CM OFF" + suffix, "BC INTERNAL"};
        },
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetFirstPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDiameter(mlb.s(5, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    agent.SetLastFormError(mlb.s(13, 4));
    return kSuccess;
}

bool FeaturePrograms::Ellipse() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        fmc.SetActivePlane(agent.ActivePlane());
        if (!SetupCompensation()) return kSuccess;
        m_core.SendUnit({fmc.ActivePlane(), "CM " + fmc.ProbeCompType()});
        if (m_core.Stopped()) return kSuccess;
        m_core.Send("ST 0,0,0," + DeclarationCode(kEllipseCodes) + "," + PlaneVector(fmc.ActivePlane()) + ",10,14,15");
        return kSuccess;
    }
    m_core.Send("CM OFF", true);
    if (m_core.Stopped()) return kSuccess;
    Build build = PlaneBuild("BD INTERNAL", true);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [](const std::string& pct) { return std::vector<std::string>{"PO D", "CM " + pct, "BD INTERNAL"}; },
        .uncompensated =
            [&fmc](const std::string& pct) {
                return std::vector<std::string>{"PO D", fmc.ProbeCompState() ? "CM " + pct : "CM OFF", "BD INTERNAL"};
            },
        .when = UncompensatedWhen::kHostCompensates,
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetFirstPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDiameter(mlb.s(17, 0));
    fmc.SetDiameter2(mlb.s(6, 0));
    fmc.SetOffset(mlb.s(7, 0));
    return kSuccess;
}

bool FeaturePrograms::Cylinder() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    const std::string suffix = BestFitSuffix();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.Send("CM " + fmc.ProbeCompType() + suffix);
        if (m_core.Stopped()) return kSuccess;
        m_core.Send("ST 0,0,0," + DeclarationCode(kCylinderCodes) + ",0,0,1,10");
        return kSuccess;
    }
    Build build = FirstBuild({"CM OFF" + suffix, "BI INTERNAL,PLNE"}, false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [suffix](const std::string& pct) {
            return std::vector<std::string>{"PO D", "CM " + pct + suffix, "BI INTERNAL,PLNE"};
        },
        .uncompensated = [suffix](const std::string&) {
            return std::vector<std::string>{"PO D", "CM OFF" + suffix, "BI INTERNAL,PLNE"};
        },
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetSecondPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDiameter(mlb.s(5, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    agent.SetLastFormError(mlb.s(13, 4));
    return kSuccess;
}

bool FeaturePrograms::StepCylinder() {
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        const std::string code = DeclarationCode(kCylinderCodes);
        m_core.Send("CM " + fmc.ProbeCompType());
        if (m_core.Stopped()) return kSuccess;
        m_core.Send("ST 0,0,0," + code + ",0,0,1,10");
        if (m_core.Stopped()) return kSuccess;
        m_core.Send("ST 0,0,0," + code + ",0,0,1,5");
        return kSuccess;
    }
    Build build = FirstBuild({"CM OFF", "SC INTERNAL"}, false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [](const std::string& pct) {
            return std::vector<std::string>{"PO D", "PO D", "CM " + pct, "SC INTERNAL"};
        },
        .uncompensated =
            [&fmc](const std::string& pct) {
                return std::vector<std::string>{fmc.ProbeCompState() ? "CM " + pct : "CM OFF", "PO D", "PO D", "SC INTERNAL"};
            },
        .when = UncompensatedWhen::kAlways,
        .fullWizard = false,
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetFirstPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDiameter(mlb.s(5, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    // The host keeps both steps; "XC" switches its result registers to the other one and back.
    m_core.Send("XC");
    if (m_core.Stopped()) return kSuccess;
    fmc.SetThirdPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDiameter2(mlb.s(5, 0));
    m_core.Send("XC");
    return kSuccess;
}

bool FeaturePrograms::Sphere() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    const std::string suffix = BestFitSuffix();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.Send("ST 0,0,0," + DeclarationCode(kSphereCodes) + ",0,0,0,10");
        return kSuccess;
    }
    Build build = FirstBuild({"CM OFF" + suffix, "BS INTERNAL"}, false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [suffix](const std::string& pct) {
            return std::vector<std::string>{"PO D", "CM " + pct + suffix, "BS INTERNAL"};
        },
        .uncompensated = [suffix](const std::string&) {
            return std::vector<std::string>{"PO D", "CM OFF" + suffix, "BS INTERNAL"};
        },
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetFirstPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDiameter(mlb.s(5, 0));
    agent.SetLastFormError(mlb.s(13, 4));
    return kSuccess;
}

bool FeaturePrograms::Cone() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.SendUnit({"CM " + fmc.ProbeCompType(), "ST 0,0,0," + DeclarationCode(kConeCodes) + ",0,0,1,10"});
        return kSuccess;
    }
    Build build = FirstBuild({"CM OFF", "BK INTERNAL"}, false);
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [](const std::string& pct) { return std::vector<std::string>{"PO D", "CM " + pct, "BK INTERNAL"}; },
        .uncompensated = [](const std::string&) { return std::vector<std::string>{"PO D", "CM OFF", "BK INTERNAL"}; },
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetSecondPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetOffset(mlb.s(7, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    agent.SetLastFormError(mlb.s(13, 4));
    return kSuccess;
}

bool FeaturePrograms::Width() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    if (PointsTaken() <= 0) {
        if (!SetupCompensation()) return kSuccess;
        m_core.SendUnit({"CM " + fmc.ProbeCompType(), "ST 0,0,0," + DeclarationCode(kWidthCodes) + ",1,0,0,10"});
        return kSuccess;
    }
    m_core.Send("CM OFF");
    if (m_core.Stopped()) return kSuccess;
    const bool autoPlane = agent.AutoPlane();
    Build build;
    if (autoPlane) {
        fmc.SetActivePlane("");
        build = FirstBuild({"BW INTERNAL,AP"}, true);
    } else {
        fmc.SetActivePlane(agent.ActivePlane());
        m_core.Send(agent.ActivePlane());
        if (m_core.Stopped()) return kSuccess;
        build = FirstBuild({"BW INTERNAL"}, true);
    }
    if (build != Build::kBuilt) return build == Build::kFailed;
    Compensation rule{
        .compensated = [autoPlane](const std::string& pct) {
            return std::vector<std::string>{"PO D", "CM " + pct, autoPlane ? "BW INTERNAL,AP" : "BW INTERNAL"};
        },
        .uncompensated = [](const std::string&) { return std::vector<std::string>{"PO D", "CM OFF", "BW INTERNAL"}; },
    };
    if (!SettleCompensation(rule)) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    fmc.SetSecondPosition(mlb.s(2, 0), mlb.s(3, 0), mlb.s(4, 0));
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    fmc.SetDiameter(mlb.s(5, 0));
    return kSuccess;
}

bool FeaturePrograms::OffsetPlane() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.Fmc();
    // The probe's approach vector proposes the compensation axis: its dominant component.
    m_core.Send("QV");
    if (m_core.Stopped()) return kSuccess;
    CoreData& mlb = m_core.Mlb();
    const double vx = mlb.S7(), vy = mlb.s8(), vz = mlb.s10();
    const bool noVector = vx == 0 && vy == 0 && vz == 0;
    if (noVector) {
        agent.SetProbeCompTypeText("+z");
    } else {
        char axis = std::abs(vx) > std::abs(vy) ? 'x' : 'y';
        double value = axis == 'x' ? vx : vy;
        if (std::abs(vz) > std::abs(value)) {
            axis = 'z';
            value = vz;
        }
        agent.SetProbeCompTypeText(std::string(value < 0 ? "-" : "+") + axis);
    }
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
    const std::string line = "OP INTERNAL," + (fmc.ProbeCompState() ? pct : std::string("off")) + ",0," +
                             FormatInvariant(fmc.Offset()) + "," + FormatInvariant(fmc.Offset2()) + "," + pct;
    Build build = FirstBuild({line}, true);
    if (build != Build::kBuilt) return build == Build::kFailed;
    fmc.SetDirectionVector(mlb.s(14, 0), mlb.s(15, 0), mlb.s(16, 0));
    return kSuccess;
}

}  // namespace quillmet
