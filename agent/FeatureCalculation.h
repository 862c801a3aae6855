// FeatureCalculation: the typed interface of the calculation object ("Calvex.Calvex") that holds the
// nominal feature, its taken points and the generated command records. The agent creates the object
// through the class registry and casts it to this interface.
#pragma once

#include <cstdint>
#include <string>

namespace quillmet {

// Three coordinates (x, y, z) or three vector components (i, j, k).
struct FeatureVector {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const FeatureVector&) const = default;
};

// The wizard windows' copy of the nominal feature, in its field order.
struct FeatureData {
    FeatureVector firstPosition;
    FeatureVector secondPosition;
    FeatureVector thirdPosition;
    FeatureVector directionVector;
    FeatureVector surfaceNormal;
    double axisLength = 0;
    double diameter = 0;
    double diameter2 = 0;
    double offset = 0;
    double offset2 = 0;
    double arcLength = 0;
    double clearDirection = 0;
    std::string activePlane;
    bool fullArc = false;  // Offset2 is 0 or at least 180
    int32_t pointsNeeded = 0;
    double altitude = 0;  // host units: divided by 25.4 from the object's millimetres in inch mode
    double distTouch = 0;
    double distSlice = 0;
    double trackSpeed = 0;   // host units, as altitude
    double trackSpeed2 = 0;  // host units, as altitude
    bool operator==(const FeatureData&) const = default;
};

// The flags of a command record. A record is sent when kDeleted is clear and kExecutable or
// kListed is set. The agent inserts recorded moves as type 11 and probing points as type 75.
namespace recordFlag {
constexpr int32_t kExecutable = 1;  // posted when the list runs
constexpr int32_t kListed = 2;      // a motion line on the motion page, with a target position
constexpr int32_t kDeleted = 4;
constexpr int32_t kInserted = 8;  // inserted by the operator
constexpr int32_t kTakesPoint = 64;
constexpr int32_t kSolveMarker = 256;  // solving starts here; the insertion point for END
constexpr int32_t kAll = kExecutable | kListed | kDeleted | kInserted | kTakesPoint | kSolveMarker;
}  // namespace recordFlag

struct CommandRecord {
    int32_t flags = 0;
    std::string text;
    int32_t key = 0;  // 0 for no record; keys start at 1 and never change while the list lives
    bool IsSent() const {
        return (flags & recordFlag::kDeleted) == 0 && (flags & (recordFlag::kExecutable | recordFlag::kListed)) != 0;
    }
    bool operator==(const CommandRecord&) const = default;
};

// Results of MakeCommandList. The agent shows 1 as text 113025, 2 to 4 as 113110 to 113112, and
// 5 and above as 113113 with the number.
namespace commandListResult {
constexpr int16_t kOk = 0;
constexpr int16_t kNominalIncomplete = 1;    // CheckData refuses the nominal feature
constexpr int16_t kTooFewPoints = 2;         // fewer points than the feature type needs
constexpr int16_t kClearanceTooLarge = 3;    // the approach clearance does not fit the feature
constexpr int16_t kScanSettingsInvalid = 4;  // the scan distances give no usable targets
constexpr int16_t kApproachSideUnknown = 5;  // no probe compensation direction to approach from
constexpr int16_t kTooManyTargets = 6;       // more targets than a list can hold
constexpr int16_t kNoProgram = 7;            // the feature type has no motion program
}  // namespace commandListResult

class FeatureCalculation {
public:
    virtual ~FeatureCalculation() = default;

    virtual bool Initialize() = 0;
    virtual void Terminate() = 0;

    // Settings.
    virtual std::string ActivePlane() const = 0;  // "XY", "YZ", "ZX" or empty
    virtual void SetActivePlane(const std::string& value) = 0;
    virtual bool AnalogMode() const = 0;
    virtual void SetAnalogMode(bool value) = 0;
    virtual bool AutoMode() const = 0;
    virtual void SetAutoMode(bool value) = 0;
    virtual bool FilterModeRwc() const = 0;
    virtual void SetFilterModeRwc(bool value) = 0;
    virtual bool FilterModeUnd() const = 0;
    virtual void SetFilterModeUnd(bool value) = 0;
    virtual bool InchMode() const = 0;
    virtual void SetInchMode(bool value) = 0;
    virtual bool ProbeCompState() const = 0;
    virtual void SetProbeCompState(bool value) = 0;
    virtual bool QualifyPoint() const = 0;
    virtual void SetQualifyPoint(bool value) = 0;
    virtual bool ScanMode() const = 0;
    virtual void SetScanMode(bool value) = 0;
    virtual bool TeachMode() const = 0;
    virtual void SetTeachMode(bool value) = 0;
    virtual std::string ProbeCompType() const = 0;
    virtual void SetProbeCompType(const std::string& value) = 0;
    virtual std::string Prompt() const = 0;
    virtual void SetPrompt(const std::string& value) = 0;
    virtual std::string ScanIncType() const = 0;  // "PX", "PY", "PZ", "PA" or "PS"
    virtual void SetScanIncType(const std::string& value) = 0;
    virtual int16_t BestfitMode() const = 0;  // 0 LSQ, 1 MCC, 2 MIC, 3 MRS; -1 without best-fit support
    virtual void SetBestfitMode(int16_t value) = 0;
    virtual int16_t FilterSimpleAvg() const = 0;
    virtual void SetFilterSimpleAvg(int16_t value) = 0;
    virtual double Clearance() const = 0;  // millimetres
    virtual void SetClearance(double value) = 0;
    virtual double LinearResolution() const = 0;  // decimals of lengths in command lines
    virtual void SetLinearResolution(double value) = 0;
    virtual double FilterRwc() const = 0;
    virtual void SetFilterRwc(double value) = 0;
    virtual double FilterUnd() const = 0;
    virtual void SetFilterUnd(double value) = 0;

