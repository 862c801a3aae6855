// Calvex: the calculation object "Calvex.Calvex": the nominal feature, its taken points, and the
// command records of the motion program generated from the nominal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"
#include "agent/FeatureType.h"
#include "components/calc/CommandRecordList.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet {

// The settings that shape a generated program, in host units (lengths as the points are).
struct MotionSettings {
    // Feature type code for the generated program; it is an int16_t like m_type and FeatureType().
    int16_t type = 0;
    // Unlike Calvex::m_data, which keeps altitude and track speeds in millimetres, this copy holds
    // them in host units. In inch mode an altitude of 25.4 mm appears here as 1.0.
    FeatureData data;  // altitude and speeds already in host units
    bool autoMode = false;
    bool teachMode = false;
    bool scanMode = false;
    bool analogMode = false;
    bool probeCompState = false;
    // Defaults to true, the same default as Calvex::m_qualifyPoint.
    bool qualifyPoint = true;
    std::string probeCompType;
    std::string prompt;
    std::string scanIncType;
    // Defaults to -1, the same default as Calvex::m_bestfitMode.
    int16_t bestfitMode = -1;
    int16_t filterSimpleAvg = 0;
    bool filterModeRwc = false;
    bool filterModeUnd = false;
    double filterRwc = 0;
    double filterUnd = 0;
    // kDefaultClearance is in millimetres, so in host units it reads 5.0 in millimetre mode and
    // 5.0 / 25.4 ≈ 0.19685 in inch mode.
    double clearance = 0;  // host units
    // Number of decimal places for lengths written into command lines; the default is 4.
    int decimals = 4;      // of lengths in command lines
};

// Overrides the FeatureCalculation interface. Nominal geometry lives in m_data, taken points in
// m_points, and the generated program in m_records.
class Calvex : public Dispatchable, public FeatureCalculation {
public:
    // The same string that RegisterCalvex names in the class registry.
    static constexpr const char* kClassId = "Calvex.Calvex";
    // The approach distance where neither the host nor the operator gave one (millimetres).
    static constexpr double kDefaultClearance = 5.0;

    Calvex();

    bool Initialize() override;
    void Terminate() override;

    // The active plane is stored inside m_data, not in a member of its own like the mode flags
    // below.
    std::string ActivePlane() const override { return m_data.activePlane; }
    void SetActivePlane(const std::string& value) override { m_data.activePlane = value; }
    // The mode flags and settings from here down are plain stored values: the setters neither
    // check nor convert what they are given.
    bool AnalogMode() const override { return m_analogMode; }
    void SetAnalogMode(bool value) override { m_analogMode = value; }
    bool AutoMode() const override { return m_autoMode; }
    void SetAutoMode(bool value) override { m_autoMode = value; }
    bool FilterModeRwc() const override { return m_filterModeRwc; }
    void SetFilterModeRwc(bool value) override { m_filterModeRwc = value; }
    bool FilterModeUnd() const override { return m_filterModeUnd; }
    void SetFilterModeUnd(bool value) override { m_filterModeUnd = value; }
    // Decides whether ToHost divides by 25.4. Changing it does not rewrite m_data, which stays in
    // millimetres.
    bool InchMode() const override { return m_inchMode; }
    void SetInchMode(bool value) override { m_inchMode = value; }
    bool ProbeCompState() const override { return m_probeCompState; }
    void SetProbeCompState(bool value) override { m_probeCompState = value; }
    bool QualifyPoint() const override { return m_qualifyPoint; }
    void SetQualifyPoint(bool value) override { m_qualifyPoint = value; }
    bool ScanMode() const override { return m_scanMode; }
    void SetScanMode(bool value) override { m_scanMode = value; }
    bool TeachMode() const override { return m_teachMode; }
    void SetTeachMode(bool value) override { m_teachMode = value; }
    std::string ProbeCompType() const override { return m_probeCompType; }
    void SetProbeCompType(const std::string& value) override { m_probeCompType = value; }
    std::string Prompt() const override { return m_prompt; }
    void SetPrompt(const std::string& value) override { m_prompt = value; }
    std::string ScanIncType() const override { return m_scanIncType; }
    void SetScanIncType(const std::string& value) override { m_scanIncType = value; }
    int16_t BestfitMode() const override { return m_bestfitMode; }
    void SetBestfitMode(int16_t value) override { m_bestfitMode = value; }
    int16_t FilterSimpleAvg() const override { return m_filterSimpleAvg; }
    void SetFilterSimpleAvg(int16_t value) override { m_filterSimpleAvg = value; }
    // Stored exactly as given; it starts at 0.
    double Clearance() const override { return m_clearance; }
    void SetClearance(double value) override { m_clearance = value; }
    double LinearResolution() const override { return m_linearResolution; }
    void SetLinearResolution(double value) override { m_linearResolution = value; }
    double FilterRwc() const override { return m_filterRwc; }
    void SetFilterRwc(double value) override { m_filterRwc = value; }
    double FilterUnd() const override { return m_filterUnd; }
    void SetFilterUnd(double value) override { m_filterUnd = value; }

