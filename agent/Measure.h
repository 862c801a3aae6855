// Measure: the agent the host drives. Its public interface forwards to its parts: the operator's
// flags, the posting link (every machine command goes through its one gate) and the feature
// choice; it keeps the settings and the windows, and hands the run to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/AgentDialog.h"
#include "agent/CommandParser.h"
#include "agent/FeatureCalculation.h"
#include "agent/FeatureChoice.h"
#include "agent/FeatureType.h"
#include "agent/MeasureEngine.h"
#include "agent/OperatorFlags.h"
#include "agent/PostingLink.h"
#include "agent/WizardWindow.h"
#include "agent/host/CommandCompletionSink.h"
#include "agent/host/CoreData.h"
#include "agent/host/HostContext.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet {

class FormKeyboard;
class FormKeypad;
class Monitor;
namespace ui {
class TextBox;
}

class Measure : public Dispatchable, public CommandCompletionSink {
public:
    static constexpr int32_t kBusyTimeoutMs = PostingLink::kBusyTimeoutMs;

    Measure();
    ~Measure() override;
    const DispatchTable* Table() const override;

    // ---- The public interface, in its order ----
    void ShowSelf();
    // Start-up from the host's context object and command string.
    bool Initialize(const ObjectRef& obj, const std::string& sCmd);
    void Terminate();
    void PostEnable();
    void PostDisable();
    void CommandComplete(int32_t lID) override;
    std::string Name() const { return "Quillmet"; }
    void InternalPostPriority(const Variant& v);
    void InternalInsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType);
    std::shared_ptr<HostContext> Context() const { return m_link.Context(); }
    // The core data object and the calculation object, created on first use; empty (after an error
    // report to the host) when they cannot be had.
    std::shared_ptr<CoreData> MLB();
    std::shared_ptr<FeatureCalculation> FMC();
    // Posts a command and waits for the host; reportErrors missing means true.
    void InternalSendCommand(const Variant& v, std::optional<bool> vError = std::nullopt);
    bool RotaryTable() const;
    bool DCCAvailable() const;
    bool SMP400Available();
    void AddHistory(int16_t iValue) { m_history.push_back(iValue); }
    void MainThread();
    int32_t Title() const { return m_feature.Title(); }
    bool Cancel() const { return m_operator.Cancel(); }
    void SetCancel(bool value) { m_operator.SetCancel(value); }
    bool bAck() const { return m_operator.Back(); }
    void SetbAck(bool value) { m_operator.SetBack(value); }
    bool Advance() const { return m_operator.Advance(); }
    void SetAdvance(bool value) { m_operator.SetAdvance(value); }
    bool Advanced() const { return m_operator.Advanced(); }
    void SetAdvanced(bool value) { m_operator.SetAdvanced(value); }
    bool Drive() const { return m_operator.Drive(); }
    void SetDrive(bool value) { m_operator.SetDrive(value); }
    // The read accessor gives nothing of the agent's state, as the interface has always done.
    bool QualifyPoint() const { return false; }
    void SetQualifyPoint(bool value) { m_operator.SetQualifyPoint(value); }
    bool SkipToReport() const { return m_operator.SkipToReport(); }
    void SetSkipToReport(bool value) { m_operator.SetSkipToReport(value); }
    bool StreamlinedMode() const { return m_streamlinedMode; }
    void SetStreamlinedMode(bool value) { m_streamlinedMode = value; }
    bool ProbeComp() const { return m_feature.ProbeComp(); }
    void SetProbeComp(bool value) { m_feature.SetProbeComp(value); }
    int16_t Mode() const { return m_mode; }
    void SetMode(int16_t value) { m_mode = value; }
    bool DriveButtonEnabled() const { return m_driveButtonEnabled; }
    void SetDriveButtonEnabled(bool value) { m_driveButtonEnabled = value; }
    int16_t ScanMode() const;
    void SetScanMode(int16_t value);
    bool TouchMode() const { return ScanMode() == 1; }
    bool AnalogMode() const { return ScanMode() == 2; }
    bool AutoMode() const { return m_mode == 1; }
    bool TeachMode() const { return m_process == 1; }
    bool AutoPlane() const { return m_feature.AutoPlane(); }
    bool AutoPlaneAllowed();
    bool SkipMode() const { return m_process == 2; }
    bool Feature2D() const { return m_feature.Feature2D(); }
    bool FeatureIntExt() const { return m_feature.FeatureIntExt(); }
    bool FeatureInternal() const { return m_feature.FeatureInternal(); }
    bool ExtrasNeeded() const { return m_feature.ExtrasNeeded(); }
    const std::string& Prompt() const { return m_prompt; }
    void SetPrompt(std::string value) { m_prompt = std::move(value); }
    int16_t Process() const { return m_process; }
    void SetProcess(int16_t value) { m_process = value; }
    // The clearance axis of the working plane; "AUTO" is first replaced by the calculation
    // object's plane.
    std::string ClearDirection();
    const std::string& ActivePlane() const { return m_feature.ActivePlane(); }
    void SetActivePlaneText(std::string value) { m_feature.SetActivePlaneText(std::move(value)); }
    void SetActivePlane(int16_t iValue) { m_feature.SetActivePlane(iValue); }
    int32_t PointsNeeded() const { return m_feature.PointsNeeded(); }
    void SetPointsNeeded(int32_t value) { m_feature.SetPointsNeeded(value); }
    int32_t PointsTaken() const { return m_feature.PointsTaken(); }
    void SetPointsTaken(int32_t value) { m_feature.SetPointsTaken(value); }
    int32_t DefaultPoints() const { return m_feature.DefaultPoints(); }
    bool AllowMorePoints() const { return m_feature.AllowMorePoints(m_designMode); }
    const std::string& ProbeCompType() const { return m_feature.ProbeCompType(); }
    void SetProbeCompTypeText(std::string value) { m_feature.SetProbeCompTypeText(std::move(value)); }
    void SetProbeCompType(int16_t iValue) { m_feature.SetProbeCompType(iValue); }
    bool OkToBack() const { return m_okToBack; }
    void SetOkToBack(bool value) { m_okToBack = value; }
    void DeletePoint();
    void MELoadCommandList();
    void MESetCommand(const std::string& sKey);
    std::string LinearFormat();
    std::string AngularFormat();
    bool CallbackSendCommand(const Variant& vCmd);
    // The core data object, without creating it.
    std::shared_ptr<CoreData> CallbackCommon() const { return m_mlb; }
    bool Touch() const { return m_touch; }
    bool Large() const { return m_large; }
    bool VerifyProbeComp() const { return m_verifyProbeComp; }
    void SetVerifyProbeComp(bool value) { m_verifyProbeComp = value; }
    // The touch keyboard and keypad for a text box, on touch sessions only.
    void TouchKeyboard(const std::string& sPrompt, ui::TextBox& ctrl);
    void TouchKeyPad(const std::string& sPrompt, ui::TextBox& ctrl);
    // Writes the elements after the first of the array to CADPathCommandFile, one per line.
    void CommandsToCADPath(const Variant& v);
    const std::string& CADPathCommandFile() const { return m_cadPathCommandFile; }
    bool AutoFeatureMode() const { return m_feature.AutoFeatureMode(); }
    int16_t LegalFeature(int16_t index) const;
    int16_t ChosenFeatureType() const { return m_feature.Type(); }
    bool FormFitAlignment() const { return m_formFitAlignment; }
    void SetFormFitAlignment(bool value) { m_formFitAlignment = value; }
    // The read accessor hands back nothing; it writes FormFitAlignment back to itself.
    Variant FormFitFeature();
    void SetFormFitFeature(const Variant& value);

    // ---- Internal members the engine and the windows share ----
    int16_t WizardStep() const { return m_wizardStep; }
    void SetWizardStep(int16_t step) { m_wizardStep = step; }
    std::vector<int16_t>& History() { return m_history; }
    bool Busy() const { return m_link.Busy(); }
    bool Terminated() const { return m_link.Terminated(); }
    // The operator cancelled or the host released the agent: the run goes no further.
    bool OperatorLeft() const { return m_operator.Cancel() || m_link.Terminated(); }
    // The operator's flags, for the waits that test them together.
    const OperatorFlags& Operator() const { return m_operator; }
    OperatorFlags& Operator() { return m_operator; }
    int32_t PendingEdit() const { return m_operator.PendingEdit(); }
    void SetPendingEdit(int32_t value) { m_operator.SetPendingEdit(value); }
    bool QualifyChanged() const { return m_operator.QualifyChanged(); }
    void SetQualifyChanged(bool value) { m_operator.SetQualifyChanged(value); }
    bool QualifyActive() const { return m_operator.QualifyActive(); }
    void SetQualifyActive(bool value) { m_operator.SetQualifyActive(value); }
    bool QualifyValue() const { return m_operator.QualifyPoint(); }
    int32_t LastCommandId() const { return m_link.LastCommandId(); }
    bool ReportEnabled() const { return m_reportEnabled; }
    bool NoCode() const { return m_noCode; }
    bool DesignMode() const { return m_designMode; }
    const std::string& FormFitLabel() const { return m_formFitLabel; }
    const std::string& FeatureName() const { return m_feature.Name(); }
    const std::string& ResolvedTypeName() const { return m_resolvedTypeName; }
    void SetResolvedTypeName(std::string value) { m_resolvedTypeName = std::move(value); }
    const std::string& LongestCommand() const { return m_longestCommand; }
    void SetLongestCommand(std::string value) { m_longestCommand = std::move(value); }
    int16_t ListCount() const { return m_listCount; }
    void SetListCount(int16_t value) { m_listCount = value; }
    bool ScanCommandRun() const { return m_scanCommandRun; }
    void SetScanCommandRun(bool value) { m_scanCommandRun = value; }
    bool AutoWindowShown() const { return m_autoWindowShown; }
    void SetAutoWindowShown(bool value) { m_autoWindowShown = value; }
    double LastFormError() const { return m_lastFormError; }
    void SetLastFormError(double value) { m_lastFormError = value; }
    std::array<int16_t, 10>& LegalFeatures() { return m_legalFeature; }
    std::array<double, 3>& FirstPointVector() { return m_firstPointVector; }
    std::array<std::array<double, 3>, 100>& PointVectors() { return m_pointVectors; }
    const std::array<std::string, 4>& BestFitCodes() const { return m_bestFitCodes; }
    std::shared_ptr<WizardWindow> Window() const;
    std::shared_ptr<Monitor> GetMonitor() const { return m_monitor; }
    void SetMonitor(std::shared_ptr<Monitor> monitor) { m_monitor = std::move(monitor); }
    std::shared_ptr<AgentDialog> ReportDialog() const { return m_reportDialog; }
    void SetReportDialog(std::shared_ptr<AgentDialog> dialog) { m_reportDialog = std::move(dialog); }
    std::shared_ptr<AgentDialog> DCCDialog() const { return m_dccDialog; }
    void SetDCCDialog(std::shared_ptr<AgentDialog> dialog) { m_dccDialog = std::move(dialog); }
    std::vector<std::string>& KeptRows() { return m_keptRows; }
    std::vector<std::string>& KeptColumns() { return m_keptColumns; }
    // The core data object and the calculation object as MLB() and FMC() make them, but raising
    // AgentError 91 instead of handing back nothing (the engine's run catches it).
    CoreData& MlbOrRaise();
    FeatureCalculation& FmcOrRaise();

    // The posting link's other members.
    void PostPriorityAndWait(const Variant& v) { m_link.PostPriorityAndWait(v); }
    void AbortCommand(int32_t id) { m_link.Abort(id); }
    void RecordInstructions(const VariantArray& instructions);
    void ReportError(int32_t number, const std::string& source, const std::string& description) {
        m_link.ReportError(number, source, description);
    }
    void CompleteAgent(bool cancelled) { m_link.CompleteAgent(cancelled); }
    double QueryProbeSize();
    bool QueryVersionTwo();

    // Resolves the feature type from its name (the first argument of the command string), with the
    // operator's registry minimum and the part program's ini defaults.
    void ResolveFeatureType(const std::string& name);
    // The name that re-resolves a type when the report asks to measure again as another type.
    static std::string TypeNameForReResolve(int16_t type) { return FeatureChoice::TypeNameForReResolve(type); }

