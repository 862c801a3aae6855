// ScanSettings: scan switches, track speed, touch pitch and the scan plot object.
#include "engine/ScanSettings.h"

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "engine/EngineCore.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"

namespace quillmet {
namespace {

// The error number AgentError carries when Divide meets a zero divisor.
constexpr int32_t kDivisionByZero = 11;
// Converts the inch value read after "KS" to millimetres, and the reverse nowhere else in this
// file.
constexpr double kMillimetresPerInch = 25.4;

// A floating-point division that fails as the original run time does: a zero divisor is an error
// that ends the feature through the engine's error path, never an infinite pitch.
double Divide(double numerator, double denominator, const char* what) {
    // Only an exact zero is refused; a tiny nonzero divisor still divides and can give a very
    // large pitch.
    if (denominator == 0)
        throw AgentError(kDivisionByZero, "Quillmet.Measure", std::string("division by zero: ") + what);
    return numerator / denominator;
}

}  // namespace

ScanSettings::ScanSettings(EngineCore& core) : m_core(core) {}

void ScanSettings::ApplyScanMode() {
    // Mode 0 turns both switches off, any nonzero mode turns scanning on, and only mode 2 also
    // turns analog on; mode 1 is scan without analog.
    const int16_t mode = m_core.Agent().ScanMode();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    fmc.SetScanMode(mode != 0);
    fmc.SetAnalogMode(mode == 2);
}

void ScanSettings::ClearScanMode() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    fmc.SetScanMode(false);
    fmc.SetAnalogMode(false);
}

void ScanSettings::QueryTrackSpeed() {
    m_core.Send("KS");
    // A terminated host may not have answered "KS", so nothing is read from the machine data.
    if (m_core.Terminated()) return;
    CoreData& mlb = m_core.MlbOrRaise();
    // With Inches set the value is scaled by 25.4, so 2 becomes 50.8; otherwise it is stored as
    // read.
    m_core.FmcOrRaise().SetTrackSpeed(mlb.Inches() ? mlb.S7() * kMillimetresPerInch : mlb.S7());
}

std::string ScanSettings::PlotClass(int16_t type) {
    switch (type) {
        case featureType::kCircle: return "Grivane.PlotCircle";
        case featureType::kEllipse: return "Grivane.PlotEllipse";
        case featureType::kLine: return "Grivane.PlotLine";
        case featureType::kCircularPlane:
        case featureType::kOffsetPlane:
        // Circular, offset and ordinary planes share one plot class.
        case featureType::kPlane: return "Grivane.PlotPlane";
        case featureType::kCone: return "Grivane.PlotCone";
        case featureType::kCylinder: return "Grivane.PlotCylinder";
        case featureType::kSphere: return "Grivane.PlotSphere";
        // Any other type gets no plot class, so PreparePlotObject leaves the scan plot object as
        // it was.
        default: return {};
    }
}

void ScanSettings::PreparePlotObject() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    const int16_t type = agent.ChosenFeatureType();
    // Taken as a double so every division below is floating point, never integer.
    const double points = agent.PointsNeeded();
    switch (type) {
        case featureType::kCircle:
        case featureType::kEllipse:
            // An arc length of 0 means a full turn: 8 points then give a touch distance of 360 / 8
            // = 45.
            if (fmc.ArcLength() == 0) fmc.SetArcLength(360);
            fmc.SetDistTouch(Divide(fmc.ArcLength(), points, "arc length by points needed"));
            break;
        case featureType::kLine:
            // A line of n points has n - 1 gaps: 5 points over a 100 axis length give 25; a single
            // point divides by zero and raises the error.
            fmc.SetDistTouch(Divide(fmc.AxisLength(), points - 1, "axis length by point gaps"));
            break;
        case featureType::kCircularPlane:
            fmc.SetDistTouch(
                Divide(360, Divide(points, fmc.DistSlice(), "points by slice distance"), "full turn by slices"));
            break;
        case featureType::kCone:
        case featureType::kCylinder:
            // Same per-slice count as the circular plane, but the arc length replaces the full
            // turn; a zero DistSlice or zero points raises the error.
            fmc.SetDistTouch(Divide(fmc.ArcLength(), Divide(points, fmc.DistSlice(), "points by slice distance"),
                                    "arc length by slices"));
            break;
        default: break;
    }
    const std::string plotClass = PlotClass(type);
    // Created after DistTouch is set; a previous scan plot object is replaced only when this type
    // has a class.
    if (!plotClass.empty()) Program().scanPlot = CreateObject(plotClass);
}

}  // namespace quillmet
