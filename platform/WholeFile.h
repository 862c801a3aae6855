// WholeFile: a file's bytes in one read, with POSIX calls so that every failure is seen and its
// reason can be told. Callers word the message, since each names what the file was for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillmet {

// The file's bytes, or nullopt with the failure's errno in `error` (ENOENT for a missing file).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, int& error);

}  // namespace quillmet
