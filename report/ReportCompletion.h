// ReportCompletion: the engine's completion steps as the finished feature needs them: step 8 shows
// the inspection report (or names the feature itself without one), acts on the operator's answer,
// posts the save and plot lines and hands the feature block to the part program; step 10 is the
// engine's auto-feature recognition; SaveSettings keeps the operator's choices for the next feature.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineParts.h"
#include "engine/FeatureRecognition.h"

namespace quillmet {

class FeatureCalculation;

class ReportCompletion : public CompletionSteps {
public:
    explicit ReportCompletion(WizardEngine& engine);

    CompletionOutcome Complete() override;
    void RecogniseFeature() override;
    void SaveSettings() override;

    // The form plot line for the feature type ("AG Scorvel.PlotCircle 2, FullArc, SCANDATA");
    // empty for a type without a form plot.
    std::string PlotLine();

private:
    // Shows the report until the operator gives an answer other than another type; the answer.
    int16_t ShowReport(std::string& label);
    // Evaluates the taken points again as feature type t.
    void ReEvaluate(int16_t type);
    // The measuring page again: for this feature (Remeasure) or another one (Repeat).
    CompletionOutcome MeasureAgain(bool remeasure);
    // Reads the records to the end, so that the next read returns what is appended from now on.
    void MoveToEnd();
    // Appends a report line; a failure is shown and the feature goes on.
    void Append(const std::string& line);
    // Posts every sent record after the cursor, one at a time; false when the agent was let go or
    // the feature cancelled on the way.
    bool PostNewRecords();
    // The feature block of the part program: "3", the operation and label, the sent lines.
    void RecordFeatureBlock(const std::string& label);

    WizardEngine& m_engine;
    FeatureRecognition m_recognition;
};

// The engine's parts with these completion steps.
EngineParts WithReportCompletion(EngineParts parts = {});

}  // namespace quillmet
