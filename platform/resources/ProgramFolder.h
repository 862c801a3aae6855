// ProgramFolder: the folder of the running program, where its string tables and help pages lie.
#pragma once

#include <filesystem>

namespace quillmet {

// The folder holding the running executable (from /proc/self/exe), found once per process.
const std::filesystem::path& ProgramFolder();

}  // namespace quillmet
