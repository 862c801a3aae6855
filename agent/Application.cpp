// Application: releases the process-wide objects.
#include "agent/Application.h"

#include "agent/ProgramState.h"

namespace quillmet {

// Each Terminate call is wrapped so a thrown exception is swallowed and the handles are still
// reset; the calculation object is dropped before the wizard window is touched.
void Application::Terminate() {
    ProgramState& program = Program();
    try {
        if (program.fmc) program.fmc->Terminate();
    } catch (const std::exception&) {
    }
    program.fmc.reset();
    program.fmcObject.reset();
    try {
        if (program.wizardWindow) program.wizardWindow->Terminate();
    } catch (const std::exception&) {
    }
    program.wizardWindow.reset();
}

}  // namespace quillmet
