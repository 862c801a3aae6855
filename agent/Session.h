// Session: the agent's process-wide state in one object: the program-wide values and the factories
// the layers above install (the wizard window, the engine, the report and DCC dialogs). Reset
// starts it, and the lower layers' process-wide counters and flags, afresh as at program start.
#pragma once

#include "agent/AgentDialog.h"
#include "agent/MeasureEngine.h"
#include "agent/ProgramState.h"
#include "agent/WizardWindow.h"

namespace quillmet {

struct Session {
    // The one session of the process.
    static Session& Current();

    // Everything back to program start: the program-wide values, no factories, the controls'
    // handle and z-order counters, the message box's touch flag. For test fixtures and benches
    // between runs, when no agent, window or control is alive.
    void Reset();

    ProgramState program;
    WizardWindowFactory windowFactory;
    MeasureEngineFactory engineFactory;
    ReportDialogFactory reportDialogFactory;
    DccDialogFactory dccDialogFactory;
};

}  // namespace quillmet
