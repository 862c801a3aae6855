// quillmet measure "COMMAND STRING" --script FILE: measures one feature without a screen on the
// simulated host with the demo part, a scripted operator playing the person at the windows and at
// the machine. Prints the command lines posted with the host's answers, then the part program.
// Exit code 0 when the agent completes, 1 when it was cancelled, 2 on an error.
#include <memory>

#include "apps/quillmet/HeadlessCli.h"
#include "apps/quillmet/HeadlessRun.h"
#include "apps/quillmet/Subcommand.h"

namespace quillmet::app {
namespace {

SubcommandRegistration registration{[](CLI::App& app) {
    auto* command =
        app.add_subcommand("measure", "Measure one feature on the simulated host, the operator played by a script");
    auto cli = std::make_shared<HeadlessCli>(*command);
    command->callback([cli] { ReportHeadlessRun(RunHeadless(cli->Options()), "quillmet measure"); });
}};

}  // namespace
}  // namespace quillmet::app
