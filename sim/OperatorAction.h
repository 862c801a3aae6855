// OperatorAction: what a person does at the machine: the actions a script or the console's
// pendant queues for the simulated host. Waiting commands ("QQ $…", "G$ …", "QP Q", "PB") take
// them in order; a probe move applies at once.
#pragma once

#include <string>
#include <variant>

#include "sim/fit/Shapes.h"
#include "sim/part/PartFeature.h"

namespace quillmet::sim {

namespace operatorAction {
// Touch a feature of the part at touch parameters (PartFeature's TouchParameters).
struct TouchFeature {
    std::string feature;
    TouchParameters at;
};
// Touch whatever lies at a nominal surface point, approaching against its normal.
struct TouchAt {
    Vec3 point;
    Vec3 normal;
};
struct Finish {};       // the operator ends the probing
struct DeletePoint {};  // the operator deletes the last point at the machine
struct RecordMove {};   // the operator records the probe's position as a move
struct Answer {         // the answer to the machine's prompt: "D", "P" or "R"
    std::string text;
};
struct MoveProbe {  // the operator drives the probe to a position (machine coordinates, mm)
    Vec3 position;
};
}  // namespace operatorAction

using OperatorAction = std::variant<operatorAction::TouchFeature, operatorAction::TouchAt, operatorAction::Finish,
                                    operatorAction::DeletePoint, operatorAction::RecordMove, operatorAction::Answer,
                                    operatorAction::MoveProbe>;

// A short description for the trace ("touch BORE1 at 90, 5").
std::string Describe(const OperatorAction& action);

// Reads an action written the way scripts and the pendant write them, words separated by blanks,
// numbers in the invariant form (mm and degrees):
//   touch FEATURE U [V [W]]      touch-at X Y Z I J K      finish      delete      record
//   answer D|P|R                 move X Y Z
// Raises std::invalid_argument naming what is wrong.
OperatorAction ParseOperatorAction(std::string_view text);

}  // namespace quillmet::sim
