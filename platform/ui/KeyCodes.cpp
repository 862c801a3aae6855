// KeyCodes: characters and names to key codes.
#include "platform/ui/KeyCodes.h"

#include <array>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/ui/Control.h"

namespace quillmet::ui::KeyCodes {
namespace {

// Punctuation keys of a US keyboard: the plain and the shifted character and the key code.
struct PunctuationKey {
    char plain;
    char shifted;
    int16_t code;
};
// Each character appears only once across both columns, so the first match in KeyFor is the only
// match.
constexpr std::array<PunctuationKey, 11> kPunctuation = {{
    {';', ':', 186},
    {'=', '+', 187},
    {',', '<', 188},
    {'-', '_', 189},
    {'.', '>', 190},
    {'/', '?', 191},
    {'`', '~', 192},
    {'[', '{', 219},
    {'\\', '|', 220},
    {']', '}', 221},
    {'\'', '"', 222},
}};
// Index i holds the shifted character of digit i, so ')' is Shift+0 and '@' is Shift+2.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

}  // namespace

std::optional<Keystroke> KeyFor(char32_t c) {
    // A letter's key code is its uppercase ASCII code. For example, 'b' gives 66 with no shift and
    // 'B' gives 66 with Shift.
    if (c >= 'a' && c <= 'z') return Keystroke{static_cast<int16_t>(c - 'a' + 'A'), 0};
    if (c >= 'A' && c <= 'Z') return Keystroke{static_cast<int16_t>(c), ShiftState::kShift};
    if (c >= '0' && c <= '9') return Keystroke{static_cast<int16_t>(c), 0};
    if (c == ' ') return Keystroke{kSpace, 0};
    if (c == 8) return Keystroke{kBack, 0};
    // Carriage return and line feed both map to the Return key.
    if (c == 13 || c == 10) return Keystroke{kReturn, 0};
    if (c == 9) return Keystroke{kTab, 0};
    if (c == 27) return Keystroke{kEscape, 0};
    // Remaining ASCII is tried as shifted digits, then punctuation. Any other character below 128,
    // such as another control character, gives nullopt rather than the {0, 0} used for non-ASCII
    // characters.
    if (c < 128) {
        // The cast loses nothing because c is below 128 here.
        const auto digit = kShiftedDigits.find(static_cast<char>(c));
        if (digit != std::string_view::npos) return Keystroke{static_cast<int16_t>('0' + digit), ShiftState::kShift};
        for (const auto& key : kPunctuation) {
            if (c == static_cast<char32_t>(key.plain)) return Keystroke{key.code, 0};
            if (c == static_cast<char32_t>(key.shifted)) return Keystroke{key.code, ShiftState::kShift};
        }
        return std::nullopt;
    }
    // Other characters come from the keyboard's input method: no key of their own.
    return Keystroke{0, 0};
}

std::optional<int16_t> KeyNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int16_t>, 15> kNames = {{
        {"Enter", kReturn},
        {"Return", kReturn},
        {"Escape", kEscape},
        {"Tab", kTab},
        {"Backspace", kBack},
        {"Delete", kDelete},
        {"Up", kUp},
        {"Down", kDown},
        {"Left", kLeft},
        {"Right", kRight},
        {"PageUp", kPageUp},
        {"PageDown", kPageDown},
        {"Home", kHome},
        {"End", kEnd},
        {"F1", kF1},
    }};
    // A linear search using AsciiCase::Equal. "Enter" and "Return" both give kReturn, and an
    // unknown name gives nullopt.
    for (const auto& [known, code] : kNames)
        if (AsciiCase::Equal(name, known)) return code;
    return std::nullopt;
}

}  // namespace quillmet::ui::KeyCodes
