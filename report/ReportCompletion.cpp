// ReportCompletion: step 8 with the inspection report, step 10 and the settings kept at the end.
#include "report/ReportCompletion.h"

#include "agent/AgentDialog.h"
#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "engine/WizardEngine.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"
#include "report/modRptResults.h"
#include "support/MessageBoxCodes.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

constexpr const char* kAgentSource = "Quillmet.Measure";
constexpr const char* kSettingsSection = "MeasureWizard";

}  // namespace

// The recognition helper works on the same core, programs and scan objects as the engine.
ReportCompletion::ReportCompletion(WizardEngine& engine)
    : m_engine(engine), m_recognition(engine.Core(), engine.Programs(), engine.Scan()) {}

void ReportCompletion::RecogniseFeature() { m_recognition.RecogniseFeature(); }

// ---------------------------------------------------------------- step 8

CompletionOutcome ReportCompletion::Complete() {
    EngineCore& core = m_engine.Core();
    Measure& agent = core.Agent();
    FeatureCalculation& fmc = core.FmcOrRaise();
    // Reading past every existing record means that later GetNextRecord calls see only the lines
    // appended after this point.
    MoveToEnd();

    std::string label;
    // With the report turned off, the answer stays OK, so the feature is recorded once and no
    // repeat follows.
    int16_t answer = reportAnswer::kOk;
    if (agent.ReportEnabled()) {
        answer = ShowReport(label);
        // When the operator leaves during the dialog, nothing is posted or recorded.
        if (agent.OperatorLeft()) return CompletionOutcome::kDone;
        if (answer == reportAnswer::kRemeasure) return MeasureAgain(true);
    } else {
        // Without the dialog, the label is the form-fit label or the next free feature name, and
        // it is written as the "SF" record.
        label = agent.FormFitAlignment()
                    ? agent.FormFitLabel()
                    : modRptResults::NextFeatureName(
                          agent.Context() ? agent.Context()->ProgramInformationFile() : "", core.MlbOrRaise().S4(),
                          true, [&core](const std::string& text, int16_t style, const std::string& title) {
                              return core.MessageWithTitle(text, style, title);
                          });
        Append("SF " + label);
    }
    // Cancelled on the way, the feature is not recorded; the engine tells the host.
    if (!PostNewRecords()) return CompletionOutcome::kDone;
    fmc.FinishCommandList();

    if (Program().includeFeatureForm) {
        // A type without a form plot has no line to add; the report offers the form only for the others.
        const std::string line = PlotLine();
        if (!line.empty()) {
            // Moving to the end again makes PostNewRecords send only the plot line.
            MoveToEnd();
            Append(line);
            if (!PostNewRecords()) return CompletionOutcome::kDone;
        }
    }

    RecordFeatureBlock(label);
    // Repeat records this feature first and then starts the next measurement.
    if (answer == reportAnswer::kRepeat) return MeasureAgain(false);
    return CompletionOutcome::kDone;
}

int16_t ReportCompletion::ShowReport(std::string& label) {
    EngineCore& core = m_engine.Core();
    Measure& agent = core.Agent();
    core.Window()->Hide();
    int16_t answer = reportAnswer::kOk;
    // Each pass builds a fresh dialog. An answer of kOtherType + n asks for feature type n: the
    // points are re-evaluated as that type and the report is shown again.
    do {
        MoveToEnd();
        core.Window()->Hide();
        const ReportDialogFactory& factory = GetReportDialogFactory();
        std::shared_ptr<ReportDialog> dialog = factory ? factory() : nullptr;
        if (!dialog)
            throw AgentError(vbError::kObjectVariableNotSet, kAgentSource,
                             "the inspection report dialog is not installed");
        // The agent holds the dialog only while Invoke runs; it is cleared before the dialog is
        // released.
        agent.SetReportDialog(dialog);
        answer = dialog->Invoke(0, agent, label, agent.Touch(), agent.Large(), agent.KeptRows(), agent.KeptColumns());
        agent.SetReportDialog(nullptr);
        dialog.reset();
        // Termination returns at once, without setting the agent's cancel flag.
        if (agent.Terminated()) return answer;
        if (answer == reportAnswer::kCancel) {
            agent.SetCancel(true);
            return answer;
        }
        if (answer > reportAnswer::kOtherType) ReEvaluate(static_cast<int16_t>(answer - reportAnswer::kOtherType));
        if (agent.OperatorLeft()) return answer;
    } while (answer > reportAnswer::kOtherType);
    return answer;
}

