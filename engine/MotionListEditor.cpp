// MotionListEditor: the toolbar actions of the motion list.
#include "engine/MotionListEditor.h"

#include <cmath>
#include <vector>

#include "agent/AgentDialog.h"
#include "agent/Measure.h"
#include "engine/EngineCore.h"
#include "engine/MotionList.h"
#include "engine/RecordedPoint.h"
#include "engine/WizardEngine.h"
#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

using namespace recordFlag;

// Divides the clearance in RetreatMoveLine when the calculation works in inches: a 5 mm clearance
// becomes about 0.197.
constexpr double kMillimetresPerInch = 25.4;
// The machine's answers and errors the list handles itself.
constexpr int32_t kPointDeleted = -91;
// ShowFailure answers this status with the not-enough-points text rather than a numbered machine
// message.
constexpr int32_t kTooFewPoints = -40;
// A stop made at the machine is no failure to report: ShowFailure shows nothing for it.
constexpr int32_t kStoppedAtMachine = -130;
// Recorded lines: a move, and a point taken by probing.
constexpr int16_t kRecordedMove = 11;
constexpr int16_t kRecordedPoint = 75;
// The window's closing item, which is no record: marking it current shows the list has run out,
// and Insert and Record put a selected END through MESolveKey to get a key to insert before.
constexpr const char* kEnd = "END";
// Posted in Record when a probed point cannot be recorded, so the operator hears it at the
// machine.
constexpr const char* kBeep = "BZ 3,5";

using AsciiCase::Upper;

// True when any bit of flag is set in the record's flags.
bool Has(const CommandRecord& record, int32_t flag) { return (record.flags & flag) != 0; }
bool Live(const CommandRecord& record) { return !Has(record, kDeleted); }
bool LiveListed(const CommandRecord& record) { return Live(record) && Has(record, kListed); }
bool LivePoint(const CommandRecord& record) { return Live(record) && Has(record, kTakesPoint); }
// Case-sensitive and needs the space: only lines that start exactly "VT " get a retreat move in
// StepBack and BackOut.
bool IsTouch(const std::string& text) { return text.starts_with("VT "); }

// A record key as the window knows it; 0 for "END", empty or anything that is no key.
int32_t KeyNumber(const std::string& key) {
    // Only all-digit keys count: "END", "-3" or "12a" all give 0, which Delete treats as no
    // record.
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) return 0;
    return Variant(key).ToLong();
}

}  // namespace

// Holds references into the engine, so the editor must not outlive the engine that built it.
MotionListEditor::MotionListEditor(WizardEngine& engine) : m_core(engine.Core()), m_list(engine.List()) {}

// The retreat distance is cleared so that each action asks the calculation for the clearance and
// the probe size afresh, at most once.
void MotionListEditor::HandleEdit(int32_t code) {
    m_retreatDistance.reset();
    switch (code) {
        case editCode::kPlay: Play(); break;
        case editCode::kStep: Step(); break;
        case editCode::kRestart: m_list.RestartList(); break;
        case editCode::kDelete: Delete(true); break;
        case editCode::kUndelete: Delete(false); break;
        case editCode::kStepBack: StepBack(); break;
        case editCode::kRecord: Record(); break;
        case editCode::kInsert: Insert(); break;
        case editCode::kStop: Stop(); break;
        default: break;  // Pause only stops a running list, which looks for it itself
    }
    // After Terminate nothing more goes to the agent or the window, so the pending edit and the
    // pointer stay as they are.
    if (m_core.Terminated()) return;
    // Clearing the pending edit keeps the next wait from running the same action again; Play read
    // it (for Pause) only while it was running.
    m_core.Agent().SetPendingEdit(0);
    m_core.SetPointer(pointer::kDefault);
}

// ---------------------------------------------------------------- running the list

