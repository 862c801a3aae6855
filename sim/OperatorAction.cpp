// OperatorAction: descriptions for the trace.
#include "sim/OperatorAction.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/locale/NumberFormat.h"

namespace quillmet::sim {
namespace {

// Numbers print in the invariant form, so a description reads the same whatever the user's locale.
std::string Number(double v) { return FormatInvariant(v); }
std::string Triple(const Vec3& v) { return Number(v.x()) + ", " + Number(v.y()) + ", " + Number(v.z()); }

}  // namespace

std::string Describe(const OperatorAction& action) {
    using namespace operatorAction;
    // There is one overload for each alternative of OperatorAction. std::visit needs every
    // alternative covered, so a new kind of action that has no overload here does not compile.
    struct Visitor {
        std::string operator()(const TouchFeature& t) const {
            // Only the touch parameters that were given are appended: u = 90, v = 5 and no w gives
            // "touch BORE1 at 90, 5".
            std::string text = "touch " + t.feature + " at " + Number(t.at.u);
            if (t.at.v) text += ", " + Number(*t.at.v);
            if (t.at.w) text += ", " + Number(*t.at.w);
            return text;
        }
        std::string operator()(const TouchAt& t) const {
            return "touch at " + Triple(t.point) + " along " + Triple(t.normal);
        }
        std::string operator()(const Finish&) const { return "finish"; }
        std::string operator()(const DeletePoint&) const { return "delete the last point"; }
        std::string operator()(const RecordMove&) const { return "record a move"; }
        std::string operator()(const Answer& a) const { return "answer " + a.text; }
        std::string operator()(const MoveProbe& m) const { return "move the probe to " + Triple(m.position); }
    };
    return std::visit(Visitor{}, action);
}

OperatorAction ParseOperatorAction(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    // Stream extraction splits on any whitespace, so runs of blanks collapse and blanks at either
    // end are ignored.
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) throw std::invalid_argument("empty operator action");
    const std::string& verb = words.front();
    // Parses words[from] to words[from + count - 1]. Each caller runs expect first, so these
    // indices stay inside words.
    auto numbers = [&](size_t from, size_t count) {
        std::vector<double> values;
        for (size_t i = from; i < from + count; ++i) {
            ParsedNumber n = ParseInvariantNumber(words[i]);
            if (!n.Ok())
                throw std::invalid_argument("'" + words[i] + "' is not a number in '" + std::string(text) + "'");
            values.push_back(n.value);
        }
        return values;
    };
    // The bounds count every word, the verb included.
    auto expect = [&](size_t low, size_t high, const char* form) {
        if (words.size() < low || words.size() > high)
            throw std::invalid_argument("expected '" + std::string(form) + "'");
    };
    using namespace operatorAction;
    if (verb == "touch") {
        expect(3, 5, "touch FEATURE U [V [W]]");
        // Reads every word after the feature name. For "touch BORE1 90 5", v = {90, 5}: u = 90, v
        // = 5 and w stays unset. expect guarantees at least one number, so v[0] exists.
        auto v = numbers(2, words.size() - 2);
        TouchParameters at{v[0]};
        if (v.size() > 1) at.v = v[1];
        if (v.size() > 2) at.w = v[2];
        return TouchFeature{words[1], at};
    }
    if (verb == "touch-at") {
        expect(7, 7, "touch-at X Y Z I J K");
        auto v = numbers(1, 6);
        return TouchAt{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
    }
    if (verb == "move") {
        expect(4, 4, "move X Y Z");
        auto v = numbers(1, 3);
        return MoveProbe{{v[0], v[1], v[2]}};
    }
    if (verb == "answer") {
        expect(2, 2, "answer D|P|R");
        // The word is not checked against D, P or R here; any single word is taken.
        return Answer{words[1]};
    }
    // The word count is checked before the verb is matched, so "foo bar" reports the missing form
    // rather than an unknown verb.
    expect(1, 1, "a verb without arguments");
    if (verb == "finish") return Finish{};
    if (verb == "delete") return DeletePoint{};
    if (verb == "record") return RecordMove{};
    // Verbs match case-sensitively: "Finish" is unknown.
    throw std::invalid_argument("unknown operator action '" + verb + "'");
}

}  // namespace quillmet::sim