private:
    void ApplyIniDefaults();
    // An earlier command kept the host busy: the operator is told and the feature given up.
    void GiveUpOnBusyHost();
    void ReleaseEverything();
    MeasureEngine& Engine();

    OperatorFlags m_operator;
    PostingLink m_link{m_operator};
    FeatureChoice m_feature;

    // The settings and windows, in the order the agent has always kept them.
    int16_t m_wizardStep = wizardStep::kMode;
    int16_t m_mode = 0;
    std::string m_prompt;
    int16_t m_process = 0;
    std::string m_longestCommand;
    std::shared_ptr<CoreData> m_mlb;
    std::shared_ptr<Monitor> m_monitor;
    std::shared_ptr<AgentDialog> m_dccDialog;
    std::shared_ptr<AgentDialog> m_reportDialog;
    bool m_okToBack = false;
    bool m_reportEnabled = true;
    bool m_driveButtonEnabled = false;
    int16_t m_listCount = 0;
    bool m_scanCommandRun = false;
    bool m_streamlinedMode = false;
    bool m_verifyProbeComp = false;
    std::array<std::string, 4> m_bestFitCodes{"LSQ", "MCC", "MIC", "MRS"};
    bool m_autoWindowShown = false;
    std::array<double, 3> m_firstPointVector{};
    double m_lastFormError = 0;
    std::array<int16_t, 10> m_legalFeature{};
    std::string m_resolvedTypeName;
    std::array<std::array<double, 3>, 100> m_pointVectors{};
    std::vector<int16_t> m_history;
    bool m_touch = false;
    bool m_large = false;
    std::shared_ptr<FormKeyboard> m_keyboard;  // open while the touch keyboard is up
    std::shared_ptr<FormKeypad> m_keypad;
    std::vector<std::string> m_keptRows;
    std::vector<std::string> m_keptColumns;
    std::string m_cadPathCommandFile;
    bool m_noCode = false;
    std::string m_formFitLabel;
    bool m_formFitAlignment = false;
    bool m_designMode = false;

    std::unique_ptr<MeasureEngine> m_engine;
};

}  // namespace quillmet
