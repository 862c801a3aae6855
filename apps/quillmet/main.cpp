// quillmet: the command-line entry to the agent, the simulated host and their tools.
#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "apps/quillmet/Subcommand.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/Locale.h"

int main(int argc, char** argv) {
    CLI::App app{"Quillmet: the measuring agent of a coordinate measuring machine, with a simulated host."};
    app.require_subcommand(1);
    for (const auto& install : quillmet::app::Subcommands()) install(app);

    try {
        // A bad locale setting is reported here, once, rather than in the middle of a measurement.
        quillmet::Locale::Current();
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const quillmet::AgentError& error) {
        std::fprintf(stderr, "quillmet: %s\n", error.Description().c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillmet: %s\n", error.what());
        return 2;
    }
    return quillmet::app::ExitCode();
}
