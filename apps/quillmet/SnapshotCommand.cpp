// quillmet snapshot: writes the SVG of a window or a drawing so that a person can look at it. The
// kinds register themselves (Snapshot.h); this file holds the subcommand, the output and the part
// graphic's kind.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "apps/quillmet/Snapshot.h"
#include "apps/quillmet/Subcommand.h"
#include "graphics/PartGraphicScene.h"

namespace quillmet::app {

// A function-local static, so SnapshotRegistration objects in other files can push their
// installers during static initialization, whatever order those files are initialized in.
std::vector<SnapshotInstaller>& Snapshots() {
    static std::vector<SnapshotInstaller> installers;
    return installers;
}

// Standard output gets the bytes unchanged; no newline is added after the document.
void WriteSnapshot(const std::string& document, const std::string& path) {
    if (path.empty() || path == "-") {
        std::fwrite(document.data(), 1, document.size(), stdout);
        return;
    }
    // Binary mode writes the SVG bytes as they are, and trunc replaces any existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(document.data(), static_cast<std::streamsize>(document.size()));
    // Each step runs only while the stream is still good, and close flushes, so a failure that
    // only shows at the flush still reaches the check below; the exception thrown there is printed
    // by main, which then exits 2.
    if (file) file.close();
    if (!file) throw std::runtime_error("cannot write the snapshot " + path + ": " + std::strerror(errno));
}

CLI::Option* AddOutputOption(CLI::App& kind, std::string& path) {
    return kind.add_option("-o,--output", path, "SVG file to write (standard output when left out)");
}

namespace {

// Snapshots() is read when main installs the subcommands, not when this object is constructed, so
// kinds registered from any file are included; require_subcommand(1) makes the parse fail unless
// exactly one kind is named.
SubcommandRegistration snapshotCommand{[](CLI::App& app) {
    auto* snapshot = app.add_subcommand("snapshot", "Write the SVG of a window or a drawing");
    snapshot->require_subcommand(1);
    for (const auto& install : Snapshots()) install(*snapshot);
}};

SnapshotRegistration partGraphic{[](CLI::App& snapshot) {
    struct Options {
        PartGraphicScene scene;
        std::string output;
    };
    // Shared so the variables the options are bound to outlive this installer; the callback keeps
    // them alive by capturing the pointer.
    auto options = std::make_shared<Options>();
    auto* kind = snapshot.add_subcommand("partgraphic", "The part graphic of a feature with its point markers");
    kind->add_option("--type", options->scene.graphicType, "Graphic type, 0 to 12 (3 circle, 5 cylinder, …)")
        ->required()
        ->check(CLI::Range(0, 12));
    // Only 0 to 999 is checked here; fitting the count to the graphic type is left to the scene.
    kind->add_option("--points", options->scene.points, "Number of points (clamped for the type)")
        ->check(CLI::Range(0, 999));
    kind->add_option("--measured", options->scene.measured, "Points 1 to this are measured; the next is selected")
        ->check(CLI::Range(0, 999));
    kind->add_flag("--crosshair", options->scene.crossHair, "Draw the centre lines");
    kind->add_option("--width", options->scene.width, "Surface width in twips")->check(CLI::Range(300.0, 30000.0));
    kind->add_option("--height", options->scene.height, "Surface height in twips")->check(CLI::Range(300.0, 30000.0));
    AddOutputOption(*kind, options->output);
    kind->callback([options] { WriteSnapshot(PartGraphicSvg(options->scene), options->output); });
}};

}  // namespace
}  // namespace quillmet::app
