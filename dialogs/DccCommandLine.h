// DccCommandLine: the one command line a DCC entry makes, whether the entry is complete enough to
// make it, and the record type it is inserted with. The DCC dialog gathers the entry from its
// fields; everything here works on the texts as the operator typed them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillmet {

// The DCC command types, by the index of their option button; kNone until one is chosen.
namespace dccType {
constexpr int16_t kNone = -1;
constexpr int16_t kTouch = 0;
constexpr int16_t kDrive = 1;
constexpr int16_t kDriveWithTouch = 2;
constexpr int16_t kDriveWithScan = 3;
constexpr int16_t kTracking = 4;
}  // namespace dccType

// The tracking choices, by the index of their option button.
namespace dccTracking {
constexpr int16_t kNone = -1;
constexpr int16_t kOther = 6;
constexpr int16_t kCount = 9;
// The command of each fixed choice (empty for Other, which takes the typed components).
const std::array<const char*, kCount>& Commands();
}  // namespace dccTracking

// The record types of inserted commands: a move, and a command that probes.
constexpr int16_t kMoveRecord = 11;
constexpr int16_t kProbeRecord = 75;

namespace dccAxis {
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;
constexpr int kW = 3;
}  // namespace dccAxis

struct DccEntry {
    int16_t type = dccType::kNone;
    bool probeComp = false;             // the feature has a probe compensation form
    std::array<std::string, 4> axes;    // X, Y, Z, W as typed
    std::array<bool, 4> incremental{};  // the Incremental boxes of X, Y, Z, W
    std::array<std::string, 3> ijk;     // the approach vector as typed
    bool waitMove = false;              // Wait Move enabled and ticked
    std::string scanIncrement;
    int16_t tracking = dccTracking::kNone;
    std::array<std::string, 3> components;  // the tracking vector of Other
};

namespace DccCommandLine {

// Whether Insert may build the entry's line: every field the type needs is filled, and every filled
// field it uses holds a number (a lone "-" or "." is refused, so no broken line reaches the host).
bool CanInsert(const DccEntry& entry);
// The line of the entry: lengths in the linear format, vectors with six decimals, as command
// numbers ("." separator, no trailing zeros). Empty when the entry cannot be inserted.
std::string Build(const DccEntry& entry, const std::string& linearFormat);
// A Drive is a move; every other type probes or changes how the machine probes.
int16_t RecordType(int16_t type);

}  // namespace DccCommandLine

}  // namespace quillmet
