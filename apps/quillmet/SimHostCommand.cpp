// quillmet sim-host --connect PATH "COMMAND STRING" --script FILE: the reference client. The
// simulated host runs here and measures one feature with the agent that `quillmet serve` serves at
// PATH; the operator script plays the person at the agent's windows and at this machine. Prints
// what quillmet measure prints for the same run, with the same exit codes.
#include <filesystem>
#include <memory>

#include "apps/quillmet/HeadlessCli.h"
#include "apps/quillmet/SimHostRun.h"
#include "apps/quillmet/Subcommand.h"

namespace quillmet::app {
namespace {

SubcommandRegistration registration{[](CLI::App& app) {
    auto* command =
        app.add_subcommand("sim-host", "The simulated host in a process of its own, measuring with a served agent");
    auto socket = std::make_shared<std::filesystem::path>();
    command->add_option("--connect", *socket, "The agent's socket (quillmet serve prints it)")->required();
    auto cli = std::make_shared<HeadlessCli>(*command);
    command->callback([cli, socket] { ReportHeadlessRun(RunSimHost(cli->Options(), *socket), "quillmet sim-host"); });
}};

}  // namespace
}  // namespace quillmet::app
