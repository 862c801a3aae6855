// ProfileFile: ini files read and written with the profile-string rules (ProfileText). A write
// replaces the file atomically, so a crash or a kill leaves either the old file or the new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmet {

// The value, or the empty text when the file, the section or the key is missing.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key);

// Writes the value through a temporary file in the same folder (flushed to disk, then renamed over
// the old one), keeping the file's permissions. False on any failure, with the old file left whole.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace quillmet
