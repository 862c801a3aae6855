// The operator's flags: which requests end a post's wait, move the run off a page or answer a
// page's wait, what the clears before a post and a page leave standing, and the operator-left test.
#include <gtest/gtest.h>

#include <functional>

#include "agent/Measure.h"
#include "agent/MotionEditCode.h"
#include "agent/OperatorFlags.h"

namespace quillmet {
namespace {

struct FlagCase {
    // Each row raises a single flag on fresh flags and states which of the three waits that flag
    // ends.
    const char* description;
    std::function<void(OperatorFlags&)> raise;
    bool interruptsPost;
    bool movedOn;
    bool answeredPage;
};

const FlagCase kFlagCases[] = {
    {"cancel", [](OperatorFlags& f) { f.SetCancel(true); }, true, true, true},
    {"back", [](OperatorFlags& f) { f.SetBack(true); }, true, true, true},
    {"next", [](OperatorFlags& f) { f.SetAdvance(true); }, true, true, true},
    {"advanced", [](OperatorFlags& f) { f.SetAdvanced(true); }, true, true, true},
    {"drive", [](OperatorFlags& f) { f.SetDrive(true); }, true, true, false},
    {"skip to the report (which also presses next)", [](OperatorFlags& f) { f.SetSkipToReport(true); }, true, true,
     true},
    {"qualify changed", [](OperatorFlags& f) { f.SetQualifyPoint(false); }, true, false, false},
    {"qualify active", [](OperatorFlags& f) { f.SetQualifyActive(true); }, false, false, false},
    {"the motion list's stop", [](OperatorFlags& f) { f.SetPendingEdit(editCode::kStop); }, true, false, true},
    {"another motion-list edit", [](OperatorFlags& f) { f.SetPendingEdit(1); }, false, false, true},
};

TEST(OperatorFlags, EachRequestEndsTheWaitsItShould) {
    OperatorFlags quiet;
    // With no flag raised, none of the three waits ends.
    EXPECT_FALSE(quiet.InterruptsPost() || quiet.MovedOn() || quiet.AnsweredPage());
    for (const FlagCase& row : kFlagCases) {
        OperatorFlags flags;
        row.raise(flags);
        EXPECT_EQ(flags.InterruptsPost(), row.interruptsPost) << row.description;
        EXPECT_EQ(flags.MovedOn(), row.movedOn) << row.description;
        EXPECT_EQ(flags.AnsweredPage(), row.answeredPage) << row.description;
    }
}

TEST(OperatorFlags, APostClearsTheButtonsButNotDriveOrAnEdit) {
    OperatorFlags flags;
    // Raises every row's flag on one object; the last row leaves the pending edit at 1.
    for (const FlagCase& row : kFlagCases) row.raise(flags);
    // Sets the edit back to the stop, so that the check after the clear can tell whether the edit
    // survived.
    flags.SetPendingEdit(editCode::kStop);
    flags.ClearForPost();
    EXPECT_FALSE(flags.Cancel() || flags.Back() || flags.Advance() || flags.Advanced() || flags.QualifyChanged());
    EXPECT_TRUE(flags.Drive());
    EXPECT_TRUE(flags.SkipToReport());
    // The clear for a post keeps the qualify-active flag along with drive, skip to the report and
    // the edit.
    EXPECT_TRUE(flags.QualifyActive());
    EXPECT_EQ(flags.PendingEdit(), editCode::kStop);
}

TEST(OperatorFlags, APageClearsTheButtonsAndTheEditButNotDriveOrQualify) {
    OperatorFlags flags;
    for (const FlagCase& row : kFlagCases) row.raise(flags);
    flags.ClearForPage();
    EXPECT_FALSE(flags.Cancel() || flags.Back() || flags.Advance() || flags.Advanced());
    // The clear for a page drops the pending edit, but QualifyChanged survives it.
    EXPECT_EQ(flags.PendingEdit(), 0);
    EXPECT_TRUE(flags.Drive());
    EXPECT_TRUE(flags.SkipToReport());
    EXPECT_TRUE(flags.QualifyChanged());
}

TEST(OperatorFlags, TheOperatorHasLeftOnCancelOrTerminateOnly) {
    Measure measure;
    EXPECT_FALSE(measure.OperatorLeft());
    measure.SetbAck(true);
    measure.SetAdvance(true);
    measure.SetDrive(true);
    EXPECT_FALSE(measure.OperatorLeft()) << "back, next and drive stay in the run";
    measure.SetCancel(true);
    EXPECT_TRUE(measure.OperatorLeft());
    // Cancel is cleared first, so the last check depends on Terminate alone.
    measure.SetCancel(false);
    measure.Terminate();
    EXPECT_TRUE(measure.OperatorLeft()) << "the host released the agent";
}

}  // namespace
}  // namespace quillmet
