// AgentParts: what a process that runs whole measurements installs before its first agent starts.
#pragma once

namespace quillmet::app {

// The components, the engine with the motion list's actions and the report's completion, the
// wizard windows, the inspection report dialog and the DCC dialog.
void InstallAgentParts();

}  // namespace quillmet::app