void MotionListEditor::Play() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    auto window = m_core.Window();
    m_core.SetPointer(pointer::kArrowHourglass);
    window->DisableAll(true);
    CommandRecord record;
    // Walks forward from the calculation's current record. For each live listed record, QP is
    // posted first so that MakeCurrent can store the position the machine stands at as that
    // record's target, which StepBack and BackOut later drive back to.
    bool more = fmc.GetCurrentRecord(record);
    for (; more; more = fmc.GetNextRecord(record)) {
        if (LiveListed(record)) {
            if (Post("QP") == RunResult::kInterrupted) return;
            MakeCurrent(record);
            // A refused point leaves this record current and unrun; the Pause click puts the
            // window into its paused state.
            if (Has(record, kTakesPoint) && !CountPoint()) {
                window->MEButtonClick("Pause");
                break;
            }
        }
        // Hidden and listed records alike run here, as long as they are live and executable.
        if (!Live(record) || !Has(record, kExecutable)) continue;
        const RunResult result = RunRecord(record);
        if (result == RunResult::kInterrupted) return;
        // A failure is shown, then BackOut undoes the record and makes the listed record before it
        // current, and the list pauses.
        if (result == RunResult::kFailed) {
            ShowFailure(m_core.Status());
            if (m_core.Terminated()) return;
            BackOut();
            if (m_core.Terminated()) return;
            window->MEButtonClick("Pause");
            break;
        }
        // Pause is checked only after a record has finished, so the command that is running always
        // completes first.
        if (agent.PendingEdit() == editCode::kPause) {
            // Paused: the list stops at the next motion line, which shows as current.
            if (AdvanceToListed() == RunResult::kInterrupted) return;
            break;
        }
    }
    // more is false only when the records ran out; after a break it stays true and the current
    // mark is left where the loop put it.
    if (!more) window->MESetCurrent(kEnd);
    if (!m_core.Terminated()) window->DisableAll(false);
}

void MotionListEditor::Step() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    auto window = m_core.Window();
    window->DisableAll(true);
    CommandRecord record;
    // No current record means the list is at its end: nothing runs.
    if (!fmc.GetCurrentRecord(record)) {
        window->MESetCurrent(kEnd);
        window->DisableAll(false);
        return;
    }
    // A point the feature no longer needs is not run; the operator has already been told by
    // CountPoint.
    if (LivePoint(record) && !CountPoint()) {
        window->DisableAll(false);
        return;
    }
    // A record that is deleted or not executable runs nothing; Step only advances past it.
    if (Live(record) && Has(record, kExecutable)) {
        if (Has(record, kListed)) {
            if (Post("QP") == RunResult::kInterrupted) return;
            MakeCurrent(record);
        }
        const RunResult result = RunRecord(record);
        if (result == RunResult::kInterrupted) return;
        if (result == RunResult::kFailed) {
            const int32_t status = m_core.Status();
            ShowFailure(status);
            if (m_core.Terminated()) return;
            // A deleted point is undone as a whole; any other failure leaves the record current so
            // that the next Step retries it.
            if (status == kPointDeleted) {
                BackOut();
            } else if (LivePoint(record)) {
                LowerPointsTaken();  // the point was not taken: the next Step counts it again
            }
            if (!m_core.Terminated()) window->DisableAll(false);
            return;
        }
    }
    // After the record succeeded, hidden commands up to the next listed record run at once, so
    // each Step stops on a visible line.
    if (AdvanceToListed() == RunResult::kInterrupted) return;
    window->DisableAll(false);
}

// Starts from the record after the current one. Hidden records are posted as single lines, without
// the "WM XI0" wait that RunRecord adds.
MotionListEditor::RunResult MotionListEditor::AdvanceToListed() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    CommandRecord record;
    while (fmc.GetNextRecord(record)) {
        if (!Live(record)) continue;
        if (Has(record, kListed)) {
            m_core.Window()->MESetCurrent(std::to_string(record.key));
            return RunResult::kDone;
        }
        if (!Has(record, kExecutable)) continue;
        if (Upper(record.text).find("SCAN.SCAN") != std::string::npos) agent.SetScanCommandRun(true);
        if (Post(record.text) == RunResult::kInterrupted) return RunResult::kInterrupted;
    }
    // Reached when no listed record follows: the list shows END.
    m_core.Window()->MESetCurrent(kEnd);
    return RunResult::kDone;
}

