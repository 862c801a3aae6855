// quillmet demo [--port N] [--touch] [--language ID]: the simulated machine with the demo part, the agent and the
// console in one process on one loop. Prints the console's address (with its token) and runs until
// Ctrl+C. The host toolbar of the page starts a feature; each start creates a new agent, as a host
// creates one per feature, and the agent is terminated once it has completed.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <boost/asio/signal_set.hpp>

#include "agent/Measure.h"
#include "apps/quillmet/AgentParts.h"
#include "apps/quillmet/LanguageOption.h"
#include "apps/quillmet/Subcommand.h"
#include "console/Console.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"

namespace quillmet::app {
namespace {

struct DemoOptions {
    uint16_t port = 8314;
    std::string address = "127.0.0.1";
    bool touch = false;
    std::filesystem::path machine;
    std::filesystem::path part;
    std::optional<int32_t> language;
};

void RunDemo(const DemoOptions& options) {
    sim::MachineSettings machine = sim::MachineSettings::Load(sim::SimResources::MachineOrDemo(options.machine));
    if (options.touch) machine.touchScreen = true;
    if (options.language) machine.language = options.language;
    sim::PartModel part = sim::PartModel::Load(sim::SimResources::PartOrDemo(options.part));

    MessageLoop loop;
    InstallAgentParts();
    auto host = sim::SimHost::Create(std::move(machine), std::move(part));

    std::shared_ptr<Measure> agent;
    size_t completionsSeen = 0;
    // The host terminates an agent once it has reported its completion, after its run has unwound.
    host->Subscribe([&] {
        if (!agent || host->AgentCompletions().size() == completionsSeen) return;
        completionsSeen = host->AgentCompletions().size();
        loop.Post([&, finished = agent] {
            finished->Terminate();
            if (agent == finished) agent.reset();
        });
    });
    const auto start = [&](const std::string& command) -> std::string {
        auto next = std::make_shared<Measure>();
        host->SetCompletionSink(next);
        agent = next;
        if (!next->Initialize(host, command)) {
            agent.reset();
            return "the agent could not start with \"" + command + "\"";
        }
        return {};
    };

    console::ConsoleOptions consoleOptions;
    consoleOptions.server.address = options.address;
    consoleOptions.server.port = options.port;
    consoleOptions.server.root = ProgramFolder() / "console";
    consoleOptions.touch = options.touch;
    console::Console console(loop, host, consoleOptions, start);

    boost::asio::signal_set signals(loop.Context(), SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int) {
        if (error) return;
        // The agent's waits end on its terminated flag, a modal window's on its unloading.
        if (agent) agent->Terminate();
        while (ui::Form* modal = ui::Forms::TopModal()) modal->Unload();
        loop.Quit();
    });

    // The address is the one place the token is ever printed.
    std::printf("Quillmet console: %s\n", console.Server().Url().c_str());
    std::printf("Open it in a browser; Ctrl+C ends the demo.\n");
    std::fflush(stdout);
    loop.Run();
    if (agent) agent->Terminate();
    ui::Forms::UnloadAll();
    std::printf("quillmet demo: ended\n");
    std::fflush(stdout);
}

SubcommandRegistration registration{[](CLI::App& app) {
    auto options = std::make_shared<DemoOptions>();
    auto* command = app.add_subcommand("demo", "The simulated machine, the agent and the console in a browser");
    command->add_option("--port", options->port, "The console's port (default 8314; 0 any free port)");
    command->add_option("--address", options->address,
                        "The address to listen on and to open in the browser (default 127.0.0.1; another address "
                        "opens the console to the network)");
    command->add_flag("--touch", options->touch, "A touch screen session: the agent shows its keypads");
    command->add_option("--machine", options->machine, "A machine description (default the demo machine)")
        ->check(CLI::ExistingFile);
    command->add_option("--part", options->part, "A part description (default the demo part)")
        ->check(CLI::ExistingFile);
    AddLanguageOption(*command, options->language);
    command->callback([options] {
        RunDemo(*options);
        SetExitCode(0);
    });
}};

}  // namespace
}  // namespace quillmet::app
