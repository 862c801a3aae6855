// MotionEditCode: the codes of the motion list's toolbar actions, named once. The window's toolbar
// sets one as the agent's pending edit; the engine's motion-list editor runs it, and the stop also
// ends a post's wait as a button does.
#pragma once

#include <cstdint>

namespace quillmet::editCode {

constexpr int32_t kPlay = 1;
constexpr int32_t kPause = 2;
constexpr int32_t kStep = 4;
constexpr int32_t kRestart = 8;
constexpr int32_t kDelete = 16;
constexpr int32_t kUndelete = 32;
constexpr int32_t kStepBack = 64;
constexpr int32_t kRecord = 128;
constexpr int32_t kInsert = 256;
constexpr int32_t kStop = 512;

}  // namespace quillmet::editCode
