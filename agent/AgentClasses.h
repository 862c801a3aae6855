// AgentClasses: registers the agent's creatable public classes under their class identifiers.
#pragma once

namespace quillmet {

// "Quillmet.Measure", "Quillmet.Application", "Quillmet.Monitor".
void RegisterAgentClasses();

}  // namespace quillmet
