// modWizardWindows: the wizard windows' shared pieces and their installation.
#include "wizard/modWizardWindows.h"

#include <memory>

#include "agent/Measure.h"
#include "agent/WizardWindow.h"
#include "platform/automation/AgentError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "support/ScreenRes.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "wizard/FormAFRGetPoints.h"
#include "wizard/FormMeasure.h"

namespace quillmet::modWizardWindows {

void InstallWizardWindows() {
    // Each call of the installed factory makes a new window: FormAFRGetPoints when the start is an
    // auto-feature one, otherwise FormMeasure.
    SetWizardWindowFactory([](bool autoFeature) -> std::shared_ptr<WizardWindow> {
        if (autoFeature) return std::make_shared<FormAFRGetPoints>();
        return std::make_shared<FormMeasure>();
    });
}

void InitializeScreen(ScreenRes& screen, bool bLarge) { screen.InitializeForScreen(bLarge); }

std::string WindowCaption(const Measure& agent) {
    return modStringRes::GetTextFormatted(113001, modStringRes::GetText(agent.Title()));
}

void RunEngineOnce(ui::Form& window, ui::Timer& timer, Measure* agent) {
    // This shared reference keeps the window alive through MainThread, even if the engine replaces
    // it meanwhile.
    auto keep = window.SharedSelf();
    // The timer stops before the agent check, so it fires only once even when there is no agent.
    timer.SetEnabled(false);
    if (!agent) return;
    try {
        agent->MainThread();
    } catch (const AgentError& error) {
        // Only AgentError is caught and handed to the host; any other exception leaves this call.
        agent->ReportError(error.Number(), error.Source(), error.Description());
    }
}

void ShowHelpOrMessage(const ui::Form& window, bool helpAvailable, int32_t helpContext) {
    if (helpAvailable) {
        modUtilities::ShowHelp(window.hWnd(), helpContext);
        return;
    }
    // Without help, a critical message box appears, titled with the window's own caption.
    modMessageBox::ShowMessage(modStringRes::GetText(113030), msgbox::kCritical, window.Caption());
}

}  // namespace quillmet::modWizardWindows
