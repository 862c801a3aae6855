// WizardEngine: MainThread, the steps of the wizard and their transitions.
#include "engine/WizardEngine.h"

#include "agent/Measure.h"
#include "agent/Monitor.h"
#include "agent/ProgramState.h"
#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "support/RegEntry.h"
#include "support/TextId.h"
#include "support/modStringRes.h"

namespace quillmet {
namespace {

// The source named in every AgentError this file raises.
constexpr const char* kAgentSource = "Quillmet.Measure";
// The run time's number for a failure that is not one of the system's own errors.
constexpr int32_t kInternalError = 51;
// Auto-feature mode lets the host settle before the window hides itself.
constexpr MessageLoop::Milliseconds kAutoFeatureSettle{300};
// Converts the doubled clearance to inches when the calculation object works in inches.
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

// Members are built in declaration order, so m_core exists before the parts that take it by
// reference, and m_acquisition before m_programs, which holds it too.
WizardEngine::WizardEngine(Measure& agent, const EngineParts& parts)
    : m_agent(agent),
      m_parts(parts),
      m_core(agent, parts.messageBox),
      m_acquisition(m_core),
      m_programs(m_core, m_acquisition),
      m_scan(m_core),
      m_list(m_core) {}

WizardEngine::~WizardEngine() = default;

// ---------------------------------------------------------------- the run

void WizardEngine::MainThread() {
    // The host may release the agent while the wizard waits; the run keeps it until it ends.
    std::shared_ptr<Dispatchable> keepAlive = m_agent.weak_from_this().lock();
    try {
        Start();
        // After Terminate the loop touches nothing more, not even CompleteAgent.
        if (m_agent.Terminated()) return;
        if (m_agent.Cancel()) {  // the host's cancel during the start would be lost to the first post
            m_agent.CompleteAgent(true);
            return;
        }
        // Each pass runs the current step once; Terminated and Cancel are checked after every step
        // before any transition is taken.
        for (;;) {
            const int16_t step = m_agent.WizardStep();
            // Returning to the mode page forgets the pages shown before it, so Back can never lead
            // back past Mode.
            if (step == wizardStep::kMode) m_agent.History().clear();
            // The plot flag starts clear whenever a feature is chosen or measured afresh.
            if (step == wizardStep::kMode || step == wizardStep::kMeasure) Program().plotFlag = false;
            const StepOutcome outcome = RunStep(step);
            if (m_agent.Terminated()) return;
            if (m_agent.Cancel()) {
                m_agent.CompleteAgent(true);
                return;
            }
            // kDone ends the loop with the step number unchanged; only this path saves settings
            // and completes without cancelling.
            if (outcome == StepOutcome::kDone) break;
            m_agent.SetWizardStep(NextStep(step, outcome));
        }
        Completion().SaveSettings();
        m_agent.CompleteAgent(false);
    } catch (const AgentError& error) {
        // After Terminate the host has let the agent go: nothing is shown and nothing reported.
        if (m_agent.Terminated()) return;
        // The step shown in the message is the one running when the error was raised.
        ShowRunError(error.Number(), error.Description(), m_agent.WizardStep());
        m_agent.CompleteAgent(true);
    } catch (const std::exception& error) {
        if (m_agent.Terminated()) return;
        // Exceptions that are not AgentError are reported under kInternalError with their own
        // text.
        ShowRunError(kInternalError, error.what(), m_agent.WizardStep());
        m_agent.CompleteAgent(true);
    }
}

void WizardEngine::Start() {
    Measure& agent = m_agent;
    // The run starts at Mode; the streamlined and auto-feature branches below may move it to
    // Measure.
    agent.SetWizardStep(wizardStep::kMode);
    agent.SetAutoWindowShown(false);
    Program().plotFlag = false;
    auto monitor = std::make_shared<Monitor>();
    agent.SetMonitor(monitor);
    // A new monitor is created and handed to the agent on every run before it is initialised.
    monitor->Initialize(agent.Context());

    CoreData& mlb = m_core.MlbOrRaise();
    // The active plane is the value of s1 less one.
    agent.SetActivePlane(static_cast<int16_t>(mlb.s1() - 1));
    const bool autoFeature = agent.AutoFeatureMode();
    // All three conditions must hold; otherwise streamlined mode is explicitly cleared so an
    // earlier run's setting does not carry over.
    if (mlb.MpOnLine() && agent.DCCAvailable() && !agent.DesignMode()) {
        // Streamlined: the machine is on line with DCC, so the wizard starts at the measuring page.
        agent.SetStreamlinedMode(true);
        agent.SetScanMode(0);
        m_scan.ClearScanMode();
        agent.SetProcess(0);
        agent.SetProbeComp(true);
        agent.SetOkToBack(false);
        agent.SetDriveButtonEnabled(true);
        // Automatic plane selection is used only outside auto-feature mode.
        if (agent.AutoPlaneAllowed() && !autoFeature) agent.SetActivePlane(0);
        agent.SetWizardStep(wizardStep::kMeasure);
    } else {
        agent.SetStreamlinedMode(false);
    }

    // Auto-feature mode goes to Measure even when the machine is not streamlined, and uses mode 1
    // with DCC or 0 without it.
    if (autoFeature) {
        agent.SetScanMode(0);
        m_scan.ClearScanMode();
        agent.SetProcess(0);
        agent.SetProbeComp(true);
        agent.SetMode(agent.DCCAvailable() ? 1 : 0);
        agent.SetDriveButtonEnabled(true);
        agent.SetWizardStep(wizardStep::kMeasure);
        // Waits up to 300 ms, returning early if the host terminates; a terminated run must not
        // touch the window.
        MessageLoop::Current().WaitUntil([&agent] { return agent.Terminated(); }, kAutoFeatureSettle);
        if (agent.Terminated()) return;
        m_core.Window()->Hide();
    } else {
        auto window = m_core.Window();
        // Point-touch mode and both qualify options start hidden, and the scan option is set to 0
        // to match the cleared scan mode.
        window->SetPointTouchModeVisible(false);
        window->SetQualifyOptionVisible(0, false);
        window->SetQualifyOptionVisible(1, false);
        window->Show();
        window->SetScanOptValue(0);
    }
}

// Each step function is called by its step number; an unknown number raises an error that
// MainThread reports, ending the feature.
StepOutcome WizardEngine::RunStep(int16_t step) {
    switch (step) {
        case wizardStep::kMode: return ModeStep();
        case wizardStep::kProcess: return ProcessStep();
        case wizardStep::kPlane: return PlaneStep();
        case wizardStep::kMeasure: return MeasureStep();
        case wizardStep::kProgram: return ProgramStep();
        case wizardStep::kData: return DataStep();
        case wizardStep::kMotionList: return MotionListStep();
        case wizardStep::kCompletion: return CompletionStep();
        case wizardStep::kScan: return ScanStep();
        case wizardStep::kRecognition: return RecognitionStep();
        default:
            throw AgentError(vbError::kInvalidProcedureCall, kAgentSource,
                             "no such wizard step: " + std::to_string(step));
    }
}

// Outcomes that name their target are resolved first; only kForward depends on the current step.
int16_t WizardEngine::NextStep(int16_t step, StepOutcome outcome) {
    switch (outcome) {
        case StepOutcome::kStay:
        case StepOutcome::kDone: return step;
        case StepOutcome::kBack: return StepBack();
        case StepOutcome::kToMotionList: return wizardStep::kMotionList;
        case StepOutcome::kToMode: return wizardStep::kMode;
        case StepOutcome::kToMeasure: return wizardStep::kMeasure;
        case StepOutcome::kForward: break;
    }
    switch (step) {
        case wizardStep::kMode: return wizardStep::kProcess;
        case wizardStep::kProcess: return wizardStep::kPlane;
        case wizardStep::kPlane: return wizardStep::kMeasure;
        // Auto-feature mode skips the feature programs and recognises the feature instead.
        case wizardStep::kMeasure: return m_agent.AutoFeatureMode() ? wizardStep::kRecognition : wizardStep::kProgram;
        case wizardStep::kProgram: return wizardStep::kData;
        case wizardStep::kData: {
            // Scan modes 1 and 2 go through the scan page; mode 0 or any other value goes straight
            // to the motion list.
            const int16_t scan = m_agent.ScanMode();
            return scan == 1 || scan == 2 ? wizardStep::kScan : wizardStep::kMotionList;
        }
        case wizardStep::kMotionList: return wizardStep::kCompletion;
        case wizardStep::kScan:
        case wizardStep::kRecognition: return wizardStep::kMotionList;
        // A step with no successor stays where it is.
        default: return step;
    }
}

void WizardEngine::ShowRunError(int32_t number, const std::string& description, int16_t step) {
    // The error reads as its number, a colon and the quoted description, for example 11: "division
    // by zero: ...".
    const std::string error = std::to_string(number) + ": \"" + description + "\"";
    const std::string text = modStringRes::GetTextFormatted(113092, error, static_cast<int32_t>(step));
    m_core.MessageWithTitle(text, msgbox::kCritical, modStringRes::GetText(textId::kReportTitle));
}

// Created on first use from the factory in the engine parts and kept for the rest of the run; a
// missing factory raises an error instead.
CompletionSteps& WizardEngine::Completion() {
    if (!m_completion) {
        if (!m_parts.completion)
            throw AgentError(vbError::kObjectVariableNotSet, kAgentSource, "the completion steps are not installed");
        m_completion = m_parts.completion(*this);
    }
    return *m_completion;
}

// Same lazy creation as Completion: built once from its factory, or an error when none was given.
MotionListActions& WizardEngine::Actions() {
    if (!m_actions) {
        if (!m_parts.motionListActions)
            throw AgentError(vbError::kObjectVariableNotSet, kAgentSource, "the motion list actions are not installed");
        m_actions = m_parts.motionListActions(*this);
    }
    return *m_actions;
}

// ---------------------------------------------------------------- the steps

StepOutcome WizardEngine::ModeStep() {
    Measure& agent = m_agent;
    // Back is never offered on the first page.
    agent.SetOkToBack(false);
    agent.SetScanMode(0);
    m_scan.ClearScanMode();
    // The active plane is reset from the machine data each time the mode page runs.
    agent.SetActivePlane(static_cast<int16_t>(m_core.MlbOrRaise().s1() - 1));
    // Design mode shows no page: manual mode with probe compensation, straight on.
    if (agent.DesignMode()) {
        agent.SetMode(0);
        agent.SetProbeComp(true);
        return StepOutcome::kForward;
    }
    m_core.ShowPage(wizardStep::kMode);
    m_core.WaitForOperator();
    // Without Advance the step stays; the loop's Cancel and Terminated checks decide whether the
    // page simply shows again.
    if (!agent.Advance()) return StepOutcome::kStay;
    RegEntry entry;
    // The verify-compensation choice is stored in the registry only when the operator goes on.
    entry.CreateKey("Common\\VerifyComp");
    entry.SetBoolean("VerifyComp", agent.VerifyProbeComp());
    return StepOutcome::kForward;
}

StepOutcome WizardEngine::ProcessStep() {
    Measure& agent = m_agent;
    agent.SetOkToBack(true);
    if (agent.DesignMode()) {
        agent.SetProcess(0);
        return StepOutcome::kForward;
    }
    m_core.ShowPage(wizardStep::kProcess);
    for (;;) {
        // In auto mode with the machine on line, positions are taught instead of waiting for a
        // button.
        if (m_core.MlbOrRaise().MpOnLine() && agent.AutoMode())
            m_list.TeachPositions();
        else
            m_core.WaitForOperator();
        if (agent.bAck()) return StepOutcome::kBack;
        if (agent.OperatorLeft()) return StepOutcome::kStay;
        // Teaching (and, by hand, skipping) measures later from the list, which needs the offsets.
        const bool measuresLater = agent.AutoMode() ? agent.TeachMode() : agent.TeachMode() || agent.SkipMode();
        // Offsets are asked for only when extras are needed and the feature is measured later; a
        // refusal shows the extras and waits again on the same page.
        if (agent.ExtrasNeeded() && measuresLater && !OffsetsGiven()) {
            m_core.Window()->SetExtras();
            m_core.SetPointer(pointer::kDefault);
            continue;
        }
        return StepOutcome::kForward;
    }
}

StepOutcome WizardEngine::PlaneStep() {
    Measure& agent = m_agent;
    agent.SetOkToBack(true);
    // Design mode and features that are not two-dimensional have no plane page.
    if (agent.DesignMode() || !agent.Feature2D()) return StepOutcome::kForward;
    m_core.ShowPage(wizardStep::kPlane);
    m_core.WaitForOperator();
    if (agent.OperatorLeft()) return StepOutcome::kStay;
    if (agent.bAck()) return StepOutcome::kBack;
    return StepOutcome::kForward;
}

StepOutcome WizardEngine::MeasureStep() {
    Measure& agent = m_agent;
    const bool autoFeature = agent.AutoFeatureMode();
    // Back is offered only when the wizard did not skip straight here.
    agent.SetOkToBack(!(agent.DesignMode() || agent.StreamlinedMode()));
    agent.SetSkipToReport(false);
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    if (!autoFeature) {
        if (agent.StreamlinedMode() && agent.AutoPlaneAllowed()) agent.SetActivePlane(0);
        // Auto-feature mode keeps the feature already in the calculation object; otherwise a new
        // one of the chosen type is started.
        fmc.NewFeature(agent.ChosenFeatureType());
    }
    CoreData& mlb = m_core.MlbOrRaise();
    fmc.SetLinearResolution(mlb.S6A(CoreData::kLengthDecimals));
    fmc.SetInchMode(mlb.Inches());
    fmc.SetProbeCompState(agent.ProbeComp());
    fmc.SetAutoMode(agent.AutoMode());
    m_scan.ApplyScanMode();
    // The track speed is asked for only with an analog probe; the host may end the page while it
    // answers.
    if (agent.AnalogMode()) {
        m_scan.QueryTrackSpeed();
        if (agent.OperatorLeft()) return StepOutcome::kStay;
    }
    if (agent.AutoMode()) {
        fmc.SetAltitude(mlb.Altitude());
        fmc.SetClearance(mlb.Clearance());
        fmc.SetTeachMode(agent.TeachMode());
    } else {
        fmc.SetPrompt(agent.Prompt());
    }
    // With automatic plane choice the calculation object keeps its own plane.
    if (!agent.AutoPlane()) fmc.SetActivePlane(agent.ActivePlane());

    // Teaching and skipping measure later, from the motion list.
    if (agent.TeachMode() || agent.SkipMode()) return StepOutcome::kForward;

    // The point count restarts at zero each time points are taken.
    agent.SetPointsTaken(0);
    // The slider offers the default number of points up to 25, and only outside auto-feature mode.
    if (!autoFeature) m_core.Window()->SetSliderRange(static_cast<int16_t>(agent.DefaultPoints()), 25);
    m_core.ShowPage(wizardStep::kMeasure);
    // Auto-feature mode sends only "MN"; otherwise "CB INTERNAL" goes before it in the same unit.
    if (autoFeature)
        m_core.SendUnit({"MN"});
    else
        m_core.SendUnit({"CB INTERNAL", "MN"});
    if (agent.OperatorLeft()) return StepOutcome::kStay;
    m_core.Window()->InitComplete();
    // Returns once enough points are taken or the page ends; the loop below then reads how it
    // ended.
    m_acquisition.AcquirePoints();
    for (;;) {
        if (agent.bAck()) return StepOutcome::kBack;
        if (agent.OperatorLeft()) return StepOutcome::kStay;
        if (agent.Drive()) {
            // The operator drives the machine to positions first; the page then starts again,
            // with Drive no longer offered.
            agent.SetDrive(false);
            m_list.TeachPositions();
            agent.SetDriveButtonEnabled(false);
            return StepOutcome::kStay;
        }
        // A manual offset plane without offsets shows the extras and waits, then checks every exit
        // again.
        if (agent.ChosenFeatureType() == featureType::kOffsetPlane && !agent.AutoMode() && !OffsetsGiven()) {
            m_core.Window()->SetExtras();
            m_core.WaitForOperator();
            continue;
        }
        // Advanced leaves streamlined mode and restarts from the mode page.
        if (agent.Advanced()) {
            agent.SetStreamlinedMode(false);
            return StepOutcome::kToMode;
        }
        return StepOutcome::kForward;
    }
}

StepOutcome WizardEngine::ProgramStep() {
    Measure& agent = m_agent;
    agent.SetOkToBack(true);
    // The hourglass shows while the feature programs run.
    m_core.SetPointer(pointer::kHourglass);
    const bool failed = m_programs.Run();
    if (agent.bAck()) return StepOutcome::kBack;
    if (agent.OperatorLeft()) return StepOutcome::kStay;
    // A failed run is reported with message 113024 and leads back.
    if (failed) {
        m_core.Message(113024, msgbox::kExclamation);
        return StepOutcome::kBack;
    }
    // Feature data is computed only after the programs succeed and the operator stayed.
    m_core.FmcOrRaise().ComputeFeatureData();
    return StepOutcome::kForward;
}

StepOutcome WizardEngine::DataStep() {
    Measure& agent = m_agent;
    agent.SetOkToBack(true);
    // A report request turns scanning off, still prepares the plot object, and goes straight to
    // the motion list.
    if (agent.SkipToReport()) {
        m_scan.ClearScanMode();
        m_scan.PreparePlotObject();
        return StepOutcome::kToMotionList;
    }
    // Only auto mode without teaching shows the data page; otherwise the step goes on at once.
    if (agent.AutoMode() && !agent.TeachMode()) {
        m_core.Window()->SetFeatureData();
        m_core.ShowPage(wizardStep::kData);
        for (;;) {
            m_core.SetPointer(pointer::kDefault);
            m_core.WaitForOperator();
            if (agent.bAck()) return StepOutcome::kBack;
            if (agent.OperatorLeft()) return StepOutcome::kStay;
            const bool accepted = agent.ExtrasNeeded() ? OffsetsGiven() : true;
            if (!accepted) continue;
            // An internal round feature whose size leaves no room for the probe is refused with
            // message 113105, and the page waits again.
            if (InternalRoundFeature() && !ClearanceFits()) {
                if (agent.OperatorLeft()) return StepOutcome::kStay;
                m_core.Message(113105, msgbox::kInformation);
                // Any report request is cleared before the page is answered again.
                agent.SetSkipToReport(false);
                continue;
            }
            break;
        }
    }
    // The touch pitch and plot object are derived after the operator's data is in, and scan mode
    // reapplied after any earlier clearing.
    m_scan.PreparePlotObject();
    m_scan.ApplyScanMode();
    return StepOutcome::kForward;
}

StepOutcome WizardEngine::MotionListStep() {
    Measure& agent = m_agent;
    agent.SetOkToBack(true);
    // The list is built in every mode; only auto mode without a report request shows and runs it.
    m_list.BuildCommandList();
    if (agent.OperatorLeft()) return StepOutcome::kStay;
    if (!agent.AutoMode() || agent.SkipToReport()) return StepOutcome::kForward;

    m_core.ShowPage(wizardStep::kMotionList);
    // The list starts running as soon as its page is shown.
    m_list.StartList();
    for (;;) {
        // A Cancel pressed while commands ran would be cleared by the wait.
        if (agent.OperatorLeft()) return StepOutcome::kStay;
        m_core.WaitForOperator();
        if (agent.OperatorLeft()) return StepOutcome::kStay;
        // Going back first restarts the list so its commands run again next time.
        if (agent.bAck()) {
            m_list.RestartList();
            return StepOutcome::kBack;
        }
        if (agent.Advance()) {
            // Next runs the rest of the list; at its end the step is over when enough points
            // were taken.
            m_core.Window()->MEButtonClick("Start");
            // An edit asked for while the list ran is handled after the run.
            if (agent.PendingEdit() != 0) Actions().HandleEdit(agent.PendingEdit());
            if (agent.OperatorLeft()) return StepOutcome::kStay;
            // Only at the list's end is the point count judged; too few points give a message and
            // the page waits again.
            if (m_core.Window()->MEEnd()) {
                if (EnoughPointsForList()) return StepOutcome::kForward;
                m_core.Message(textId::kNotEnoughPoints, msgbox::kInformation);
            }
        } else if (agent.PendingEdit() != 0) {
            Actions().HandleEdit(agent.PendingEdit());
        }
    }
}

StepOutcome WizardEngine::CompletionStep() {
    // Completion's outcomes map one-to-one onto step outcomes.
    switch (Completion().Complete()) {
        case CompletionOutcome::kDone: return StepOutcome::kDone;
        case CompletionOutcome::kMeasureFromMode: return StepOutcome::kToMode;
        case CompletionOutcome::kMeasureFromPoints: return StepOutcome::kToMeasure;
    }
    // Reached only for a value outside the enumeration, which ends the feature.
    return StepOutcome::kDone;
}

StepOutcome WizardEngine::ScanStep() {
    Measure& agent = m_agent;
    agent.SetOkToBack(true);
    // The scan page runs only in auto mode without teaching.
    if (!agent.AutoMode() || agent.TeachMode()) return StepOutcome::kForward;
    m_core.ShowPage(wizardStep::kScan);
    do {
        m_core.SetPointer(pointer::kDefault);
        m_core.WaitForOperator();
        if (agent.bAck()) return StepOutcome::kBack;
        if (agent.OperatorLeft()) return StepOutcome::kStay;
    } while (!ScanDistancesValid());
    return StepOutcome::kForward;
}

StepOutcome WizardEngine::RecognitionStep() {
    // After recognition SkipToReport is set, so the motion list step builds its list but shows no
    // page.
    Completion().RecogniseFeature();
    if (m_agent.OperatorLeft()) return StepOutcome::kStay;
    m_agent.SetSkipToReport(true);
    return StepOutcome::kForward;
}

// ---------------------------------------------------------------- decisions

int16_t WizardEngine::StepBack() {
    auto& history = m_agent.History();
    // A last entry equal to the current step is dropped first: history Mode, Process, Plane while
    // on Plane leads to Process.
    if (!history.empty() && history.back() == m_agent.WizardStep()) history.pop_back();
    // With no page before this one there is nowhere to go back to: the step shows again.
    if (history.empty()) return m_agent.WizardStep();
    const int16_t previous = history.back();
    history.pop_back();
    return previous;
}

bool WizardEngine::OffsetsGiven() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // Either offset being nonzero is enough; only with both zero is the operator asked.
    if (fmc.Offset() != 0 || fmc.Offset2() != 0) return true;
    const int16_t answer = m_core.Message(113026, msgbox::kQuestion | msgbox::kYesNo);
    // A terminated host counts as yes so the caller reaches its exit checks at once.
    if (m_agent.Terminated()) return true;
    // Any answer other than No lets the step go on without offsets.
    return answer != msgbox::kNo;
}

bool WizardEngine::ScanDistancesValid() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // A circle may be scanned either way round; other features only forwards. A backward touch
    // distance is refused here even beside a slice distance: the calculation object builds no targets
    // for it, and the feature, with its measured points, would be cancelled.
    const bool circle = m_agent.ChosenFeatureType() == featureType::kCircle;
    const bool backwards = !circle && fmc.DistTouch() < 0;
    // A circle with DistTouch -5 and DistSlice 0 passes; a line with DistTouch -5 fails even with
    // DistSlice 3, and any feature with both at 0 fails.
    if (!backwards && (fmc.DistSlice() > 0 || (circle ? fmc.DistTouch() != 0 : fmc.DistTouch() > 0))) return true;
    m_core.Message(124030, msgbox::kQuestion);
    return false;
}

