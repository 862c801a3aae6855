// modWizardWindows: what the two wizard windows share (their screen scaling, caption and help),
// and InstallWizardWindows, which gives the agent the real windows.
#pragma once

#include <cstdint>
#include <string>

#include "support/modUtilities.h"

namespace quillmet {

class Measure;
class ScreenRes;

namespace ui {
class Form;
class Timer;
}  // namespace ui

namespace modWizardWindows {

// The help file's base name of both windows.
inline constexpr const char* kHelpBaseName = modUtilities::kHelpBaseName;

// From now on the agent opens FormMeasure, or FormAFRGetPoints for an auto-feature start.
void InstallWizardWindows();

// The window's screen scaling from the screen's width and twips per pixel; large-format sessions
// get the touch screen sizes.
void InitializeScreen(ScreenRes& screen, bool bLarge);
// "Measure Feature Wizard - Circle": text 113001 with the feature's title.
std::string WindowCaption(const Measure& agent);
// The window's timer's first tick: the timer stops and the agent's engine runs the whole wizard
// inside this call. The engine may replace the window meanwhile, which stays alive until the call
// returns. An error escaping the engine is reported to the host.
void RunEngineOnce(ui::Form& window, ui::Timer& timer, Measure* agent);
// Opens the help file at the topic, or tells the operator that there is none (text 113030).
void ShowHelpOrMessage(const ui::Form& window, bool helpAvailable, int32_t helpContext);

}  // namespace modWizardWindows
}  // namespace quillmet
