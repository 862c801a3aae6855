// Colors: the toolkit's colour values (0x00BBGGRR, or 0x800000nn for a system colour) and their
// forms for the renderers.
#pragma once

#include <cstdint>
#include <string>

namespace quillmet {

namespace colors {
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kDarkGreen = 0x008000;
constexpr uint32_t kYellow = 0x00FFFF;

// System colours by index (the low byte of 0x800000nn).
constexpr uint32_t kSystemFlag = 0x80000000;
constexpr uint32_t kWindowBackground = 0x80000005;
constexpr uint32_t kWindowText = 0x80000008;
constexpr uint32_t kButtonFace = 0x8000000F;
constexpr uint32_t kButtonShadow = 0x80000010;
constexpr uint32_t kButtonText = 0x80000012;
constexpr uint32_t kButtonHighlight = 0x80000014;  // 3-D light
}  // namespace colors

// The plain 0x00BBGGRR value: system colours are looked up in the classic desktop palette,
// anything else keeps its low three bytes.
uint32_t ResolveColor(uint32_t color);

// "#RRGGBB" of a colour, for SVG and the browser.
std::string CssColor(uint32_t color);

}  // namespace quillmet