    // The nominal feature. Altitude and the track speeds are millimetres here; FeatureData carries
    // them in host units. Altitude is the clearance plane of the generated program: a height along
    // the working plane's normal over which the probe travels freely.
    virtual double AxisLength() const = 0;
    virtual void SetAxisLength(double value) = 0;
    virtual double Diameter() const = 0;
    virtual void SetDiameter(double value) = 0;
    virtual double Diameter2() const = 0;
    virtual void SetDiameter2(double value) = 0;
    virtual double Offset() const = 0;
    virtual void SetOffset(double value) = 0;
    virtual double Offset2() const = 0;
    virtual void SetOffset2(double value) = 0;
    virtual double ArcLength() const = 0;
    virtual void SetArcLength(double value) = 0;
    virtual double ClearDirection() const = 0;  // 1 or -1 along the working plane's normal
    virtual void SetClearDirection(double value) = 0;
    virtual double Altitude() const = 0;
    virtual void SetAltitude(double value) = 0;
    virtual double DistTouch() const = 0;
    virtual void SetDistTouch(double value) = 0;
    virtual double DistSlice() const = 0;
    virtual void SetDistSlice(double value) = 0;
    virtual double TrackSpeed() const = 0;
    virtual void SetTrackSpeed(double value) = 0;
    virtual double TrackSpeed2() const = 0;
    virtual void SetTrackSpeed2(double value) = 0;
    virtual FeatureData GetFeatureData() const = 0;
    virtual void SetFeatureData(const FeatureData& data) = 0;

    virtual void SetFirstPosition(double x, double y, double z) = 0;
    virtual void SetSecondPosition(double x, double y, double z) = 0;
    virtual void SetThirdPosition(double x, double y, double z) = 0;
    virtual void SetDirectionVector(double i, double j, double k) = 0;
    virtual void SetSurfaceNormal(double i, double j, double k) = 0;
    virtual void GetFirstPosition(double& x, double& y, double& z) const = 0;
    virtual void GetSecondPosition(double& x, double& y, double& z) const = 0;
    virtual void GetThirdPosition(double& x, double& y, double& z) const = 0;
    virtual void GetDirectionVector(double& i, double& j, double& k) const = 0;
    virtual void GetSurfaceNormal(double& i, double& j, double& k) const = 0;

    // The feature and its points. Types are the agent's feature type numbers 0 to 13.
    virtual void NewFeature(int16_t type) = 0;
    virtual int16_t FeatureType() const = 0;
    virtual void ComputeFeatureData() = 0;
    virtual bool CheckData() const = 0;
    virtual std::string GetDMSConeAngle() const = 0;
    virtual bool TypeIsStepCylinder() const = 0;
    virtual bool BestFit() const = 0;  // a best fit other than least squares applies to the feature
    virtual int32_t AddPoint(double x, double y, double z) = 0;  // the new point count
    virtual int32_t DeletePoint() = 0;                           // the remaining count
    virtual int32_t PointCount() const = 0;
    // Point numbers start at 1; false when there is no such point.
    virtual bool GetPoint(int32_t index, double& x, double& y, double& z) const = 0;

    // The command records and their cursor. The cursor is before the first record after a reset,
    // on a record after a successful move, and after the last record once GetNextRecord has run
    // off the end; GetNextRecord then returns records appended later. GetCurrentRecord is false
    // before the first and after the last record.
    virtual int16_t MakeCommandList(int32_t points) = 0;
    virtual void ResetCommandList() = 0;
    virtual void FinishCommandList() = 0;
    virtual bool GetNextRecord(CommandRecord& record) = 0;
    virtual bool GetPreviousRecord(CommandRecord& record) = 0;
    virtual bool GetCurrentRecord(CommandRecord& record) const = 0;
    virtual int32_t RecordCount() const = 0;
    // The new record's key, 0 when the text is empty or not one line, or the type has unknown flags.
    virtual int32_t AppendRecord(int32_t type, const std::string& text) = 0;
    // Inserts before the record with the key (at the end for key 0); the new key, 0 on failure.
    virtual int32_t InsertRecordByKey(int32_t type, const std::string& text, int32_t key) = 0;
    virtual bool DeleteRecordByKey(int32_t key) = 0;
    virtual bool UndeleteRecordByKey(int32_t key) = 0;
    virtual bool SetRecordTarget(int32_t key, double x, double y, double z) = 0;
    virtual bool GetRecordTarget(int32_t key, double& x, double& y, double& z) const = 0;
};

}  // namespace quillmet
