// Screen: metrics from the setting, the active window, the pointer and the recorded beeps.
#include "platform/ui/Screen.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/automation/AgentError.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"

namespace quillmet::ui {
namespace {

// Process-wide state behind every static Screen member. `metrics` stays empty until first asked
// for, so the environment setting is read lazily, on the first call to Metrics.
struct State {
    std::optional<ScreenMetrics> metrics;
    int16_t mousePointer = 0;
    std::vector<std::string> beeps;
};

// The function-local static is built on first use, so it exists before any caller reaches it,
// whatever order other files initialise in.
State& TheState() {
    static State state;
    return state;
}

}  // namespace

// Parses with one cursor, `at`, that the lambdas share and advance. For example, "1024 x 768 @ 12"
// gives 1024, 768 and 12 (12288 twips wide, so it passes). "800x600" keeps the default 15 twips
// per pixel from ScreenMetrics. "2560x1440" throws, since 2560 × 15 = 38400 is over 32767.
ScreenMetrics Screen::ParseMetrics(const std::string& text) {
    // Builds the error rather than throwing it, so each check below can throw it with its own
    // reason, always quoting the whole setting.
    const auto malformed = [&text](const char* why) {
        return AgentError(vbError::kInvalidProcedureCall, "Quillmet.Screen",
                          "QUILLMET_SCREEN: '" + text + "' " + why +
                              " (write WIDTHxHEIGHT or WIDTHxHEIGHT@TWIPS, for example 1024x768@15)");
    };
    // WIDTH x HEIGHT [@ TWIPS], blanks allowed around the parts.
    size_t at = 0;
    const auto blanks = [&] {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    // Reads at most maxDigits digits, so stoi never sees more than five and cannot overflow. A
    // sign or any other character where digits should be counts as a missing number. Blanks are
    // skipped on both sides.
    const auto number = [&](size_t maxDigits) {
        blanks();
        const size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < maxDigits) ++at;
        if (at == start) throw malformed("is missing a number");
        const int32_t value = std::stoi(text.substr(start, at - start));
        blanks();
        return value;
    };
    ScreenMetrics metrics;
    metrics.widthPixels = number(5);
    // Accepts either case of the separator.
    if (at >= text.size() || (text[at] != 'x' && text[at] != 'X')) throw malformed("has no x between width and height");
    ++at;
    metrics.heightPixels = number(5);
    // The twips part is optional; without it the default from ScreenMetrics stays.
    if (at < text.size() && text[at] == '@') {
        ++at;
        metrics.twipsPerPixel = number(3);
    }
    // Anything left over, such as a third number, is rejected rather than ignored.
    if (at != text.size()) throw malformed("has more than a screen size");
    // The arithmetic of the windows works in 16-bit twips.
    if (metrics.widthPixels < 320 || metrics.heightPixels < 200 || metrics.twipsPerPixel < 1 ||
        static_cast<int64_t>(metrics.widthPixels) * metrics.twipsPerPixel > 32767 ||
        static_cast<int64_t>(metrics.heightPixels) * metrics.twipsPerPixel > 32767)
        throw malformed("is outside 320x200 pixels to 32767 twips wide and high");
    return metrics;
}

// An unset or empty setting gives the defaults. If ParseMetrics throws, nothing is stored, so the
// next call reads the setting again and throws again.
const ScreenMetrics& Screen::Metrics() {
    auto& state = TheState();
    if (!state.metrics) {
        const char* setting = std::getenv("QUILLMET_SCREEN");
        state.metrics = setting && *setting ? ParseMetrics(setting) : ScreenMetrics{};
    }
    return *state.metrics;
}

// Replaces the metrics for every later caller, including metrics first read from the setting.
void Screen::SetMetrics(const ScreenMetrics& metrics) { TheState().metrics = metrics; }

// Pixels times twips per pixel; the defaults give 1280 × 15 = 19200 twips.
float Screen::Width() { return static_cast<float>(Metrics().widthPixels * Metrics().twipsPerPixel); }
float Screen::Height() { return static_cast<float>(Metrics().heightPixels * Metrics().twipsPerPixel); }
// One twips-per-pixel value serves both axes.
int32_t Screen::TwipsPerPixelX() { return Metrics().twipsPerPixel; }
int32_t Screen::TwipsPerPixelY() { return Metrics().twipsPerPixel; }

Form* Screen::ActiveForm() { return Forms::Active(); }

Control* Screen::ActiveControl() {
    Form* form = Forms::Active();
    return form ? form->ActiveControl() : nullptr;
}

int16_t Screen::MousePointer() { return TheState().mousePointer; }
void Screen::SetMousePointer(int16_t value) { TheState().mousePointer = value; }

void Screen::Beep() {
    // With no active form, or no active control on it, the beep is recorded with an empty string.
    Control* focused = ActiveControl();
    TheState().beeps.push_back(focused ? focused->Path() : std::string());
}

int32_t Screen::BeepCount() { return static_cast<int32_t>(TheState().beeps.size()); }
const std::vector<std::string>& Screen::Beeps() { return TheState().beeps; }
void Screen::ClearBeeps() { TheState().beeps.clear(); }

// Reads the current metrics before overriding them, which also makes the first read of the setting
// happen here if none has yet.
ScopedScreen::ScopedScreen(int32_t widthPixels, int32_t heightPixels, int32_t twipsPerPixel)
    : m_previous(Screen::Metrics()) {
    Screen::SetMetrics({widthPixels, heightPixels, twipsPerPixel});
}

ScopedScreen::~ScopedScreen() { Screen::SetMetrics(m_previous); }

}  // namespace quillmet::ui
