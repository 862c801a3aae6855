// FeaturePrograms: one program per feature type that turns the taken points into a feature on the
// host: declare it, build it, settle the probe compensation direction, copy the fitted geometry
// into the calculation object. ReplayPoints rebuilds a feature from points already taken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillmet {

class CoreData;
class EngineCore;
class FeatureCalculation;
class PointAcquisition;

class FeaturePrograms {
public:
    FeaturePrograms(EngineCore& core, PointAcquisition& acquisition);

    // Runs the program of the agent's feature type. True only when the first build failed (the
    // host's status was not 0); Cancel, Back and Terminated return false with nothing more done.
    bool Run();
    // Rebuilds the feature of the current type from the points already taken, without probing
    // them again, then completes the nominal; the result is Run's.
    bool ReplayPoints();
    // "," and the best-fit code for circles, spheres and cylinders on machines that support it.
    std::string BestFitSuffix();

private:
    enum class Build { kBuilt, kLeft, kFailed };
    enum class UncompensatedWhen { kHostCompensatesAndStateOff, kHostCompensates, kAlways };
    // How a type settles the probe compensation after its first build; the rebuilds are made from
    // the compensation text in force when they are posted.
    struct Compensation {
        std::function<std::vector<std::string>(const std::string& pct)> compensated;
        std::function<std::vector<std::string>(const std::string& pct)> uncompensated;
        UncompensatedWhen when = UncompensatedWhen::kHostCompensatesAndStateOff;
        bool fullWizard = true;     // auto-feature mode may change to the full wizard
        bool copiesToAgent = true;  // the host's answer also becomes the agent's ProbeCompType
    };

    // A type's program: the set-up lines when no points are taken, otherwise the first build,
    // the compensation and the results.
    struct Program {
        std::function<void()> beforeSetup;
        std::function<void()> setup;  // after the set-up's compensation choice
        std::function<Build()> firstBuild;
        Compensation compensation;
        bool asksHost = true;  // "CP" of its own after the first build
        std::function<void(CoreData&, FeatureCalculation&)> results;
    };
    bool RunProgram(const Program& program);
    // Posts and tells whether the operator is still there (not Cancel, Back or Terminated).
    bool Post(const std::string& line);
    bool PostUnit(const std::vector<std::string>& lines);
    // The calculation object's compensation text, as the lines carry it.
    std::string Pct();

    bool Point(bool radial);
    bool Line();
    bool Plane();
    bool Circle();
    bool Ellipse();
    bool Cylinder();
    bool StepCylinder();
    bool Sphere();
    bool Cone();
    bool Width();
    bool OffsetPlane();

    // The set-up phase's compensation: asks the operator when the mode needs it. False when the
    // operator left.
    bool SetupCompensation();
    // Posts a first build and judges it.
    Build FirstBuild(const std::vector<std::string>& lines, bool reportErrors);
    // The build of a feature in its working plane: with "AUTO" the host picks the plane and the
    // agent takes it from the fitted axis.
    Build PlaneBuild(const std::string& build, bool reportErrors);
    // "CP" (unless the first build asked already), the decision and the rebuild. False when the
    // operator left.
    bool SettleCompensation(const Compensation& rule, bool askHost = true);
    // The declaration code of a type from the compensation text: external, otherwise, internal.
    std::string DeclarationCode(int base);
    std::string PlaneVector(const std::string& plane) const;
    int32_t PointsTaken();

    EngineCore& m_core;
    PointAcquisition& m_acquisition;
};

}  // namespace quillmet
