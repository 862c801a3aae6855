// AgentParts: the one list of what the demo, headless runs and the served agent install.
#include "apps/quillmet/AgentParts.h"

#include "components/ComponentRegistration.h"
#include "dialogs/FormDCC.h"
#include "engine/EngineParts.h"
#include "engine/MotionListEditor.h"
#include "report/FormInspectionRpt.h"
#include "report/ReportCompletion.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::app {

void InstallAgentParts() {
    RegisterComponents();
    InstallMeasureEngine(WithMotionListActions(WithReportCompletion()));
    modWizardWindows::InstallWizardWindows();
    InstallReportDialog();
    InstallDccDialog();
}

}  // namespace quillmet::app
