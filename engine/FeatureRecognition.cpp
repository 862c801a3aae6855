// FeatureRecognition: the host's fits that tell a feature's type from its points.
#include "engine/FeatureRecognition.h"

#include <cmath>

#include "agent/Measure.h"
#include "engine/EngineCore.h"
#include "engine/FeaturePrograms.h"
#include "engine/ScanSettings.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet {
namespace {

constexpr double kMillimetreTolerance = 1.0;
constexpr double kInchTolerance = 0.03937;
// The first probe vector within 45 degrees of a plane's normal: the points were touched on the face.
constexpr double kFaceCosine = 0.7071;
// A sphere this many tolerances in radius is flat over the points.
constexpr double kFlatSphereRadius = 500;
// A cone narrower than this (degrees) is a cylinder when the cylinder fits too.
constexpr double kSmallestConeAngle = 0.5;

std::string Number(double value) { return FormatInvariant(value); }

}  // namespace

FeatureRecognition::FeatureRecognition(EngineCore& core, FeaturePrograms& programs, ScanSettings& scan)
    : m_core(core), m_programs(programs), m_scan(scan) {}

bool FeatureRecognition::Left() { return m_core.Agent().OperatorLeft(); }

double FeatureRecognition::Tolerance() { return m_core.MlbOrRaise().Inches() ? kInchTolerance : kMillimetreTolerance; }

bool FeatureRecognition::Fit(const std::string& line) {
    m_core.Send(line, false);
    return !Left() && m_core.Status() == 0;
}

bool FeatureRecognition::FitUnit(const std::string& line) {
    m_core.SendUnit({line}, false);
    return !Left() && m_core.Status() == 0;
}

void FeatureRecognition::Drop() { m_core.Send("PO D", false); }

double FeatureRecognition::FormError() { return m_core.MlbOrRaise().s(reportData::kForm, reportColumn::kDeviation); }

void FeatureRecognition::RecogniseFeature() {
    Measure& agent = m_core.Agent();
    m_core.SetPointer(pointer::kHourglass);
    m_core.SendUnit({"CB INTERNAL"});
    if (Left()) return;
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    const int32_t points = agent.PointsTaken();
    for (int32_t p = 1; p <= points; ++p) {
        double x = 0, y = 0, z = 0;
        if (!fmc.GetPoint(p, x, y, z)) continue;
        const auto& vector = agent.PointVectors().at(static_cast<size_t>(p - 1));
        m_core.SendUnit({"BM INTERNAL," + Number(x) + "," + Number(y) + "," + Number(z) + "," + Number(vector[0]) +
                         "," + Number(vector[1]) + "," + Number(vector[2])});
        if (Left()) return;
    }
    ListLegalFeatures(points);
    if (Left()) return;
    std::string name = Classify(points);
    if (Left()) return;
    if (name.empty()) name = "POINT";

    agent.ResolveFeatureType(name);
    agent.SetResolvedTypeName(name);
    agent.SetPointsTaken(points);  // the resolution starts the count again
    m_programs.ReplayPoints();
    if (Left()) return;
    m_scan.PreparePlotObject();
    agent.SetSkipToReport(true);
    m_core.SetPointer(pointer::kDefault);
}

void FeatureRecognition::ListLegalFeatures(int32_t points) {
    auto& legal = m_core.Agent().LegalFeatures();
    legal.fill(0);
    legal[0] = featureType::kPoint;
    size_t next = 1;
    const auto tryFit = [&](const char* line, int16_t type) {
        if (!Fit(line)) return;
        Drop();
        legal[next++] = type;
    };
    tryFit("B2 INTERNAL", featureType::kLine);
    if (points > 2) {
        tryFit("BP INTERNAL", featureType::kPlane);
        tryFit("BC INTERNAL,AP", featureType::kCircle);
        tryFit("BW INTERNAL,AP", featureType::kWidth);
    }
    if (points > 3) tryFit("BS INTERNAL", featureType::kSphere);
    if (points > 4) {
        tryFit("BD INTERNAL,AP", featureType::kEllipse);
        tryFit("BI INTERNAL", featureType::kCylinder);
    }
    if (points > 5) tryFit("BK INTERNAL", featureType::kCone);
}

std::string FeatureRecognition::Classify(int32_t points) {
    if (points <= 1) return "POINT";
    if (points == 2) {
        if (!Fit("B2 INTERNAL")) return "POINT";
        Drop();
        return "LINE";
    }
    if (FitUnit("B3 INTERNAL")) {
        if (FormError() <= Tolerance()) {
            // Collinear: the three-dimensional line stays with the host; the line in the plane decides.
            if (!Fit("B2 INTERNAL")) return {};
            Drop();
            return "LINE";
        }
        Drop();
    }
    if (Left()) return {};

    if (!FitUnit("BP INTERNAL")) return Left() ? std::string() : ClassifySolid(points);
    CoreData& mlb = m_core.MlbOrRaise();
    const double i = mlb.Actual(reportData::kI), j = mlb.Actual(reportData::kJ), k = mlb.Actual(reportData::kK);
    const double form = FormError();
    Drop();
    bool planar = points < 4 || form <= Tolerance();
    if (!planar) {
        // Points off a plane may still lie on a sphere so large that they are flat for the purpose.
        if (Fit("BS INTERNAL")) {
            planar = mlb.Actual(reportData::kRadius) > kFlatSphereRadius * Tolerance();
            Drop();
        } else {
            planar = !Left();
        }
    }
    if (Left()) return {};
    return planar ? ClassifyPlanar(points, i, j, k) : ClassifySolid(points);
}