bool WizardEngine::InternalRoundFeature() {
    // Only internal features of the listed round kinds count.
    if (!m_agent.FeatureInternal()) return false;
    switch (m_agent.ChosenFeatureType()) {
        case featureType::kCircle:
        case featureType::kCone:
        case featureType::kCylinder:
        case featureType::kEllipse:
        case featureType::kRadialPoint:
        case featureType::kSphere:
        case featureType::kStepCylinder:
        case featureType::kWidth: return true;
        default: return false;
    }
}

bool WizardEngine::ClearanceFits() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // The clearance counts on both sides: 2 mm gives 4 mm, or 4 / 25.4, about 0.157, in inch mode.
    double clearance = 2 * fmc.Clearance();
    if (fmc.InchMode()) clearance /= kMillimetresPerInch;
    const double needed = clearance + m_agent.QueryProbeSize();
    switch (m_agent.ChosenFeatureType()) {
        case featureType::kCircle:
        case featureType::kCylinder:
        case featureType::kRadialPoint:
        case featureType::kSphere:
        // The diameter must be strictly larger than the clearance plus the probe size.
        case featureType::kWidth: return fmc.Diameter() > needed;
        case featureType::kCone:
        // Both diameters must leave room.
        case featureType::kStepCylinder: return fmc.Diameter() > needed && fmc.Diameter2() > needed;
        // For an ellipse twice Diameter2 is compared with the needed room.
        case featureType::kEllipse: return 2 * fmc.Diameter2() > needed;
        // Any other type never fits, though InternalRoundFeature gates every caller to the listed
        // types.
        default: return false;
    }
}

bool WizardEngine::EnoughPointsForList() {
    const bool teach = m_agent.TeachMode();
    // Enough when scanning without teaching, when the taken points reach the default, or when
    // teaching has run a scan command.
    return (m_core.FmcOrRaise().ScanMode() && !teach) || m_agent.PointsTaken() >= m_agent.DefaultPoints() ||
           (teach && m_agent.ScanCommandRun());
}

// ---------------------------------------------------------------- members the windows call

void WizardEngine::DeletePoint() { m_acquisition.DeletePoint(); }
// The window's list calls pass straight to the motion list.
void WizardEngine::MELoadCommandList() { m_list.LoadCommandList(); }
void WizardEngine::MESetCommand(const std::string& sKey) { m_list.SetCommand(sKey); }
void WizardEngine::InternalInsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType) {
    m_list.InsertCommand(sKey, sCmd, iType);
}

}  // namespace quillmet
