// AsciiCase: the letters a to z, nothing else.
#include "platform/AsciiCase.h"

namespace quillmet::AsciiCase {

// Only 'a' to 'z' shift, so 'q' becomes 'Q' while '{' and any byte of 128 or above stay unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = Upper(c);
    return upper;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = Lower(c);
    return lower;
}

// The length check comes first, so "ab" and "ab " differ. "abc" and "ABC" compare equal.
bool Equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Only the space character is dropped, not tabs. For example, "0, 0, Pr" becomes "0,0,PR".
std::string UpperWithoutSpaces(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (const char c : text)
        if (c != ' ') upper += Upper(c);
    return upper;
}

}  // namespace quillmet::AsciiCase