// Must follow a QP post: the target is read from the registers (s8, s10, s11) that the query left.
void MotionListEditor::MakeCurrent(const CommandRecord& record) {
    CoreData& mlb = m_core.MlbOrRaise();
    m_core.FmcOrRaise().SetRecordTarget(record.key, mlb.s8(), mlb.s10(), mlb.s11());
    m_core.Window()->MESetCurrent(std::to_string(record.key));
}

// Counts first and checks afterwards. With 4 needed and 4 taken, the count becomes 5; as 5 > 4 and
// more points are not allowed, message 113095 is shown and the count goes back to 4.
bool MotionListEditor::CountPoint() {
    Measure& agent = m_core.Agent();
    agent.SetPointsTaken(agent.PointsTaken() + 1);
    if (agent.PointsTaken() <= agent.PointsNeeded() || agent.AllowMorePoints()) return true;
    m_core.Message(113095, msgbox::kInformation);
    agent.SetPointsTaken(agent.PointsTaken() - 1);
    return false;
}

MotionListEditor::RunResult MotionListEditor::RunRecord(const CommandRecord& record) {
    Measure& agent = m_core.Agent();
    if (Upper(record.text).find("SCAN.SCAN") != std::string::npos) agent.SetScanCommandRun(true);
    // A move is complete only when the machine stands; a touch ends standing.
    const RunResult result =
        Has(record, kTakesPoint) ? PostUnit({record.text}, false) : PostUnit({record.text, "WM XI0"}, false);
    if (result == RunResult::kInterrupted) {
        // The point of a stopped touch was never counted by the machine.
        if (LivePoint(record) && Has(record, kListed)) LowerPointsTaken();
        return result;
    }
    // Gives the list window back its focus after the machine's answer.
    if (!m_core.Terminated()) m_core.Window()->SetFocus();
    // A status of 0 from the machine is success; any other value is a failure that the caller
    // shows and handles.
    return m_core.Status() == 0 ? RunResult::kDone : RunResult::kFailed;
}

MotionListEditor::RunResult MotionListEditor::Post(const std::string& line, std::optional<bool> reportErrors) {
    m_core.Send(line, reportErrors);
    return AfterPost();
}

MotionListEditor::RunResult MotionListEditor::PostUnit(const std::vector<std::string>& lines,
                                                       std::optional<bool> reportErrors) {
    m_core.SendUnit(lines, reportErrors);
    return AfterPost();
}

// The order matters: Terminate counts first, then a finished wait, and only a command still
// running is stopped or aborted.
MotionListEditor::RunResult MotionListEditor::AfterPost() {
    Measure& agent = m_core.Agent();
    if (agent.Terminated()) return RunResult::kInterrupted;
    if (!agent.Busy()) return RunResult::kDone;
    // The wait ended with the command still running: Stop aborts it, any other way out of the
    // page (Cancel) takes it down as well, so that nothing of the list runs on unseen.
    if (agent.PendingEdit() == editCode::kStop) {
        Stop();
    } else {
        agent.AbortCommand(agent.LastCommandId());
    }
    return RunResult::kInterrupted;
}

// Any other status maps to a text number: -57 gives 101057.
void MotionListEditor::ShowFailure(int32_t status) {
    if (status == kStoppedAtMachine) return;
    if (status == kPointDeleted) {
        m_core.Message(113102, msgbox::kInformation);
    } else if (status == kTooFewPoints) {
        m_core.Message(textId::kNotEnoughPoints, msgbox::kInformation);
    } else {
        m_core.Message(101000 + std::abs(status), msgbox::kInformation);
    }
}

