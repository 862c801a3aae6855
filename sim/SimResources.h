// SimResources: where the simulated host's description files are: beside the running executable
// (the build copies them there), else in the source tree (QUILLMET_SOURCE_DIR).
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace quillmet::sim {

class SimHost;

namespace SimResources {

// The file below "parts" or "machines" (for example "parts/demo-block.json"); raises
// std::runtime_error naming the places searched when it is in none of them.
std::filesystem::path Find(std::string_view relative);
std::filesystem::path DemoPart();     // parts/demo-block.json
std::filesystem::path DemoMachine();  // machines/demo-cmm.json
// The file a command's option names, or the demo's when the option was left out.
std::filesystem::path PartOrDemo(const std::filesystem::path& given);
std::filesystem::path MachineOrDemo(const std::filesystem::path& given);

// A host with the demo machine and the demo part: the default host of the demo and of whole runs.
std::shared_ptr<SimHost> CreateDemoHost();

}  // namespace SimResources
}  // namespace quillmet::sim
