// ConsoleToken: the random secret that every request to the console must carry, and its comparison
// in constant time, so that the time a refusal takes tells nothing about the token.
#pragma once

#include <string>
#include <string_view>

namespace quillmet::console {

// 32 random bytes from the system's random device, as 64 lower-case hexadecimal digits.
std::string NewToken();
// Whether the text is the token; the time taken depends only on the lengths.
bool TokenMatches(std::string_view given, std::string_view token);

}  // namespace quillmet::console
