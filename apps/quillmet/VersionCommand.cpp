// quillmet version: prints the version.
#include <cstdio>

#include "apps/quillmet/Subcommand.h"

namespace quillmet::app {
namespace {

SubcommandRegistration registration{[](CLI::App& app) {
    app.add_subcommand("version", "Print the version of Quillmet")->callback([] {
        std::printf("quillmet %s\n", QUILLMET_VERSION);
    });
}};

}  // namespace
}  // namespace quillmet::app
