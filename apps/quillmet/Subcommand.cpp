// Subcommand: the list of registered subcommands and the exit code they leave.
#include "apps/quillmet/Subcommand.h"

namespace quillmet::app {
namespace {
int g_exitCode = 0;
}

std::vector<SubcommandInstaller>& Subcommands() {
    static std::vector<SubcommandInstaller> installers;
    return installers;
}

void SetExitCode(int code) { g_exitCode = code; }
int ExitCode() { return g_exitCode; }

}  // namespace quillmet::app
