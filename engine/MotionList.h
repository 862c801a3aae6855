// MotionList: the motion command list as every run needs it: generating it, loading it into the
// window, inserting records, the pending toolbar action, running the leading commands, and the
// position-teach prompt on the machine's control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agent/MotionEditCode.h"

namespace quillmet {

class EngineCore;

class MotionList {
public:
    // Texts of the teach prompt: position teaching (process page, Drive) and recording.
    static constexpr int32_t kPositionTeachText = 113027;
    static constexpr int32_t kRecordingText = 113028;

    explicit MotionList(EngineCore& core);

    // Has the calculation object generate the list for the points needed; a failure is shown and
    // cancels the feature.
    void BuildCommandList();
    // Fills the window's motion list from the records (MELoadCommandList).
    void LoadCommandList();
    // Stores the code of a toolbar key as the pending edit; unknown keys are ignored.
    void SetCommand(const std::string& sKey);
    // The edit code of a toolbar key, 0 for none.
    static int32_t EditCode(const std::string& sKey);
    // Inserts a record before the one with sKey and shows it in the list (InternalInsertCommand).
    void InsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType);
    // Puts the record cursor on the record with the key; false, with the cursor past the end, when
    // there is none (key 0 is never a record).
    bool SeekRecord(int32_t key);
    // "AM X..,Y..,Z.." to the target position of the record.
    std::string TargetMoveLine(int32_t key);
    // Posts the hidden commands before the first listed record and makes that record current.
    void StartList();
    // Rewinds the list and starts it again.
    void RestartList();
    // Lets the operator drive the machine to positions and record them in the part program until
    // the answer is "R" (ready, which sets Advance) or the operator leaves.
    void TeachPositions();
    // The teach prompt lines for a text number: one line, or two as one unit for Japanese.
    std::vector<std::string> TeachPrompt(int32_t textNumber);

private:
    EngineCore& m_core;
};

}  // namespace quillmet
