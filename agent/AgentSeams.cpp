// The agent's seams: the destructors of the interfaces the layers above implement. The factories
// that install them live in the session (agent/Session.cpp).
#include "agent/AgentDialog.h"
#include "agent/MeasureEngine.h"
#include "agent/WizardWindow.h"

namespace quillmet {

WizardWindow::~WizardWindow() = default;
MeasureEngine::~MeasureEngine() = default;
AgentDialog::~AgentDialog() = default;

}  // namespace quillmet
