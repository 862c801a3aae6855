// Screen: the desktop the windows run on: its size in twips and twips per pixel (settings), the
// active window and control, the application-wide mouse pointer, and the beep, which is recorded
// so that tests and the console can tell that the operator was warned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmet::ui {

class Control;
class Form;

struct ScreenMetrics {
    int32_t widthPixels = 1280;
    int32_t heightPixels = 1024;
    int32_t twipsPerPixel = 15;
};

class Screen {
public:
    // The metrics in use: QUILLMET_SCREEN ("1024x768" or "1024x768@12", the last number the twips
    // per pixel) when set, else 1280 × 1024 pixels at 15 twips per pixel. A malformed setting
    // raises an AgentError naming it.
    static const ScreenMetrics& Metrics();
    static void SetMetrics(const ScreenMetrics& metrics);
    static ScreenMetrics ParseMetrics(const std::string& text);

    static float Width();   // twips
    static float Height();  // twips
    static int32_t TwipsPerPixelX();
    static int32_t TwipsPerPixelY();

    static Form* ActiveForm();
    static Control* ActiveControl();

    // The application-wide pointer (11 hourglass); 0 lets each window show its own.
    static int16_t MousePointer();
    static void SetMousePointer(int16_t value);

    // The system beep: recorded with the path of the control that had the focus (empty if none).
    static void Beep();
    static int32_t BeepCount();
    static const std::vector<std::string>& Beeps();
    static void ClearBeeps();
};

// Sets the metrics for the lifetime of the object and puts the previous ones back (tests).
class ScopedScreen {
public:
    ScopedScreen(int32_t widthPixels, int32_t heightPixels, int32_t twipsPerPixel = 15);
    ~ScopedScreen();
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    ScreenMetrics m_previous;
};

}  // namespace quillmet::ui
