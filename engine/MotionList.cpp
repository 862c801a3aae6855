// MotionList: generating, loading and starting the motion command list; the teach prompt.
#include "engine/MotionList.h"

#include "agent/Measure.h"
#include "engine/EngineCore.h"
#include "platform/AsciiCase.h"
#include "platform/automation/VariantArray.h"
#include "platform/locale/NumberFormat.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

using AsciiCase::Upper;

// True when any bit of the mask is set in the record's flag word.
bool Has(const CommandRecord& record, int32_t flag) { return (record.flags & flag) != 0; }

}  // namespace

MotionList::MotionList(EngineCore& core) : m_core(core) {}

// Asks the calculation object for a command list covering the agent's needed points. A result of 0
// or below means success, and a terminated agent leaves quietly. Any positive result is an error
// code: it is shown as a critical message and then the agent is cancelled.
void MotionList::BuildCommandList() {
    Measure& agent = m_core.Agent();
    const int16_t result = m_core.FmcOrRaise().MakeCommandList(agent.PointsNeeded());
    if (result <= 0 || agent.Terminated()) return;
    std::string text;
    switch (result) {
        case commandListResult::kNominalIncomplete: text = modStringRes::GetText(113025); break;
        case commandListResult::kTooFewPoints: text = modStringRes::GetText(113110); break;
        case commandListResult::kClearanceTooLarge: text = modStringRes::GetText(113111); break;
        case commandListResult::kScanSettingsInvalid: text = modStringRes::GetText(113112); break;
        // Codes without their own text get the generic text with the number filled in.
        default: text = modStringRes::GetTextFormatted(113113, static_cast<int32_t>(result)); break;
    }
    m_core.Message(text, msgbox::kCritical | msgbox::kOkCancel);
    // Cancel is set whichever button the operator pressed in the OK/Cancel box, unless termination
    // came meanwhile.
    if (!agent.Terminated()) agent.SetCancel(true);
}

// Walks the records once from the first and fills the window. Listed records show plainly, deleted
// ones carry the "DELETED" tag, and the rest are not shown. The closing "END" row is always added
// and is not counted.
void MotionList::LoadCommandList() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    auto window = m_core.Window();
    // A record no longer than this seed never replaces it, so the column is never fitted to fewer
    // than three characters.
    std::string longest = "END";
    int16_t count = 0;
    // The reset makes the walk start at the first record. The second reset leaves the cursor there
    // again, since StartList reads on from wherever the cursor stands.
    fmc.ResetCommandList();
    window->MEClearList();
    CommandRecord record;
    while (fmc.GetNextRecord(record)) {
        const std::string key = std::to_string(record.key);
        bool added = false;
        if (Has(record, recordFlag::kListed)) {
            window->MEAddItem(key, record.text);
            added = true;
        } else if (Has(record, recordFlag::kDeleted)) {
            window->MEAddItem(key, record.text, Variant("DELETED"));
            added = true;
        }
        if (added) {
            ++count;
            if (record.text.size() > longest.size()) longest = record.text;
        }
        // The marker is checked on every record, shown or not; when several carry it, the last
        // one's key stays.
        if (Has(record, recordFlag::kSolveMarker)) window->SetMESolveKey(key);
    }
    window->MEAddItem("END", modStringRes::GetText(113029), Variant("END"));
    fmc.ResetCommandList();
    agent.SetListCount(count);
    agent.SetLongestCommand(longest);
    window->FitCommandColumn(longest);
}

// Compares in upper case, so "start" and "PLAY" both give the play code. An unknown word gives 0,
// which SetCommand ignores.
int32_t MotionList::EditCode(const std::string& sKey) {
    const std::string key = Upper(sKey);
    if (key == "PLAY" || key == "START") return editCode::kPlay;
    if (key == "PAUSE") return editCode::kPause;
    if (key == "STEP") return editCode::kStep;
    if (key == "RESTART") return editCode::kRestart;
    if (key == "DELETE") return editCode::kDelete;
    if (key == "UNDELETE") return editCode::kUndelete;
    if (key == "STEPBACK") return editCode::kStepBack;
    if (key == "RECORD") return editCode::kRecord;
    if (key == "INSERT") return editCode::kInsert;
    if (key == "STOP") return editCode::kStop;
    return 0;
}

void MotionList::SetCommand(const std::string& sKey) {
    if (int32_t code = EditCode(sKey)) m_core.Agent().SetPendingEdit(code);
}

// Does nothing for an empty command or a terminated agent. A command longer than any so far widens
// the column.
void MotionList::InsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType) {
    Measure& agent = m_core.Agent();
    if (agent.Terminated() || sCmd.empty()) return;
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    // No key is the end of the list: the DCC dialog gets none for "END" in a list without solving
    // lines, and a record key of 0 appends. A key that is no number is the caller's type mismatch.
    const int32_t before = sKey.empty() ? 0 : Variant(sKey).ToLong();
    const int32_t newKey = fmc.InsertRecordByKey(iType, sCmd, before);
    if (newKey == 0) return;  // the calculation object refused the line: nothing to show
    auto window = m_core.Window();
    window->MEAddItem(std::to_string(newKey), sCmd);
    if (sCmd.size() > agent.LongestCommand().size()) {
        agent.SetLongestCommand(sCmd);
        window->FitCommandColumn(sCmd);
    }
    // A command inserted before the current one runs next: it becomes the current record, and the
    // record cursor goes to it (at the end of the list the cursor may stand past the solve lines).
    if (window->MEInsertKey() == window->MECurrentKey() && SeekRecord(newKey))
        window->MESetCurrent(std::to_string(newKey));
}