std::string FeatureRecognition::ClassifyPlanar(int32_t points, double normalI, double normalJ, double normalK) {
    const auto& first = m_core.Agent().FirstPointVector();
    if (std::abs(first[0] * normalI + first[1] * normalJ + first[2] * normalK) > kFaceCosine) return "PLANE";
    // Touched from the side: the points go round a bore or a boss.
    RoundFits fits;
    if (Fit("BC INTERNAL,AP")) {
        fits.circleForm = FormError();
        Drop();
    }
    if (Left()) return {};
    if (points <= 4) return fits.circleForm ? "CIRCLE" : "";
    if (Fit("BD INTERNAL,AP")) {
        CoreData& mlb = m_core.MlbOrRaise();
        fits.ellipseForm = FormError();
        fits.axisDifference = mlb.Actual(reportData::kMajorDiameter) - mlb.Actual(reportData::kDiameter);
        Drop();
    }
    if (Left()) return {};
    return CircleOrEllipse(points, fits, Tolerance());
}

std::string FeatureRecognition::CircleOrEllipse(int32_t points, const RoundFits& fits, double tolerance) {
    if (!fits.circleForm) return fits.ellipseForm ? "ELLIPSE" : "";
    if (!fits.ellipseForm) return "CIRCLE";
    const double circle = *fits.circleForm;
    // Five points: the ellipse passes through them all, whatever their shape.
    if (points <= 5) return circle > tolerance ? "ELLIPSE" : "CIRCLE";
    const bool closer = *fits.ellipseForm <= circle / 2;
    // A circle fitted to an ellipse deviates by about half the axes' difference: the ellipse
    // explains the deviation only when its axes differ by more than it.
    const bool explains = std::abs(fits.axisDifference) > circle;
    return closer && explains ? "ELLIPSE" : "CIRCLE";
}

std::string FeatureRecognition::ClassifySolid(int32_t points) {
    if (points == 3) return {};
    if (points == 4) {
        if (!Fit("BS INTERNAL")) return {};
        Drop();
        return "SPHERE";
    }
    std::vector<Candidate> candidates;
    bool cylinderFitted = false;
    const auto tryFit = [&](const char* line, int16_t type, const char* name) {
        if (Left() || !Fit(line)) return;
        Candidate candidate{type, FormError(), 0, name, 0};
        if (type == featureType::kCone) candidate.angle = m_core.MlbOrRaise().Actual(reportData::kAngle);
        m_core.Send("EN", false);
        candidate.en = m_core.MlbOrRaise().S7();
        Drop();
        if (type == featureType::kCylinder) cylinderFitted = true;
        if (type == featureType::kCone && candidate.angle < kSmallestConeAngle && cylinderFitted) return;
        candidates.push_back(candidate);
    };
    tryFit("BS INTERNAL", featureType::kSphere, "SPHERE");
    tryFit("BI INTERNAL", featureType::kCylinder, "CYLINDER");
    if (points >= 6) tryFit("BK INTERNAL", featureType::kCone, "CONE");
    if (Left()) return {};
    return ChooseCandidate(candidates, points);
}

std::string FeatureRecognition::ChooseCandidate(const std::vector<Candidate>& candidates, int32_t points) {
    bool sphereFitted = false;
    for (const Candidate& candidate : candidates)
        if (candidate.type == featureType::kSphere) sphereFitted = true;
    // With a sphere among them the host's EN values compare the fits; without, the form errors.
    const auto value = [sphereFitted](const Candidate& candidate) {
        return sphereFitted ? candidate.en : candidate.formError;
    };
    const Candidate* winner = nullptr;
    const Candidate* cone = nullptr;
    for (const Candidate& candidate : candidates) {
        if (candidate.type == featureType::kCone) cone = &candidate;
        if (!winner || value(candidate) < value(*winner)) winner = &candidate;
    }
    if (!winner) return {};
    // Six points. A cone has six parameters, so its fit passes through six points whatever surface
    // they lie on, and a cylinder's five come close to doing so too: on six points touched in the
    // simulator's countersink at three heights the cylinder's EN comes out anywhere from a little
    // above the cone's to a hundredth of it, so a cylinder that wins is no evidence against the cone.
    // A sphere has four parameters and keeps two degrees of freedom. So the counted cone takes the
    // name unless the sphere wins by more than a factor of two (its EN at most half the cone's). A
    // cone narrower than half a degree was not counted when the cylinder fitted, so a cylinder's
    // points still give a cylinder.
    if (cone && points == 6 && winner != cone && !(winner->type == featureType::kSphere && winner->en <= cone->en / 2))
        return cone->name;
    return winner->name;
}

}  // namespace quillmet
