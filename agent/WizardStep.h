// WizardStep: the steps of the measure wizard, named once. The engine runs them, the window's
// PageLoad shows the page of each, and the agent's Back history records them.
#pragma once

#include <cstdint>

namespace quillmet::wizardStep {

constexpr int16_t kMode = 1;
constexpr int16_t kProcess = 2;
constexpr int16_t kPlane = 3;
constexpr int16_t kMeasure = 4;
constexpr int16_t kProgram = 5;
constexpr int16_t kData = 6;
constexpr int16_t kMotionList = 7;
constexpr int16_t kCompletion = 8;
constexpr int16_t kScan = 9;
constexpr int16_t kRecognition = 10;

}  // namespace quillmet::wizardStep
