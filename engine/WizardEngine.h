// WizardEngine: the measure wizard's state machine. MainThread runs the whole feature: a loop over
// the step number in which each step is one function that shows its page, waits for the operator
// or posts commands, and reports how it ended; NextStep turns that into the next step number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "agent/MeasureEngine.h"
#include "engine/EngineCore.h"
#include "engine/EngineParts.h"
#include "engine/FeaturePrograms.h"
#include "engine/MotionList.h"
#include "engine/PointAcquisition.h"
#include "engine/ScanSettings.h"

namespace quillmet {

class Measure;

// How a step ended; NextStep decides where that leads.
enum class StepOutcome {
    kStay,          // the step number stays (the loop's exits look at Cancel and Terminated)
    kForward,       // on to the step that follows
    kBack,          // back to the page shown before
    kToMotionList,  // straight to the motion list (the operator asked for the report)
    kToMode,        // to the mode page (Advanced, or another feature)
    kToMeasure,     // to the measuring page (another feature in streamlined mode)
    kDone,          // the feature is finished
};

class WizardEngine : public MeasureEngine {
public:
    WizardEngine(Measure& agent, const EngineParts& parts);
    ~WizardEngine() override;

    // MeasureEngine
    void MainThread() override;
    void DeletePoint() override;
    void MELoadCommandList() override;
    void MESetCommand(const std::string& sKey) override;
    void InternalInsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType) override;

    // The engine's parts, for the completion steps and the motion list's actions.
    EngineCore& Core() { return m_core; }
    FeaturePrograms& Programs() { return m_programs; }
    PointAcquisition& Acquisition() { return m_acquisition; }
    ScanSettings& Scan() { return m_scan; }
    MotionList& List() { return m_list; }

    // The decisions the steps share.
    // The step to go back to: the page shown before the current one.
    int16_t StepBack();
    // True when the offset plane has an offset, or the operator goes on without one.
    bool OffsetsGiven();
    // True when the scan distances give usable targets; otherwise the operator is told.
    bool ScanDistancesValid();
    // An internal round feature, which the probe must fit inside.
    bool InternalRoundFeature();
    // The feature leaves room for the probe with its clearance on both sides.
    bool ClearanceFits();
    // The motion list has taken enough points to build the feature.
    bool EnoughPointsForList();

    // Where an outcome of a step leads: every transition of the wizard in one place.
    int16_t NextStep(int16_t step, StepOutcome outcome);

private:
    void Start();
    StepOutcome RunStep(int16_t step);
    StepOutcome ModeStep();
    StepOutcome ProcessStep();
    StepOutcome PlaneStep();
    StepOutcome MeasureStep();
    StepOutcome ProgramStep();
    StepOutcome DataStep();
    StepOutcome MotionListStep();
    StepOutcome CompletionStep();
    StepOutcome ScanStep();
    StepOutcome RecognitionStep();
    // Shows the run-time error that ended the loop.
    void ShowRunError(int32_t number, const std::string& description, int16_t step);
    CompletionSteps& Completion();
    MotionListActions& Actions();

    Measure& m_agent;
    EngineParts m_parts;
    EngineCore m_core;
    PointAcquisition m_acquisition;
    FeaturePrograms m_programs;
    ScanSettings m_scan;
    MotionList m_list;
    std::unique_ptr<CompletionSteps> m_completion;
    std::unique_ptr<MotionListActions> m_actions;
};

}  // namespace quillmet
