// quillmet snapshot diagram --type N [--external] [--partial]: the data-entry page's diagram of a
// graphic type, at the picture's design size (the cylinder and the cone widened as the page does).
#include "apps/quillmet/Snapshot.h"
#include "graphics/DiagramScene.h"

namespace quillmet::app {
namespace {

SnapshotRegistration diagram{[](CLI::App& snapshot) {
    struct Options {
        DiagramScene scene;
        bool external = false;
        bool partial = false;
        std::string output;
    };
    auto options = std::make_shared<Options>();
    auto* kind = snapshot.add_subcommand("diagram", "The data-entry diagram of a feature");
    kind->add_option("--type", options->scene.graphicType, "Graphic type, 0 to 12 (3 circle, 5 cylinder, …)")
        ->required()
        ->check(CLI::Range(0, 12));
    kind->add_flag("--external", options->external, "A boss, rib or ball rather than a bore, slot or inner sphere");
    kind->add_flag("--partial", options->partial, "A partial arc rather than the full circle");
    kind->add_option("--width", options->scene.width, "Surface width in twips (the page's width when left out)")
        ->check(CLI::Range(300.0, 30000.0));
    kind->add_option("--height", options->scene.height, "Surface height in twips")->check(CLI::Range(300.0, 30000.0));
    AddOutputOption(*kind, options->output);
    kind->callback([options] {
        DiagramScene scene = options->scene;
        scene.side = options->external ? modDataEntryGraphic::Side::kExternal : modDataEntryGraphic::Side::kInternal;
        scene.arc = options->partial ? modDataEntryGraphic::Arc::kPartial : modDataEntryGraphic::Arc::kFull;
        WriteSnapshot(DiagramSvg(scene), options->output);
    });
}};

}  // namespace
}  // namespace quillmet::app