// Aborts the last command first; once the agent is terminated the window is left untouched.
void MotionListEditor::Stop() {
    Measure& agent = m_core.Agent();
    agent.AbortCommand(agent.LastCommandId());
    if (agent.Terminated()) return;
    auto window = m_core.Window();
    if (window->RCUActive()) window->SetRCUActive(false);
    window->DisableAll(false);
    // Setting the window's own current key again redraws the current mark after the list was
    // disabled.
    window->MESetCurrent(window->MECurrentKey());
}

// ---------------------------------------------------------------- going back

void MotionListEditor::LowerPointsTaken() {
    Measure& agent = m_core.Agent();
    if (agent.PointsTaken() > 0) agent.SetPointsTaken(agent.PointsTaken() - 1);
}

// Reads the first six comma-separated numbers after "VT ": point x, y, z, then vector i, j, k.
// Fields after the sixth, such as a trailing CV, are never parsed, and fewer than six valid
// numbers give an empty line. Example: "VT 10,20,5,0,0,1" with distance 4 gives "AM X10,Y20,Z9".
std::string MotionListEditor::RetreatMoveLine(const std::string& text) {
    if (!IsTouch(text)) return {};
    std::vector<double> values;
    std::string rest = text.substr(3);
    for (size_t start = 0; values.size() < 6;) {
        const size_t comma = rest.find(',', start);
        // For the last field, comma is npos, so substr takes the rest of the text.
        ParsedNumber number = ParseInvariantNumber(rest.substr(start, comma - start));
        if (!number.Ok()) return {};
        values.push_back(number.value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() < 6) return {};
    // The distance is computed once per action: clearance, turned into inches in inch mode, plus
    // half the probe size. A 2 clearance with a probe size of 4 gives 4.
    if (!m_retreatDistance) {
        FeatureCalculation& fmc = m_core.FmcOrRaise();
        double clearance = fmc.Clearance();
        if (fmc.InchMode()) clearance /= kMillimetresPerInch;
        const double probe = m_core.Agent().QueryProbeSize();
        m_retreatDistance = clearance + probe / 2;
    }
    const double d = *m_retreatDistance;
    return "AM X" + FormatInvariant(values[0] + values[3] * d) + ",Y" + FormatInvariant(values[1] + values[4] * d) +
           ",Z" + FormatInvariant(values[2] + values[5] * d);
}

// GetRecordTarget reports whether the record was ever made current; the move line itself comes
// from MotionList.
MotionListEditor::RunResult MotionListEditor::PostTargetMove(int32_t key) {
    double x = 0, y = 0, z = 0;
    // A line that never ran has no start to go back to (and the origin is no place to drive to).
    if (!m_core.FmcOrRaise().GetRecordTarget(key, x, y, z)) return RunResult::kDone;
    return Post(m_list.TargetMoveLine(key));
}

// Walks backward from the current record. Each live record passed is undone in order: a touch
// retreats, then a point is unmeasured ("UM INTERNAL") and uncounted. The walk stops at the first
// live listed record, and the machine is driven to that record's stored start.
void MotionListEditor::StepBack() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    auto window = m_core.Window();
    window->DisableAll(true);
    CommandRecord start;
    const bool fromRecord = fmc.GetCurrentRecord(start);
    CommandRecord record;
    bool found = false;
    while (!found && fmc.GetPreviousRecord(record)) {
        // Only what ran is undone: a deleted line never moved the machine.
        if (Live(record) && IsTouch(record.text)) {
            const std::string retreat = RetreatMoveLine(record.text);
            if (!retreat.empty() && Post(retreat) == RunResult::kInterrupted) return;
        }
        if (LivePoint(record)) {
            if (Post("UM INTERNAL") == RunResult::kInterrupted) return;
            LowerPointsTaken();
        }
        if (LiveListed(record)) {
            if (PostTargetMove(record.key) == RunResult::kInterrupted) return;
            window->MESetCurrent(std::to_string(record.key));
            found = true;
        }
    }
    // Nothing listed before: the list stays where it was (key 0 is no record: the end).
    if (!found) m_list.SeekRecord(fromRecord ? start.key : 0);
    window->DisableAll(false);
}