void ReportCompletion::ReEvaluate(int16_t type) {
    Measure& agent = m_engine.Core().Agent();
    agent.SetProbeCompTypeText("off");
    agent.SetSkipToReport(false);
    const int32_t taken = agent.PointsTaken();
    const std::string name = Measure::TypeNameForReResolve(type);
    agent.SetResolvedTypeName(name);
    agent.ResolveFeatureType(name);
    agent.SetPointsTaken(taken);  // the resolution starts the count again
    // The points already taken are replayed into the newly resolved type.
    m_engine.Programs().ReplayPoints();
    if (agent.OperatorLeft()) return;
    ProgramState& program = Program();
    // The old scan plot is dropped so that a new plot object is prepared for the new type.
    program.scanPlot.reset();
    program.plotFlag = false;
    m_engine.Scan().PreparePlotObject();
    m_engine.List().BuildCommandList();
}

// For Remeasure, the result is kMeasureFromMode unless streamlined or auto-feature mode is on. In
// those modes a new feature of the chosen type starts and measuring resumes from points. The
// window is shown again and the points count is reset in every case.
CompletionOutcome ReportCompletion::MeasureAgain(bool remeasure) {
    EngineCore& core = m_engine.Core();
    Measure& agent = core.Agent();
    auto window = core.Window();
    window->SavePrompts();
    window->Show();
    agent.SetPointsTaken(0);
    CompletionOutcome outcome = CompletionOutcome::kMeasureFromMode;
    if (remeasure) {
        if (!agent.StreamlinedMode() && !agent.AutoFeatureMode()) return outcome;
        core.FmcOrRaise().NewFeature(agent.ChosenFeatureType());
        return CompletionOutcome::kMeasureFromPoints;
    }
    // For Repeat, streamlined mode re-enables the drive button and, where allowed, returns the
    // active plane to 0. Auto-feature mode starts a new feature. Either mode gives
    // kMeasureFromPoints.
    if (agent.StreamlinedMode()) {
        if (agent.AutoPlaneAllowed()) agent.SetActivePlane(0);
        agent.SetDriveButtonEnabled(true);
        outcome = CompletionOutcome::kMeasureFromPoints;
    }
    if (agent.AutoFeatureMode()) {
        core.FmcOrRaise().NewFeature(agent.ChosenFeatureType());
        outcome = CompletionOutcome::kMeasureFromPoints;
    }
    return outcome;
}

std::string ReportCompletion::PlotLine() {
    FeatureCalculation& fmc = m_engine.Core().FmcOrRaise();
    const ProgramState& program = Program();
    std::string source = "INTERNAL";
    // The source is INTERNAL outside scan mode, FLTRDATA for a scan with either filter mode, and
    // SCANDATA otherwise.
    if (fmc.ScanMode()) source = fmc.FilterModeUnd() || fmc.FilterModeRwc() ? "FLTRDATA" : "SCANDATA";
    const std::string m = FormatInvariant(program.plotMagnification);
    switch (m_engine.Core().Agent().ChosenFeatureType()) {
        case featureType::kCircle:
            // For example, with magnification text "2", a full arc and no scan, this gives "AG
            // Scorvel.PlotCircle 2, FullArc, INTERNAL".
            return "AG Scorvel.PlotCircle " + m + (program.fullArc ? ", FullArc, " : ", PartialArc, ") + source;
        case featureType::kCircularPlane:
        case featureType::kPlane: return "AG Scorvel.PlotPlane " + m + "," + source;
        case featureType::kCone: return "AG Scorvel.PlotCone " + m + "," + source;
        case featureType::kCylinder: return "AG Scorvel.PlotCylinder " + m + "," + source;
        case featureType::kEllipse: return "AG Scorvel.PlotEllipse " + m + "," + source;
        case featureType::kSphere: return "AG Scorvel.PlotSphere " + m + "," + source;
        case featureType::kLine:
            // The line plot also names the probe compensation type, or "off" when compensation is
            // not on.
            return "AG Scorvel.PlotLine " + m + "," + (fmc.ProbeCompState() ? fmc.ProbeCompType() : "off") + "," +
                   source;
        // For any other type the result is empty, so Complete appends no plot line.
        default: return {};
    }
}

