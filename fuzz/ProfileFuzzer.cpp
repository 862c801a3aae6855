// Fuzzes the ini reader and writer: the input is an ini text and, after a 0 byte, a section, key and
// value. Reading never fails; a write that is accepted reads back its value and leaves the values of
// the other sections as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/AsciiCase.h"
#include "platform/profile/ProfileText.h"

namespace {

std::string_view Next(std::string_view& rest) {
    size_t cut = rest.find('\x01');
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    return part;
}

bool Plain(std::string_view value) {
    if (value.empty()) return true;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    if (blank(value.front()) || blank(value.back())) return false;
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view text = input.substr(0, split);
    std::string_view rest = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    std::string_view section = Next(rest);
    std::string_view key = Next(rest);
    std::string_view value = Next(rest);
    std::string_view otherSection = Next(rest);
    std::string_view otherKey = rest;

    quillmet::FindProfileValue(text, section, key);
    std::optional<std::string> before = quillmet::FindProfileValue(text, otherSection, otherKey);
    std::optional<std::string> written = quillmet::WithProfileValue(text, section, key, value);
    if (!written) return 0;
    if (Plain(value) && quillmet::FindProfileValue(*written, section, key) != std::string(value)) std::abort();
    // Another section's value stays, unless it is the same section and key.
    auto same = [](std::string_view a, std::string_view b) {
        auto trim = [](std::string_view s) {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\v' || s.front() == '\f'))
                s.remove_prefix(1);
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\v' || s.back() == '\f'))
                s.remove_suffix(1);
            return s;
        };
        a = trim(a);
        b = trim(b);
        return quillmet::AsciiCase::Equal(a, b);
    };
    if (!same(section, otherSection) && before &&
        quillmet::FindProfileValue(*written, otherSection, otherKey) != before)
        std::abort();
    return 0;
}
