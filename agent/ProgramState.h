// ProgramState: the values the agent's process shares between its windows and the engine: the
// current window, the calculation object, the scan mode and plot, the report's plot choices.
#pragma once

#include <cstdint>
#include <memory>

#include "agent/FeatureCalculation.h"
#include "agent/WizardWindow.h"
#include "platform/automation/Variant.h"

namespace quillmet {

struct ProgramState {
    std::shared_ptr<WizardWindow> wizardWindow;
    std::shared_ptr<FeatureCalculation> fmc;
    ObjectRef fmcObject;   // the created object behind fmc, kept for calls by name
    int16_t scanMode = 0;  // 0 none, 1 touch scan, 2 analog scan
    ObjectRef scanPlot;    // "Grivane.Plot…", created for the feature's kind
    double plotMagnification = 0;
    bool includeFeatureForm = false;
    bool fullArc = true;  // the data entry page's arc choice for a circle
    bool plotFlag = false;
    double plotExtent = 0;
};

// The program-wide values of the process's session (agent/Session.h).
ProgramState& Program();

}  // namespace quillmet
