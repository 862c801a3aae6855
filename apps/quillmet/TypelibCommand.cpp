// quillmet typelib: prints the public classes' interfaces as a type library listing.
#include <cstdio>

#include "agent/AgentClasses.h"
#include "apps/quillmet/Subcommand.h"
#include "graphics/PartGraphicClass.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet::app {
namespace {

SubcommandRegistration registration{[](CLI::App& app) {
    app.add_subcommand("typelib",
                       "Print the public classes (Measure, Application, Monitor, PartGraphic) and their members")
        ->callback([] {
            // Both registrations come before CreateObject, so the four identifiers below can be
            // created.
            RegisterAgentClasses();
            RegisterPartGraphicClass();
            std::printf("library Quillmet\n");
            // The classes are listed in this fixed order, each listing preceded by a blank line
            // after the "library Quillmet" header.
            for (const char* id :
                 {"Quillmet.Measure", "Quillmet.Application", "Quillmet.Monitor", "Quillmet.PartGraphic"}) {
                ObjectRef object = CreateObject(id);
                // The listing comes from the object's member table, so it shows what the
                // registered class exposes.
                std::printf("\n%s", object->Table()->Listing().c_str());
            }
        });
}};

}  // namespace
}  // namespace quillmet::app
