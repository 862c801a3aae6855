// Color: the 16 standard colours.
#include "platform/ui/Color.h"

#include <array>

#include "platform/automation/AgentError.h"

namespace quillmet::ui {
namespace {

// By number: black, blue, green, cyan, red, magenta, yellow, white, then the bright ones.
constexpr std::array<Color, 16> kStandard = {
    Rgb(0, 0, 0),     Rgb(0, 0, 128),     Rgb(0, 128, 0),     Rgb(0, 128, 128),   Rgb(128, 0, 0), Rgb(128, 0, 128),
    Rgb(128, 128, 0), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 255),     Rgb(0, 255, 0), Rgb(0, 255, 255),
    Rgb(255, 0, 0),   Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255),
};

}  // namespace

Color QBColor(int number) {
    if (number < 0 || number >= static_cast<int>(kStandard.size()))
        throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.Color",
                         "invalid procedure call: colour number " + std::to_string(number) + " is not 0 to 15");
    return kStandard[number];
}

}  // namespace quillmet::ui
