// TextId: the string-table numbers of the texts the program uses in many places, named once (the
// button captions every window shares and the messages more than one part shows). A text used in
// one place keeps its number there.
#pragma once

#include <cstdint>

namespace quillmet::textId {

// Button captions.
constexpr int32_t kOk = 110004;
constexpr int32_t kCancel = 110005;
constexpr int32_t kYes = 110006;
constexpr int32_t kNo = 110007;
constexpr int32_t kHelp = 110008;
constexpr int32_t kBack = 110009;
constexpr int32_t kNext = 110010;
constexpr int32_t kAbort = 110090;
constexpr int32_t kRetry = 110091;
constexpr int32_t kIgnore = 110092;
constexpr int32_t kDeletePoint = 113019;

// The measuring pages.
constexpr int32_t kPointsNeeded = 113065;
constexpr int32_t kPointsTaken = 113066;

// Messages.
constexpr int32_t kWizardNotStarted = 113020;
constexpr int32_t kNotEnoughPoints = 113106;
constexpr int32_t kHostBusy = 113101;  // the host did not finish the last command in time
constexpr int32_t kReportTitle = 121049;
constexpr int32_t kRecordNotAdded = 121060;
constexpr int32_t kSequenceNotStored = 121061;

}  // namespace quillmet::textId
