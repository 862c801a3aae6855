// KeyCodes: the key codes of KeyDown and KeyUp (the toolkit's vbKeyXxx values) and the key that
// types a character on a US keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmet::ui::KeyCodes {

constexpr int16_t kBack = 8;
constexpr int16_t kTab = 9;
constexpr int16_t kReturn = 13;
constexpr int16_t kShift = 16;
constexpr int16_t kEscape = 27;
constexpr int16_t kSpace = 32;
constexpr int16_t kPageUp = 33;
constexpr int16_t kPageDown = 34;
constexpr int16_t kEnd = 35;
constexpr int16_t kHome = 36;
constexpr int16_t kLeft = 37;
constexpr int16_t kUp = 38;
constexpr int16_t kRight = 39;
constexpr int16_t kDown = 40;
constexpr int16_t kDelete = 46;
constexpr int16_t kF1 = 112;

struct Keystroke {
    int16_t keyCode = 0;
    int16_t shift = 0;  // ShiftState bits
};

// The key (and shift) that types the character; nullopt for characters no key types.
std::optional<Keystroke> KeyFor(char32_t character);
// A key by name as tests and the console write it ("Enter", "Escape", "Tab", "Up", "F1", …);
// nullopt for an unknown name.
std::optional<int16_t> KeyNamed(std::string_view name);

}  // namespace quillmet::ui::KeyCodes
