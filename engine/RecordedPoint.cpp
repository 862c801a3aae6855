// RecordedPoint: the vectors of recorded probing lines.
#include "engine/RecordedPoint.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/AsciiCase.h"
#include "support/modUtilities.h"

namespace quillmet::recordedPoint {
namespace {

// The number format every unit component of RadialVector is written with.
constexpr const char* kVectorFormat = "0.000000";

}  // namespace

std::string PointVector(const std::string& probeCompType) {
    // Six compensation texts matched in order against the upper-cased input; the first equal text
    // gives its vector.
    static constexpr std::array<std::pair<const char*, const char*>, 6> kVectors{{
        {"NPR,0,0", "1,0,0"},
        {"PR,0,0", "-1,0,0"},
        {"0,NPR,0", "0,1,0"},
        {"0,PR,0", "0,-1,0"},
        {"0,0,NPR", "0,0,1"},
        {"0,0,PR", "0,0,-1"},
    }};
    // Upper-cased first, so "npr,0,0" finds the same vector as "NPR,0,0".
    const std::string type = AsciiCase::Upper(probeCompType);
    for (const auto& [text, vector] : kVectors)
        if (type == text) return vector;
    // Any text not in the table, including one with extra spaces, gives an empty vector.
    return {};
}

std::string RadialVector(double x, double y, double z, const std::string& plane, const std::string& probeCompType) {
    const std::string name = AsciiCase::Upper(plane);
    // The plane's dropped coordinate is zeroed before the length is taken; any other plane name
    // keeps all three, giving a direction in space.
    if (name == "XY")
        z = 0;
    else if (name == "YZ")
        x = 0;
    else if (name == "ZX")
        y = 0;
    const double length = std::sqrt(x * x + y * y + z * z);
    // Written as a negated comparison so that a NaN length also gives an empty result, not a
    // division by it.
    if (!(length > 0)) return {};
    // "RPR" turns the direction towards the axis: (3, 4, 7) in "XY" becomes (3, 4, 0), length 5,
    // units 0.6, 0.8, 0, and with "RPR" -0.6, -0.8, 0.
    const double sign = AsciiCase::Upper(probeCompType) == "RPR" ? -1.0 : 1.0;
    std::string text;
    for (double component : {x, y, z}) {
        if (!text.empty()) text += ',';
        // A component that rounds to nothing is written 0, never "-0".
        const double unit = sign * component / length;
        // 5e-7 is half the last written decimal, so a component such as -0.0000003 is written as
        // 0.
        text += modUtilities::CommandNumber(Variant(std::abs(unit) < 5e-7 ? 0.0 : unit), kVectorFormat);
    }
    return text;
}

}  // namespace quillmet::recordedPoint
