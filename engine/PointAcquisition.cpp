// PointAcquisition: the probing loop, point deletion and the change to the full wizard.
#include "engine/PointAcquisition.h"

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "engine/EngineCore.h"
#include "platform/AsciiCase.h"
#include "platform/automation/VariantArray.h"
#include "support/RegEntry.h"
#include "support/TextId.h"
#include "support/modStringRes.h"

namespace quillmet {
namespace {

// Stops the outstanding probing command ahead of the queue.
constexpr const char* kStopProbing = "%&17=1";
// Deletes the last point at the host, ahead of the queue.
constexpr const char* kDeleteLastPoint = "8&DV";
constexpr int32_t kAutoFeatureShownEvent = 19;
constexpr size_t kStoredVectors = 100;

// The probing command: C and R always, Q when the touch is not qualified, I in the wizard (not in
// auto-feature mode).
std::string ProbingCommand(bool autoFeature, bool qualify) {
    return std::string("QQ $CR") + (qualify ? "" : "Q") + (autoFeature ? "" : "I");
}

}  // namespace

PointAcquisition::PointAcquisition(EngineCore& core) : m_core(core) {}

void PointAcquisition::AcquirePoints() {
    Measure& agent = m_core.Agent();
    const bool autoFeature = agent.AutoFeatureMode();
    agent.SetQualifyActive(true);

    // The user's touch mode: anything but "QUALIFY" (in any case) turns qualifying off.
    {
        RegEntry entry;
        std::string userKey = agent.Context() ? agent.Context()->UserKey() : std::string();
        if (entry.TestKey(userKey)) {
            entry.OpenKey(userKey);
            std::string touchMode = entry.GetString("TouchMode");
            if (!touchMode.empty() && AsciiCase::Upper(touchMode) != "QUALIFY") agent.SetQualifyActive(false);
        }
    }
    bool qualify = agent.QualifyActive();
    std::string command = ProbingCommand(autoFeature, qualify);

    if (autoFeature) {
        if (agent.QueryVersionTwo()) command += "SD";
    } else if (agent.ChosenFeatureType() == featureType::kPoint ||
               agent.ChosenFeatureType() == featureType::kRadialPoint) {
        m_core.Window()->SetQualifyOption(qualify ? 1 : 0, true);
        m_core.FmcOrRaise().SetQualifyPoint(qualify);
    }

    bool firstPoint = true;
    for (;;) {
        m_core.Send(command, false);
        while (agent.QualifyChanged() && !agent.Terminated()) {
            // The operator switched qualifying: stop the waiting command and probe the new way.
            qualify = agent.QualifyValue();
            command = ProbingCommand(false, qualify);
            m_core.FmcOrRaise().SetQualifyPoint(qualify);
            agent.PostPriorityAndWait(kStopProbing);
            m_core.Send(command, false);
        }
        if (OperatorMovedOn()) {
            agent.PostPriorityAndWait(kStopProbing);
            return;
        }

        bool done = false;
        switch (m_core.Status()) {
            case CoreData::kPointDeleted: m_core.Window()->DeletePoint(); break;
            case CoreData::kOperatorFinished:
                if (agent.PointsTaken() > 0) {
                    agent.SetAdvance(true);
                    done = true;
                }
                break;
            case CoreData::kMoveRecorded:
                m_core.Send("QP");
                if (!OperatorMovedOn()) agent.RecordInstructions(VariantArray::Of({"2", m_core.RecordedMoveLine()}));
                break;
            case 0: done = TakePoint(qualify, firstPoint); break;
            default: break;  // a machine error: probe again
        }
        if (agent.Terminated()) return;
        UpdateDriveButton();
        if (done) return;
        // A button pressed during a follow-up command (QP, QV, PO D) ends the page as it would
        // have ended the probing command; the next post would otherwise clear it.
        if (OperatorMovedOn()) {
            agent.PostPriorityAndWait(kStopProbing);
            return;
        }
    }
}

bool PointAcquisition::OperatorMovedOn() {
    const Measure& agent = m_core.Agent();
    return agent.Terminated() || agent.Operator().MovedOn() || agent.SkipToReport();
}

bool PointAcquisition::TakePoint(bool qualify, bool& firstPoint) {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    CoreData& mlb = m_core.MlbOrRaise();
    const bool snapshot = mlb.Snapshot();
    if (agent.AutoFeatureMode()) {
        auto window = m_core.Window();
        if (!window->Visible()) {
            if (auto context = agent.Context(); context && !agent.Terminated())
                context->MonitorEventPost(kAutoFeatureShownEvent, Variant());
            agent.SetAutoWindowShown(true);
            window->Show();
        }
        agent.SetPointsTaken(
            fmc.AddPoint(mlb.Actual(reportData::kX), mlb.Actual(reportData::kY), mlb.Actual(reportData::kZ)));
        if (snapshot) mlb.Reset();
        // The probe's vector at the point, for recognising the feature later.
        m_core.Send("QV");
        if (agent.Terminated()) return true;
        // A button pressed while the vector was asked for ends the page: the registers may not
        // hold the answer, and the next post would clear the button.
        if (OperatorMovedOn()) {
            m_core.Window()->MeasureComplete(true);
            return false;
        }
        const std::array<double, 3> vector{mlb.S7(), mlb.s8(), mlb.s10()};
        if (firstPoint) {
            agent.FirstPointVector() = vector;
            firstPoint = false;
        }
        if (agent.PointsTaken() >= 1 && static_cast<size_t>(agent.PointsTaken()) <= kStoredVectors)
            agent.PointVectors()[static_cast<size_t>(agent.PointsTaken() - 1)] = vector;
        m_core.Send("PO D");
        if (agent.Terminated()) return true;
    } else {
        agent.SetPointsTaken(fmc.AddPoint(mlb.S7(), mlb.s8(), mlb.s10()));
        if (snapshot) mlb.Reset();
    }
    m_core.Window()->MeasureComplete(true);
    if (agent.AutoFeatureMode()) return agent.PointsTaken() >= kAutoFeatureMaxPoints;
    return agent.PointsTaken() == agent.PointsNeeded() && (qualify || !agent.AllowMorePoints());
}

void PointAcquisition::UpdateDriveButton() {
    Measure& agent = m_core.Agent();
    if (agent.PointsTaken() == 0 && agent.DriveButtonEnabled())
        m_core.Window()->EnableDriveButton();
    else
        m_core.Window()->DisableDriveButton();
}

void PointAcquisition::DeletePoint() {
    Measure& agent = m_core.Agent();
    agent.InternalPostPriority(kDeleteLastPoint);
    agent.SetPointsTaken(m_core.FmcOrRaise().DeletePoint());
    auto window = m_core.Window();
    if (agent.PointsTaken() > 0 || !agent.DriveButtonEnabled())
        window->DisableDriveButton();
    else
        window->EnableDriveButton();
    window->MeasureComplete(false);
}

void PointAcquisition::ChangeToFullWizard() {
    Measure& agent = m_core.Agent();
    ProgramState& program = Program();
    if (program.wizardWindow) program.wizardWindow->Terminate();
    program.wizardWindow.reset();

    std::shared_ptr<WizardWindow> wizard;
    if (const auto& factory = GetWizardWindowFactory()) wizard = factory(false);
    bool started = false;
    if (wizard) {
        bool large = agent.Large(), touch = agent.Touch();
        int32_t language = agent.Context() ? agent.Context()->Language() : 0;
        program.wizardWindow = wizard;
        started = wizard->Initialize(agent, "AUTOFEATURE", language, large, touch);
    }
    if (!started) {
        agent.ReportError(5000, "Dravikon.Measure", modStringRes::GetText(textId::kWizardNotStarted));
        program.wizardWindow.reset();
        return;
    }
    wizard->SetGraphicType(agent.ResolvedTypeName());
    agent.SetWizardStep(wizardStep::kProgram);
}

}  // namespace quillmet
