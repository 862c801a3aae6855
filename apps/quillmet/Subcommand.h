// Subcommand: each quillmet subcommand lives in its own file and registers itself here, so that
// adding one never touches main.cpp.
#pragma once

#include <functional>
#include <vector>

#include <CLI/CLI.hpp>

namespace quillmet::app {

// Adds a subcommand to the application. Its callback sets the process's exit code with
// SetExitCode; an AgentError or std::exception escaping it prints a message and exits 2.
using SubcommandInstaller = std::function<void(CLI::App& app)>;

std::vector<SubcommandInstaller>& Subcommands();
void SetExitCode(int code);
int ExitCode();

// At namespace scope in a subcommand's file: static SubcommandRegistration registration{[](CLI::App& app) {…}};
struct SubcommandRegistration {
    explicit SubcommandRegistration(SubcommandInstaller installer) { Subcommands().push_back(std::move(installer)); }
};

}  // namespace quillmet::app