    // These geometry setters are declared out of line, unlike the inline setters further down. The
    // Given enum has bits for diameter, second diameter and offset.
    double AxisLength() const override { return m_data.axisLength; }
    void SetAxisLength(double value) override;
    double Diameter() const override { return m_data.diameter; }
    void SetDiameter(double value) override;
    double Diameter2() const override { return m_data.diameter2; }
    void SetDiameter2(double value) override;
    double Offset() const override { return m_data.offset; }
    void SetOffset(double value) override;
    double Offset2() const override { return m_data.offset2; }
    void SetOffset2(double value) override;
    double ArcLength() const override { return m_data.arcLength; }
    void SetArcLength(double value) override;
    double ClearDirection() const override { return m_data.clearDirection; }
    void SetClearDirection(double value) override { m_data.clearDirection = value; }
    // Returns m_data.altitude unconverted, so the value is in millimetres even in inch mode.
    double Altitude() const override { return m_data.altitude; }
    void SetAltitude(double value) override { m_data.altitude = value; }
    double DistTouch() const override { return m_data.distTouch; }
    void SetDistTouch(double value) override { m_data.distTouch = value; }
    double DistSlice() const override { return m_data.distSlice; }
    void SetDistSlice(double value) override { m_data.distSlice = value; }
    // Track speeds come back in millimetre units as stored, without ToHost.
    double TrackSpeed() const override { return m_data.trackSpeed; }
    void SetTrackSpeed(double value) override { m_data.trackSpeed = value; }
    double TrackSpeed2() const override { return m_data.trackSpeed2; }
    void SetTrackSpeed2(double value) override { m_data.trackSpeed2 = value; }
    FeatureData GetFeatureData() const override;
    void SetFeatureData(const FeatureData& data) override;

    // Each position and vector has a matching bit in Given: first 1, second 2, third 4, direction
    // 8, normal 16.
    void SetFirstPosition(double x, double y, double z) override;
    void SetSecondPosition(double x, double y, double z) override;
    void SetThirdPosition(double x, double y, double z) override;
    void SetDirectionVector(double i, double j, double k) override;
    void SetSurfaceNormal(double i, double j, double k) override;
    void GetFirstPosition(double& x, double& y, double& z) const override;
    void GetSecondPosition(double& x, double& y, double& z) const override;
    void GetThirdPosition(double& x, double& y, double& z) const override;
    void GetDirectionVector(double& i, double& j, double& k) const override;
    void GetSurfaceNormal(double& i, double& j, double& k) const override;

    // By the Given comment, m_given counts from the last call here or to ComputeFeatureData.
    void NewFeature(int16_t type) override;
    int16_t FeatureType() const override { return m_type; }
    void ComputeFeatureData() override;
    bool CheckData() const override;
    std::string GetDMSConeAngle() const override;
    // True only when m_type equals featureType::kStepCylinder; every other type gives false.
    bool TypeIsStepCylinder() const override { return m_type == featureType::kStepCylinder; }
    bool BestFit() const override;
    int32_t AddPoint(double x, double y, double z) override;
    int32_t DeletePoint() override;
    // Narrows the vector's size_t to int32_t.
    int32_t PointCount() const override { return static_cast<int32_t>(m_points.size()); }
    bool GetPoint(int32_t index, double& x, double& y, double& z) const override;

