// SimResources: the search for description files.
#include "sim/SimResources.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/SimHost.h"

namespace quillmet::sim::SimResources {
namespace {

// Returns the places to search, in order: the directory of the running executable, read from
// /proc/self/exe and silently left out when that link cannot be read, then
// QUILLMET_SOURCE_DIR/resources when the variable is set and not empty.
std::vector<std::filesystem::path> Places() {
    std::vector<std::filesystem::path> places;
    std::error_code ec;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back(executable.parent_path());
    if (const char* source = std::getenv("QUILLMET_SOURCE_DIR"); source && *source)
        places.push_back(std::filesystem::path(source) / "resources");
    return places;
}

}  // namespace

// The first place holding the file wins, so a copy beside the executable shadows the source tree;
// the error lists every place tried, comma separated, or "nothing" when no place was found at all.
std::filesystem::path Find(std::string_view relative) {
    std::string searched;
    for (const auto& place : Places()) {
        auto candidate = place / std::filesystem::path(relative);
        if (std::filesystem::exists(candidate)) return candidate;
        searched += (searched.empty() ? "" : ", ") + place.string();
    }
    throw std::runtime_error(std::string(relative) +
                             ": not found beside the program nor in the source tree (searched " +
                             (searched.empty() ? std::string("nothing") : searched) + ")");
}

std::filesystem::path DemoPart() { return Find("parts/demo-block.json"); }
std::filesystem::path DemoMachine() { return Find("machines/demo-cmm.json"); }
// An empty path means the option was left out; any other path is returned unchanged, without
// checking that it exists.
std::filesystem::path PartOrDemo(const std::filesystem::path& given) { return given.empty() ? DemoPart() : given; }
std::filesystem::path MachineOrDemo(const std::filesystem::path& given) {
    return given.empty() ? DemoMachine() : given;
}

std::shared_ptr<SimHost> CreateDemoHost() {
    return SimHost::Create(MachineSettings::Load(DemoMachine()), PartModel::Load(DemoPart()));
}

}  // namespace quillmet::sim::SimResources
