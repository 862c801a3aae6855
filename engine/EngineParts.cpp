// EngineParts: installing the engine as the agent's measure engine.
#include "engine/EngineParts.h"

#include "engine/WizardEngine.h"

namespace quillmet {

CompletionSteps::~CompletionSteps() = default;
MotionListActions::~MotionListActions() = default;

void InstallMeasureEngine(EngineParts parts) {
    SetMeasureEngineFactory([parts = std::move(parts)](Measure& agent) -> std::unique_ptr<MeasureEngine> {
        return std::make_unique<WizardEngine>(agent, parts);
    });
}

}  // namespace quillmet
