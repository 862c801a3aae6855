// The agent's seams: the process state, the window, engine, report and DCC dialog factories, interface
// destructors.
#include "agent/AgentDialog.h"
#include "agent/MeasureEngine.h"
#include "agent/ProgramState.h"
#include "agent/WizardWindow.h"

namespace quillmet {
namespace {
WizardWindowFactory g_windowFactory;
MeasureEngineFactory g_engineFactory;
ReportDialogFactory g_reportDialogFactory;
DccDialogFactory g_dccDialogFactory;
}  // namespace

ProgramState& Program() {
    static ProgramState state;
    return state;
}

WizardWindow::~WizardWindow() = default;
MeasureEngine::~MeasureEngine() = default;
AgentDialog::~AgentDialog() = default;

void SetWizardWindowFactory(WizardWindowFactory factory) { g_windowFactory = std::move(factory); }
const WizardWindowFactory& GetWizardWindowFactory() { return g_windowFactory; }
void SetMeasureEngineFactory(MeasureEngineFactory factory) { g_engineFactory = std::move(factory); }
const MeasureEngineFactory& GetMeasureEngineFactory() { return g_engineFactory; }
void SetReportDialogFactory(ReportDialogFactory factory) { g_reportDialogFactory = std::move(factory); }
const ReportDialogFactory& GetReportDialogFactory() { return g_reportDialogFactory; }
void SetDccDialogFactory(DccDialogFactory factory) { g_dccDialogFactory = std::move(factory); }
const DccDialogFactory& GetDccDialogFactory() { return g_dccDialogFactory; }

}  // namespace quillmet
