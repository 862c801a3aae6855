// OperatorAction: descriptions for the trace.
#include "sim/OperatorAction.h"

#include "platform/locale/NumberFormat.h"

namespace quillmet::sim {
namespace {

std::string Number(double v) { return FormatInvariant(v); }
std::string Triple(const Vec3& v) { return Number(v.x()) + ", " + Number(v.y()) + ", " + Number(v.z()); }

}  // namespace

std::string Describe(const OperatorAction& action) {
    using namespace operatorAction;
    struct Visitor {
        std::string operator()(const TouchFeature& t) const {
            std::string text = "touch " + t.feature + " at " + Number(t.at.u);
            if (t.at.v) text += ", " + Number(*t.at.v);
            if (t.at.w) text += ", " + Number(*t.at.w);
            return text;
        }
        std::string operator()(const TouchAt& t) const { return "touch at " + Triple(t.point) + " along " + Triple(t.normal); }
        std::string operator()(const Finish&) const { return "finish"; }
        std::string operator()(const DeletePoint&) const { return "delete the last point"; }
        std::string operator()(const RecordMove&) const { return "record a move"; }
        std::string operator()(const Answer& a) const { return "answer " + a.text; }
        std::string operator()(const MoveProbe& m) const { return "move the probe to " + Triple(m.position); }
    };
    return std::visit(Visitor{}, action);
}

}  // namespace quillmet::sim
