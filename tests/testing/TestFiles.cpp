// TestFiles: the source folder from the environment or from the build, and plain file reading.
#include "tests/testing/TestFiles.h"

#include <cstdlib>
#include <fstream>

#include "platform/WholeFile.h"

namespace quillmet::testing {

// Reads the variable on every call rather than caching it; the fallback path is the
// QUILLMET_TEST_SOURCE_DIR macro, which the build has to define for this to compile.
std::filesystem::path SourceDir() {
    const char* dir = std::getenv("QUILLMET_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(QUILLMET_TEST_SOURCE_DIR);
}

std::filesystem::path DemoPart() { return SourceDir() / "resources" / "parts" / "demo-block.json"; }
std::filesystem::path DemoMachine() { return SourceDir() / "resources" / "machines" / "demo-cmm.json"; }

// The error code is dropped, so a missing file, an unreadable one and an empty one all give the
// same empty string.
std::string FileText(const std::filesystem::path& file) {
    int error = 0;
    return ReadWholeFile(file, error).value_or(std::string());
}

// A file that cannot be opened gives an empty vector, since getline fails at once; a last line
// with no line end is still kept.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace quillmet::testing
