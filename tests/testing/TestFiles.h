// TestFiles: the files tests read: those of the source tree (the demo part and machine, expected
// outputs), found wherever the test program runs, and any file's text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmet::testing {

// QUILLMET_SOURCE_DIR when set (ctest sets it), else the tree the tests were built from.
std::filesystem::path SourceDir();
std::filesystem::path DemoPart();
std::filesystem::path DemoMachine();

// The file's text, empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);
// The file's lines without their line ends.
std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace quillmet::testing
