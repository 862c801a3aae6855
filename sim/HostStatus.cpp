// HostStatus: texts of the status codes for the command trace.
#include "sim/HostStatus.h"

#include "agent/host/CoreData.h"

namespace quillmet::sim {

// Each status code maps to its trace text. The CoreData operator answers share this switch with
// the status constants, so their values must differ from every status value or the switch will not
// compile.
std::string_view StatusText(int32_t code) {
    switch (code) {
        case status::kOk: return "done";
        case CoreData::kOperatorFinished: return "operator finished";
        case CoreData::kMoveRecorded: return "operator recorded a move";
        case CoreData::kPointDeleted: return "operator deleted a point";
        case status::kUnknownCommand: return "unknown command";
        case status::kMalformed: return "malformed command";
        case status::kNotNow: return "command not possible now";
        case status::kTooFewPoints: return "too few points";
        case status::kDegenerate: return "the points do not define the feature";
        case status::kNoFeature: return "no feature";
        case status::kNoSuchPoint: return "no such point";
        case status::kOffLine: return "machine off line";
        case status::kNoDcc: return "machine has no DCC";
        case status::kOutsideTravel: return "target outside the machine travel";
        case status::kMissed: return "no touch: the probe met no surface";
        case status::kCollision: return "collision: the probe met the part";
        case status::kUnknownTip: return "unknown tip";
        case status::kStopped: return "stopped";
        // A code with no case here, whether it comes from the host or elsewhere, gets "". For
        // example, -40 gives "too few points", but -42 gives "".
        default: return "";
    }
}

}  // namespace quillmet::sim
