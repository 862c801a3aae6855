// EngineParts: what other layers supply to the engine: the operator's message box, the completion
// steps (report, recognition, settings) and the motion list's toolbar actions. InstallMeasureEngine
// hands the engine to the agent with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillmet {

class WizardEngine;

// Where the engine goes after the completion step.
enum class CompletionOutcome {
    kDone,               // the feature is finished: the settings are saved and the host told
    kMeasureFromMode,    // another feature, or this one again, from the mode page (step 1)
    kMeasureFromPoints,  // another feature, or this one again, from the measuring page (step 4)
};

// Step 8 (the report and the feature block), step 10 (auto-feature recognition) and the settings
// saved when the engine ends normally. The engine calls them at those points of its loop; they
// reach the rest of the engine through the WizardEngine they are made for.
class CompletionSteps {
public:
    virtual ~CompletionSteps();
    virtual CompletionOutcome Complete() = 0;
    // Resolves the feature type from the points, rebuilds the feature and prepares the plot; the
    // engine then goes to the motion list with SkipToReport set.
    virtual void RecogniseFeature() = 0;
    virtual void SaveSettings() = 0;
};

// The motion list's toolbar actions (Play, Step, Restart, Delete, Undelete, Step back, Record,
// Insert, Stop), run when the motion page's wait ends with a pending edit code.
class MotionListActions {
public:
    virtual ~MotionListActions();
    virtual void HandleEdit(int32_t code) = 0;
};

// Shows a text to the operator with the message box style bits and returns the answer.
using MessageBoxFunction = std::function<int16_t(const std::string& text, int16_t style, const std::string& title)>;

struct EngineParts {
    // Empty: the program's own message box.
    MessageBoxFunction messageBox;
    // Empty: the engine stops with its error message when it reaches the completion steps.
    std::function<std::unique_ptr<CompletionSteps>(WizardEngine&)> completion;
    // Empty: the engine stops with its error message when the operator uses the motion list.
    std::function<std::unique_ptr<MotionListActions>(WizardEngine&)> motionListActions;
};

// Installs the engine as the agent's measure engine; every Measure created afterwards runs it.
void InstallMeasureEngine(EngineParts parts = {});

}  // namespace quillmet