    int16_t MakeCommandList(int32_t points) override;
    // Only moves the list cursor back to the start; no records are removed or changed.
    void ResetCommandList() override { m_records.Rewind(); }
    // Ends the editing of the list: deleted records are dropped for good.
    void FinishCommandList() override { m_records.PurgeDeleted(); }
    // Next and Previous step the shared cursor of m_records. Current is const and reads the record
    // without moving the cursor.
    bool GetNextRecord(CommandRecord& record) override { return m_records.Next(record); }
    bool GetPreviousRecord(CommandRecord& record) override { return m_records.Previous(record); }
    bool GetCurrentRecord(CommandRecord& record) const override { return m_records.Current(record); }
    int32_t RecordCount() const override { return m_records.Count(); }
    // Passes the list's int32_t result straight back to the caller.
    int32_t AppendRecord(int32_t type, const std::string& text) override { return m_records.Append(type, text); }
    // The key comes last here but first in CommandRecordList::InsertBefore, so the arguments are
    // reordered on the way through.
    int32_t InsertRecordByKey(int32_t type, const std::string& text, int32_t key) override {
        return m_records.InsertBefore(key, type, text);
    }
    // Deleting and undeleting only flip a flag, so a deletion can be undone until
    // FinishCommandList purges it.
    bool DeleteRecordByKey(int32_t key) override { return m_records.SetDeleted(key, true); }
    bool UndeleteRecordByKey(int32_t key) override { return m_records.SetDeleted(key, false); }
    // The three coordinates are handed to SetTarget as one brace-initialised target.
    bool SetRecordTarget(int32_t key, double x, double y, double z) override {
        return m_records.SetTarget(key, {x, y, z});
    }
    bool GetRecordTarget(int32_t key, double& x, double& y, double& z) const override;

    // The settings a program would be generated with now (host units).
    MotionSettings CurrentMotionSettings(int32_t points) const;

private:
    // What the feature programs copied in since the last NewFeature or ComputeFeatureData;
    // ComputeFeatureData derives the rest from the points.
    enum Given : uint32_t {
        // Each value is a distinct power of two, so the bits combine with OR in m_given. For
        // example, first position plus direction gives 1 | 8 = 9.
        kGivenFirst = 1,
        kGivenSecond = 2,
        kGivenThird = 4,
        kGivenDirection = 8,
        kGivenNormal = 16,
        kGivenDiameter = 32,
        kGivenDiameter2 = 64,
        kGivenOffset = 128,
    };

    // Converts millimetres to host units: 25.4 gives 1.0 in inch mode and stays 25.4 otherwise.
    double ToHost(double millimetres) const { return m_inchMode ? millimetres / 25.4 : millimetres; }
    // Keeps the read-only values of the data entry page in step with the fields they follow.
    void UpdateDependents(uint32_t changed);

    // 0 until NewFeature sets a type.
    int16_t m_type = 0;
    FeatureData m_data;  // altitude and track speeds in millimetres
    std::vector<FeatureVector> m_points;
    CommandRecordList m_records;
    // A bitmask of Given values, starting empty.
    uint32_t m_given = 0;
    bool m_laidOut = false;

    bool m_analogMode = false;
    bool m_autoMode = false;
    bool m_filterModeRwc = false;
    bool m_filterModeUnd = false;
    bool m_inchMode = false;
    bool m_probeCompState = false;
    bool m_qualifyPoint = true;
    bool m_scanMode = false;
    bool m_teachMode = false;
    // Starts as "off", whereas MotionSettings::probeCompType starts empty.
    std::string m_probeCompType = "off";
    std::string m_prompt;
    std::string m_scanIncType;
    int16_t m_bestfitMode = -1;
    int16_t m_filterSimpleAvg = 0;
    double m_clearance = 0;
    // Starts at 4, the same number as the MotionSettings::decimals default.
    double m_linearResolution = 4;
    double m_filterRwc = 0;
    double m_filterUnd = 0;
};

// Registers "Calvex.Calvex" in the class registry.
void RegisterCalvex();

}  // namespace quillmet
