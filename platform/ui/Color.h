// Color: colours as the toolkit keeps them (0x00BBGGRR), the system colours by name (high bit set,
// low byte the system colour index; the painter's ResolveColor looks them up) and the 16 standard
// colours.
#pragma once

#include <cstdint>

namespace quillmet::ui {

using Color = uint32_t;

constexpr Color Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<Color>(red) | (static_cast<Color>(green) << 8) | (static_cast<Color>(blue) << 16);
}

// The system colours the windows use by name (the toolkit's vbXxx constants).
namespace SystemColor {
constexpr Color kScrollBars = 0x80000000;
constexpr Color kDesktop = 0x80000001;
constexpr Color kActiveTitleBar = 0x80000002;
constexpr Color kInactiveTitleBar = 0x80000003;
constexpr Color kMenuBar = 0x80000004;
constexpr Color kWindowBackground = 0x80000005;
constexpr Color kWindowFrame = 0x80000006;
constexpr Color kMenuText = 0x80000007;
constexpr Color kWindowText = 0x80000008;
constexpr Color kTitleBarText = 0x80000009;
constexpr Color kActiveBorder = 0x8000000A;
constexpr Color kInactiveBorder = 0x8000000B;
constexpr Color kApplicationWorkspace = 0x8000000C;
constexpr Color kHighlight = 0x8000000D;
constexpr Color kHighlightText = 0x8000000E;
constexpr Color kButtonFace = 0x8000000F;
constexpr Color kButtonShadow = 0x80000010;
constexpr Color kGrayText = 0x80000011;
constexpr Color kButtonText = 0x80000012;
constexpr Color kInactiveCaptionText = 0x80000013;
constexpr Color k3DHighlight = 0x80000014;
constexpr Color k3DDKShadow = 0x80000015;
constexpr Color k3DLight = 0x80000016;
constexpr Color kInfoText = 0x80000017;
constexpr Color kInfoBackground = 0x80000018;
}  // namespace SystemColor

// One of the 16 standard colours by number (the toolkit's QBColor): 0 black … 4 dark red … 15 white.
// Raises AgentError 5 outside 0 to 15.
Color QBColor(int number);

}  // namespace quillmet::ui
