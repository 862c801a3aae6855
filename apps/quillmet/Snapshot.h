// Snapshot: the kinds of `quillmet snapshot …`. Each kind (a window, a drawing) lives in its own
// file and registers itself here as a subcommand of `snapshot`, so adding one touches no other.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace quillmet::app {

// Adds a kind as a subcommand of the `snapshot` subcommand; its callback writes the SVG with
// WriteSnapshot and may set the exit code with SetExitCode.
using SnapshotInstaller = std::function<void(CLI::App& snapshot)>;

std::vector<SnapshotInstaller>& Snapshots();

// At namespace scope in a kind's file: static SnapshotRegistration registration{[](CLI::App& snapshot) {…}};
struct SnapshotRegistration {
    explicit SnapshotRegistration(SnapshotInstaller installer) { Snapshots().push_back(std::move(installer)); }
};

// Writes a document to the file (created or replaced), or to standard output when the path is
// empty or "-"; raises std::runtime_error naming the file when it cannot be written.
void WriteSnapshot(const std::string& document, const std::string& path);

// Adds the "-o,--output" option every kind takes.
CLI::Option* AddOutputOption(CLI::App& kind, std::string& path);

}  // namespace quillmet::app
