// SimHostRun: the reference client. The simulated host runs in this process and drives an agent
// served by another (quillmet serve) through its socket: it creates Measure, answers every call the
// agent makes on the host's context and core data object, and completes the agent's commands. The
// operator script plays the person at the agent's windows over there and at this machine here, so
// that a run gives what the same run in one process gives.
#pragma once

#include <filesystem>

#include "apps/quillmet/HeadlessRun.h"

namespace quillmet::app {

// Connects to the agent's socket and measures the options' feature there. Errors (no agent at the
// socket, a script that cannot be read, an agent that went away) are in the result.
HeadlessResult RunSimHost(const HeadlessOptions& options, const std::filesystem::path& socket);

}  // namespace quillmet::app