void ReportCompletion::MoveToEnd() {
    FeatureCalculation& fmc = m_engine.Core().FmcOrRaise();
    CommandRecord record;
    while (fmc.GetNextRecord(record)) {
    }
}

void ReportCompletion::Append(const std::string& line) {
    EngineCore& core = m_engine.Core();
    // A return of 0 counts as not appended; the operator is told, and completion goes on without
    // the line.
    if (core.FmcOrRaise().AppendRecord(recordFlag::kExecutable, line) == 0)
        core.MessageWithTitle(modStringRes::GetText(textId::kRecordNotAdded), msgbox::kOkOnly,
                              modStringRes::GetText(textId::kReportTitle));
}

bool ReportCompletion::PostNewRecords() {
    EngineCore& core = m_engine.Core();
    Measure& agent = core.Agent();
    CommandRecord record;
    // Only records flagged as sent go to the host; all the others are read past.
    while (core.FmcOrRaise().GetNextRecord(record)) {
        if (!record.IsSent()) continue;
        core.Send(record.text);
        // Termination while sending ends posting. Complete then stops without recording the
        // feature.
        if (core.Terminated()) return false;
        // A Cancel while the feature's own records go out cancels the feature: the record still
        // running is stopped, and the next post would clear the flag and go on.
        if (agent.Cancel()) {
            // The abort is sent only when the agent is still busy with a command.
            if (agent.Busy()) agent.AbortCommand(agent.LastCommandId());
            return false;
        }
    }
    return true;
}

void ReportCompletion::RecordFeatureBlock(const std::string& label) {
    EngineCore& core = m_engine.Core();
    FeatureCalculation& fmc = core.FmcOrRaise();
    fmc.ResetCommandList();
    // The block starts with "3", then "Scan" or "Measure" joined to the label (for example
    // "MeasureCIR1"), then the text of each sent record read after ResetCommandList.
    std::vector<Variant> block{Variant("3"), Variant(std::string(fmc.ScanMode() ? "Scan" : "Measure") + label)};
    CommandRecord record;
    while (fmc.GetNextRecord(record))
        if (record.IsSent()) block.emplace_back(record.text);
    core.Agent().RecordInstructions(VariantArray::FromVector(std::move(block)));
}

// ---------------------------------------------------------------- the end of the engine

void ReportCompletion::SaveSettings() {
    Measure& agent = m_engine.Core().Agent();
    const auto context = agent.Context();
    // Without a context or an information file, nothing is written.
    if (!context) return;
    const std::string file = context->ProgramInformationFile();
    if (file.empty()) return;
    // Settings that cannot be written are only a convenience lost for the next feature.
    modUtilities::WriteIni(file, kSettingsSection, agent.FeatureName(), std::to_string(agent.PointsNeeded()));
    modUtilities::WriteIni(file, kSettingsSection, "Mode", std::to_string(agent.Mode()));
    modUtilities::WriteIni(file, kSettingsSection, "Process", std::to_string(agent.Process()));
    modUtilities::WriteIni(file, kSettingsSection, "ProbeComp", agent.ProbeComp() ? "True" : "False");
}

EngineParts WithReportCompletion(EngineParts parts) {
    // Replaces the completion factory in the given parts, so an engine built from them uses
    // ReportCompletion.
    parts.completion = [](WizardEngine& engine) -> std::unique_ptr<CompletionSteps> {
        return std::make_unique<ReportCompletion>(engine);
    };
    return parts;
}

}  // namespace quillmet
