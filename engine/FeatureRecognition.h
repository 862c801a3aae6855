// FeatureRecognition: step 10, auto-feature recognition. The points the operator touched go to the
// host with their probe vectors; the host fits candidate features; the fit results decide the type,
// which is then resolved as if the host had named it, and the feature is rebuilt with its program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmet {

class EngineCore;
class FeaturePrograms;
class ScanSettings;

class FeatureRecognition {
public:
    // A fitted candidate of a point set that is neither planar nor a line.
    struct Candidate {
        int16_t type = 0;
        double formError = 0;
        double en = 0;     // the host's "EN" value of the fit
        std::string name;  // the type name the host would be started with
        double angle = 0;  // a cone's angle, degrees
    };

    FeatureRecognition(EngineCore& core, FeaturePrograms& programs, ScanSettings& scan);

    // Hands the points to the host, lists the fitting types, decides the type, resolves it and
    // rebuilds the feature from the points. Cancel and Terminated stop it on the way.
    void RecogniseFeature();
    // The LegalFeature table: the point (always), then every type whose fit succeeds on the host's
    // points, in a fixed order.
    void ListLegalFeatures(int32_t points);
    // The type name among the fitted candidates of a point set that is neither planar nor a line
    // (sphere, cylinder, and from six points the cone); empty when none fitted. The smallest EN
    // value wins when the sphere fitted, else the smallest form error; on exactly six points a
    // counted cone takes over from the winner unless that is a sphere with at most half the cone's
    // EN value.
    static std::string ChooseCandidate(const std::vector<Candidate>& candidates, int32_t points);

    // The fits of points touched round a bore or a boss, in the working plane.
    struct RoundFits {
        std::optional<double> circleForm;   // empty when the circle did not fit
        std::optional<double> ellipseForm;  // empty when the ellipse did not fit (or was not tried)
        double axisDifference = 0;          // the ellipse's diameters, major less minor
    };
    // "CIRCLE" or "ELLIPSE", empty when neither fitted. An ellipse has two parameters more than a
    // circle, so it always fits noisy points a little closer, and five points exactly: it is
    // named only when it fits markedly better than noise explains. On five points that is a
    // circle whose form error exceeds the tolerance; on more, an ellipse with at most half the
    // circle's form error whose axes differ by more than that form error.
    static std::string CircleOrEllipse(int32_t points, const RoundFits& fits, double tolerance);

private:
    // The type name from the fits; empty when nothing fitted.
    std::string Classify(int32_t points);
    std::string ClassifyPlanar(int32_t points, double normalI, double normalJ, double normalK);
    std::string ClassifySolid(int32_t points);
    // Posts a fit (report flag False) and tells whether it succeeded.
    bool Fit(const std::string& line);
    bool FitUnit(const std::string& line);
    // Drops the host's fitted feature.
    void Drop();
    double FormError();
    // The form error within which points are taken as collinear or planar: 1 mm, in inches on an
    // inch machine.
    double Tolerance();
    bool Left();

    EngineCore& m_core;
    FeaturePrograms& m_programs;
    ScanSettings& m_scan;
};

}  // namespace quillmet
