// Colors: system colour look-up and CSS colour text.
#include "platform/canvas/Colors.h"

#include <array>

#include <fmt/format.h>

namespace quillmet {

namespace {
// The classic desktop scheme, indices 0 to 30 of the system colours, as 0x00BBGGRR.
constexpr std::array<uint32_t, 31> kSystemPalette = {
    0xC8D0D4,  // 0 scroll bars
    0xA56E3A,  // 1 desktop
    0x6A240A,  // 2 active title bar
    0x808080,  // 3 inactive title bar
    0xC8D0D4,  // 4 menu bar
    0xFFFFFF,  // 5 window background
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 active title text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive title text
    0xFFFFFF,  // 20 button highlight (3-D light)
    0x404040,  // 21 3-D dark shadow
    0xC8D0D4,  // 22 3-D light
    0x000000,  // 23 tool tip text
    0xE1FFFF,  // 24 tool tip background
    0xB5B5B5,  // 25
    0x800000,  // 26 hot light
    0xF0CAA6,  // 27 gradient active title
    0xC0C0C0,  // 28 gradient inactive title
    0x6A240A,  // 29 menu highlight
    0xC8D0D4,  // 30 menu bar
};
}  // namespace

uint32_t ResolveColor(uint32_t color) {
    if ((color & colors::kSystemFlag) != 0) {
        uint32_t index = color & 0xFF;
        return index < kSystemPalette.size() ? kSystemPalette[index] : 0;
    }
    return color & 0xFFFFFF;
}

std::string CssColor(uint32_t color) {
    uint32_t value = ResolveColor(color);
    return fmt::format("#{:02x}{:02x}{:02x}", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace quillmet