// Undoes the current (failed) record: uncounts its point, retreats off a touch and drives back to
// its start. The record's own start stays a target only if it ever became current.
void MotionListEditor::BackOut() {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    auto window = m_core.Window();
    window->DisableAll(true);
    CommandRecord record;
    if (fmc.GetCurrentRecord(record)) {
        if (LivePoint(record)) LowerPointsTaken();
        if (Live(record) && IsTouch(record.text)) {
            const std::string retreat = RetreatMoveLine(record.text);
            if (!retreat.empty() && Post(retreat) == RunResult::kInterrupted) return;
        }
        if (LiveListed(record) && PostTargetMove(record.key) == RunResult::kInterrupted) return;
        CommandRecord previous;
        bool found = false;
        while (!found && fmc.GetPreviousRecord(previous)) found = LiveListed(previous);
        if (found) {
            window->MESetCurrent(std::to_string(previous.key));
        } else {
            // The first motion line failed: it stays the one to run again.
            m_list.SeekRecord(record.key);
            window->MESetCurrent(std::to_string(record.key));
        }
    }
    window->DisableAll(false);
}

// ---------------------------------------------------------------- editing

void MotionListEditor::Delete(bool bDelete) {
    auto window = m_core.Window();
    const std::string key = window->MESelectedKey();
    const int32_t record = KeyNumber(key);
    // The closing item is no record.
    if (record == 0) return;
    window->MEDeleteItem(key, bDelete);
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    if (bDelete)
        fmc.DeleteRecordByKey(record);
    else
        fmc.UndeleteRecordByKey(record);
}

// Opens the insert dialog through the registered factory; a missing factory, a missing dialog or a
// failed start shows message 113023 and inserts nothing.
void MotionListEditor::Insert() {
    Measure& agent = m_core.Agent();
    std::shared_ptr<DccDialog> dialog;
    if (const DccDialogFactory& factory = GetDccDialogFactory()) dialog = factory();
    bool started = false;
    if (dialog) {
        try {
            // An agent error raised during start-up counts as a dialog that did not start.
            started = dialog->Initialize(agent, agent.Touch(), agent.Large());
        } catch (const AgentError&) {
            started = false;
        }
    }
    if (!started) {
        m_core.Message(113023, msgbox::kCritical);
        return;
    }
    auto window = m_core.Window();
    const std::string selected = window->MESelectedKey();
    window->SetMEInsertKey(selected);
    std::string insertKey = selected;
    // END inserts before the key that MESolveKey gives; a selected current item is swapped for the
    // calculation's current record key.
    if (selected == kEnd) {
        insertKey = window->MESolveKey();
    } else if (selected == window->MECurrentKey()) {
        CommandRecord current;
        if (m_core.FmcOrRaise().GetCurrentRecord(current)) insertKey = std::to_string(current.key);
    }
    dialog->SetInsertKey(insertKey);
    const int16_t type = agent.ChosenFeatureType();
    // The compensation type goes to the dialog only for point and radial point features in teach
    // mode with probe compensation on.
    if ((type == featureType::kPoint || type == featureType::kRadialPoint) && agent.TeachMode() && agent.ProbeComp())
        dialog->SetProbeComp(agent.ProbeCompType());
    agent.SetDCCDialog(dialog);
    // While the dialog is modal, the agent holds it. If the agent terminated meanwhile, the dialog
    // is neither terminated here nor released.
    dialog->ShowModal();
    if (!agent.Terminated()) {
        dialog->Terminate();
        agent.SetDCCDialog(nullptr);
    }
}

// ---------------------------------------------------------------- recording from the hand control

