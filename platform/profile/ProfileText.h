// ProfileText: finding and writing one value in the text of an ini file, with the rules of the
// profile-string functions: names without case, blanks trimmed, the first match wins, and a write
// that changes one line and leaves every other line and comment as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmet {

// The value of the key in the first section of that name; nullopt when the section or the key is
// missing. A value in matching single or double quotes loses them.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The text with the value written: an existing value is replaced in place, a missing key is added at
// the end of its section, a missing section at the end of the text. Nullopt when the names or the
// value cannot be written without changing other keys (line breaks, NUL, a key holding "=" or
// starting with "[" or ";").
std::optional<std::string> WithProfileValue(std::string_view text, std::string_view section, std::string_view key,
                                            std::string_view value);

}  // namespace quillmet
