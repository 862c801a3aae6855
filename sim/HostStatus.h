// HostStatus: the status codes the simulated host leaves in S0, and what they mean.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmet::sim {

// 0 is success; -89, -88 and -91 are the operator's answers to a probing command (CoreData).
// The agent shows an error n as the text 101000 + |n|.
namespace status {
constexpr int32_t kOk = 0;
constexpr int32_t kUnknownCommand = -1;  // no such mnemonic
constexpr int32_t kMalformed = -2;       // a parameter is missing, extra or not a number
constexpr int32_t kNotNow = -3;          // the command does not apply in the host's state
constexpr int32_t kTooFewPoints = -40;   // fewer points than the feature needs
constexpr int32_t kDegenerate = -41;     // the points do not define the feature
constexpr int32_t kNoFeature = -50;      // no measured feature to act on
constexpr int32_t kNoSuchPoint = -51;    // the point buffer holds no such point
constexpr int32_t kOffLine = -60;        // the machine is off line
constexpr int32_t kNoDcc = -61;          // the machine cannot move by itself
constexpr int32_t kOutsideTravel = -62;  // the target lies outside the machine's travel
constexpr int32_t kMissed = -70;         // the probe met no surface
constexpr int32_t kCollision = -71;      // the probe met the part during a move
constexpr int32_t kUnknownTip = -72;     // no tip of that name in the probe set
constexpr int32_t kStopped = -130;       // stopped by the operator or aborted
}  // namespace status

// A short English text for the trace; "" for a code the host never sets.
std::string_view StatusText(int32_t code);

}  // namespace quillmet::sim
