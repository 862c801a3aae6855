// MotionListEditor: the motion list's toolbar actions as the motion page's wait hands them over:
// Play, Step, Restart, Delete, Undelete, Step back, Record, Insert and Stop, and the back-out of a
// command the machine could not carry out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "agent/FeatureCalculation.h"
#include "engine/EngineParts.h"

namespace quillmet {

class EngineCore;
class MotionList;

class MotionListEditor : public MotionListActions {
public:
    explicit MotionListEditor(WizardEngine& engine);

    // Runs the action of an edit code, then clears the pending edit and the pointer.
    void HandleEdit(int32_t code) override;

    void Play();
    void Step();
    void Stop();
    void StepBack();
    // Undoes what the current record did after its command failed; the listed record before it
    // becomes current.
    void BackOut();
    void Delete(bool bDelete);
    void Record();
    void Insert();

private:
    // How running one record ended.
    enum class RunResult {
        kDone,         // the command succeeded
        kFailed,       // the machine reported an error (S0 not 0); the record is still current
        kInterrupted,  // Stop, Cancel or Terminate came while it ran; the action is over
    };

    // Moves the current mark to the record: its target is where the machine stands now.
    void MakeCurrent(const CommandRecord& record);
    // Counts the point a record takes; false (and the operator told) when the feature has all it needs.
    bool CountPoint();
    // Posts an executable record as Play and Step run it (a move waits for the machine to stand).
    RunResult RunRecord(const CommandRecord& record);
    // Posts a line; kInterrupted when the post was left outstanding (Stop, Cancel) or the agent ended.
    RunResult Post(const std::string& line, std::optional<bool> reportErrors = std::nullopt);
    RunResult PostUnit(const std::vector<std::string>& lines, std::optional<bool> reportErrors);
    RunResult AfterPost();
    // Tells the operator why a command failed; nothing for a stop at the machine.
    void ShowFailure(int32_t status);
    // Posts the hidden commands up to the next listed record and makes that current (END when none).
    RunResult AdvanceToListed();
    // The retreat move off a "VT " touch, out along its vector by the clearance and the probe's
    // radius; empty when the text is not a touch.
    std::string RetreatMoveLine(const std::string& text);
    // Moves the machine back to where a listed record started; nothing when it never ran.
    RunResult PostTargetMove(int32_t key);
    void LowerPointsTaken();

    EngineCore& m_core;
    MotionList& m_list;
    std::optional<double> m_retreatDistance;
};

// The engine parts with the motion list's actions installed.
EngineParts WithMotionListActions(EngineParts parts);

}  // namespace quillmet
