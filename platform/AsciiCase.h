// AsciiCase: upper and lower case of the ASCII letters only, for the keywords, switches, names and
// answers that compare without case; every other byte, those of UTF-8 text included, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace quillmet::AsciiCase {

char Upper(char c);
std::string Upper(std::string_view text);
char Lower(char c);
std::string Lower(std::string_view text);
// Whether two texts are the same but for the case of their ASCII letters.
bool Equal(std::string_view a, std::string_view b);
// Upper case with the spaces left out, as the host's compensation and vector texts compare
// ("rpr", "0, 0, Pr").
std::string UpperWithoutSpaces(std::string_view text);

}  // namespace quillmet::AsciiCase