// Resets the cursor and reads until the key matches, leaving the cursor at that record. Gives
// false when the list runs out, with the cursor at its end.
bool MotionList::SeekRecord(int32_t key) {
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    fmc.ResetCommandList();
    CommandRecord record;
    while (fmc.GetNextRecord(record))
        if (record.key == key) return true;
    return false;
}

// Builds an absolute move to the record's stored target, with numbers in invariant format whatever
// the locale.
std::string MotionList::TargetMoveLine(int32_t key) {
    double x = 0, y = 0, z = 0;
    m_core.FmcOrRaise().GetRecordTarget(key, x, y, z);
    return "AM X" + FormatInvariant(x) + ",Y" + FormatInvariant(y) + ",Z" + FormatInvariant(z);
}

// Zeroes the points taken, then sends each executable record from the cursor on. Deleted records
// are skipped. The walk stops at the first listed record, at a solve marker, or when the core
// reports Stopped, which returns at once.
void MotionList::StartList() {
    Measure& agent = m_core.Agent();
    FeatureCalculation& fmc = m_core.FmcOrRaise();
    m_core.SetPointer(pointer::kHourglass);
    agent.SetPointsTaken(0);
    int32_t listedKey = 0;
    CommandRecord record;
    while (fmc.GetNextRecord(record)) {
        if (Has(record, recordFlag::kDeleted)) continue;
        if (Has(record, recordFlag::kListed)) {
            listedKey = record.key;
            break;
        }
        if (Has(record, recordFlag::kSolveMarker)) break;
        if (Has(record, recordFlag::kExecutable)) {
            m_core.Send(record.text);
            if (m_core.Stopped()) return;
        }
    }
    // Only a listed motion record on a machine whose core data reports MpOnLine gets its target
    // replaced.
    if (listedKey != 0 && m_core.MlbOrRaise().MpOnLine()) {
        // The first motion line starts from where the machine stands now.
        m_core.Send("QP");
        if (m_core.Stopped()) return;
        CoreData& mlb = m_core.MlbOrRaise();
        // The values the "QP" answer leaves in the core data become that record's target.
        fmc.SetRecordTarget(listedKey, mlb.s8(), mlb.s10(), mlb.s11());
    }
    // When the walk met no listed record, "END" becomes the current row.
    m_core.Window()->MESetCurrent(listedKey != 0 ? std::to_string(listedKey) : "END");
}

// The window stays disabled for the whole restart and is enabled again only if the core is not
// terminated by then.
void MotionList::RestartList() {
    m_core.Window()->DisableAll(true);
    m_core.FmcOrRaise().ResetCommandList();
    StartList();
    if (!m_core.Terminated()) m_core.Window()->DisableAll(false);
}

// Japanese gets two lines, the text and then the input request, which are sent as one unit. Other
// languages get a single line with the text as its argument.
std::vector<std::string> MotionList::TeachPrompt(int32_t textNumber) {
    const std::string text = modStringRes::GetText(textNumber);
    auto context = m_core.Agent().Context();
    if (context && modUtilities::IsJapanese(context->Language())) return {"~1@" + text + "@", "G$ @DPR@"};
    return {"G$ @DPR@,@" + text + "@"};
}

// Prompts again after every answer other than "R" until the operator moves on or the agent is
// terminated. "D" or "P" reads the position and records the move line as an instruction with the
// code "2". "R" sets the advance flag and ends.
void MotionList::TeachPositions() {
    Measure& agent = m_core.Agent();
    const std::vector<std::string> prompt = TeachPrompt(kPositionTeachText);
    for (;;) {
        if (prompt.size() == 1)
            m_core.Send(prompt.front(), false);
        else
            m_core.SendUnit(prompt, false);
        if (agent.Terminated()) return;
        if (agent.Operator().MovedOn()) {
            // Moving on abandons the outstanding prompt by aborting the last command.
            agent.AbortCommand(agent.LastCommandId());
            return;
        }
        const std::string answer = Upper(m_core.MlbOrRaise().S0D());
        if (answer == "R") {
            agent.SetAdvance(true);
            return;
        }
        if (answer == "D" || answer == "P") {
            m_core.Send("QP");
            if (agent.Terminated()) return;
            // A button pressed while the position was read must not be lost to the next prompt.
            if (agent.Operator().MovedOn()) {
                agent.AbortCommand(agent.LastCommandId());
                return;
            }
            agent.RecordInstructions(VariantArray::Of({"2", m_core.RecordedMoveLine()}));
        }
    }
}

}  // namespace quillmet
