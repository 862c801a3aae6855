// PseudoLocalisation: a fixed letter map, so that the generated tables are the same on every build.
#include "platform/resources/PseudoLocalisation.h"

namespace quillmet {
namespace {

// Each ASCII letter and its accented stand-in (UTF-8).
// clang-format off
constexpr const char* kAccented[52] = {
    "á", "ƀ", "ç", "ď", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ɱ", "ñ", "ó", "þ", "ǫ", "ŕ", "š", "ţ", "ú", "ṽ", "ŵ", "ẋ", "ý", "ž",
    "Á", "Ɓ", "Ç", "Ď", "É", "Ƒ", "Ĝ", "Ĥ", "Í", "Ĵ", "Ķ", "Ĺ", "Ṁ", "Ñ", "Ó", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Ú", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž",
};
// clang-format on

bool IsPlaceholder(std::string_view text, size_t pos) {
    return pos + 2 < text.size() && text[pos] == '%' && text[pos + 1] >= '0' && text[pos + 1] <= '9' &&
           text[pos + 2] == '%';
}

}  // namespace

std::string PseudoLocalise(std::string_view text) {
    std::string out = "[";
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsPlaceholder(text, i)) {
            out.append(text.substr(i, 3));
            i += 2;
            characters += 3;
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        if (c >= 'a' && c <= 'z')
            out += kAccented[c - 'a'];
        else if (c >= 'A' && c <= 'Z')
            out += kAccented[26 + (c - 'A')];
        else
            out += c;
    }
    out.append((characters + 2) / 3, '~');
    out += "]";
    return out;
}

std::string PseudoTableText(const StringTable& english, std::string_view sourceName) {
    std::string out = "# Generated from " + std::string(sourceName) + " at build time; do not edit.\n";
    for (const StringTable::Entry& entry : english.Entries())
        out += std::to_string(entry.number) + "\t" + EscapeTableText(PseudoLocalise(entry.text)) + "\n";
    return out;
}

}  // namespace quillmet