void MotionListEditor::Record() {
    Measure& agent = m_core.Agent();
    auto window = m_core.Window();
    m_core.SetPointer(pointer::kArrowHourglass);
    window->DisableAll(true);
    window->SetRCUActive(true);
    const std::string selected = window->MESelectedKey();
    window->SetMEInsertKey(selected);
    const std::string insertKey = selected == kEnd ? window->MESolveKey() : selected;
    const std::vector<std::string> prompt = m_list.TeachPrompt(MotionList::kRecordingText);
    const int16_t type = agent.ChosenFeatureType();
    const bool compensatedPoint =
        (type == featureType::kPoint || type == featureType::kRadialPoint) && agent.ProbeComp();
    while (!agent.OperatorLeft() && agent.PendingEdit() != editCode::kStop) {
        // A two-line prompt is sent as one unit so that both lines show together.
        if (prompt.size() == 1)
            m_core.Send(prompt.front(), false);
        else
            m_core.SendUnit(prompt, false);
        if (agent.Terminated()) return;
        if (agent.Cancel()) {
            agent.AbortCommand(agent.LastCommandId());
            return;
        }
        if (agent.Busy()) break;  // Stop while the machine waits for the answer
        const std::string answer = Upper(m_core.MlbOrRaise().S0D());
        if (answer == "D") {
            if (Post("QP") == RunResult::kInterrupted) return;
            m_list.InsertCommand(insertKey, m_core.RecordedMoveLine(), kRecordedMove);
        } else if (answer == "P") {
            if (Post("PB") == RunResult::kInterrupted) return;
            // A probe whose S7 is not 2 is not recorded: the machine beeps and the prompt is asked
            // again.
            if (m_core.MlbOrRaise().S7() != 2) {
                if (Post(kBeep) == RunResult::kInterrupted) return;
                continue;
            }
            if (Post("RE") == RunResult::kInterrupted) return;
            CoreData& mlb = m_core.MlbOrRaise();
            const std::string format = agent.LinearFormat();
            const double x = mlb.Actual(reportData::kX), y = mlb.Actual(reportData::kY), z = mlb.Actual(reportData::kZ);
            const std::string px = modUtilities::CommandNumber(Variant(x), format);
            const std::string py = modUtilities::CommandNumber(Variant(y), format);
            const std::string pz = modUtilities::CommandNumber(Variant(z), format);
            std::string line;
            // Without compensation, the actual position is recorded as a "SU INTERNAL" line with
            // numbers in the agent's linear format.
            if (!compensatedPoint) {
                line = "SU INTERNAL,X" + px + ",Y" + py + ",Z" + pz;
            } else {
                const std::string vector =
                    type == featureType::kPoint
                        ? recordedPoint::PointVector(agent.ProbeCompType())
                        : recordedPoint::RadialVector(x, y, z, agent.ActivePlane(), agent.ProbeCompType());
                // A compensated point becomes a touch with its vector and CV; an empty vector
                // leaves the line empty.
                if (!vector.empty()) line = "VT " + px + "," + py + "," + pz + "," + vector + ",CV";
            }
            if (line.empty()) {
                // No direction to touch along: nothing is recorded, the machine beeps.
                if (Post(kBeep) == RunResult::kInterrupted) return;
            } else {
                m_list.InsertCommand(insertKey, line, kRecordedPoint);
            }
            // "PO D" follows every probing answer, whether a line was recorded or only the beep
            // was sent.
            if (Post("PO D") == RunResult::kInterrupted) return;
        } else {
            break;
        }
    }
    // Stop aborts and re-enables the window and ends RCU mode, unless the operator has left the
    // page.
    if (!agent.OperatorLeft()) Stop();
}

// Installs a factory: each call builds a new editor bound to the engine it is given.
EngineParts WithMotionListActions(EngineParts parts) {
    parts.motionListActions = [](WizardEngine& engine) -> std::unique_ptr<MotionListActions> {
        return std::make_unique<MotionListEditor>(engine);
    };
    return parts;
}

}  // namespace quillmet
