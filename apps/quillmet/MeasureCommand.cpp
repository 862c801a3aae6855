// quillmet measure "COMMAND STRING" --script FILE: measures one feature without a screen on the
// simulated host with the demo part, a scripted operator playing the person at the windows and at
// the machine. Prints the command lines posted with the host's answers, then the part program.
// Exit code 0 when the agent completes, 1 when it was cancelled, 2 on an error.
#include <cstdio>
#include <memory>

#include "apps/quillmet/HeadlessRun.h"
#include "apps/quillmet/Subcommand.h"

namespace quillmet::app {
namespace {

SubcommandRegistration registration{[](CLI::App& app) {
    auto options = std::make_shared<HeadlessOptions>();
    auto timeoutMs = std::make_shared<int>(5000);
    auto* command = app.add_subcommand("measure", "Measure one feature on the simulated host, the operator played by a script");
    command->add_option("command", options->command, "The command string, e.g. \"CIRCLE /NOREPORT\"")->required();
    command->add_option("--script", options->script, "The operator script (see examples/)")->required()->check(CLI::ExistingFile);
    command->add_option("--machine", options->machine, "A machine description (default the demo machine)")->check(CLI::ExistingFile);
    command->add_option("--part", options->part, "A part description (default the demo part)")->check(CLI::ExistingFile);
    command->add_flag("--offline", options->offline, "The machine is off line");
    command->add_flag("--manual-machine", options->manualMachine, "The machine has no DCC controller (on line, moved by hand)");
    command->add_option("--timeout", *timeoutMs, "Milliseconds one script line may wait (default 5000)")->check(CLI::Range(1, 600000));
    command->callback([options, timeoutMs] {
        options->timeout = std::chrono::milliseconds(*timeoutMs);
        const HeadlessResult result = RunHeadless(*options);
        for (const PostedCommand& posted : result.commands) std::printf("%s\n", posted.Line(true).c_str());
        std::printf("\n");
        for (const std::string& line : result.program) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (!result.error.empty()) std::fprintf(stderr, "quillmet measure: %s\n", result.error.c_str());
        SetExitCode(result.exitCode);
    });
}};

}  // namespace
}  // namespace quillmet::app
