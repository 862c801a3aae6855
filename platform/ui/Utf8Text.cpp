// Utf8Text: walking UTF-8 by character.
#include "platform/ui/Utf8Text.h"

namespace quillmet::ui::Utf8Text {
namespace {

// Lead bytes of the form 110xxxxx, 1110xxxx and 11110xxx announce 2, 3 and 4 bytes. A continuation
// byte or a byte from 0xF8 to 0xFF in lead position counts as one byte.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// A sequence cut short by the end of the text, or one holding a byte that is not 10xxxxxx, also
// steps a single byte. So every walk advances and each malformed byte is one character: C3 A9
// steps 2, C3 41 steps 1.
size_t StepAt(std::string_view text, size_t offset) {
    size_t length = SequenceLength(static_cast<unsigned char>(text[offset]));
    if (offset + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[offset + i]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

size_t Length(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); offset += StepAt(text, offset)) ++count;
    return count;
}

// The loop stops at the end of the text, so asking for more characters than exist returns
// text.size().
size_t ByteOffset(std::string_view text, size_t characters) {
    size_t offset = 0;
    for (size_t i = 0; i < characters && offset < text.size(); ++i) offset += StepAt(text, offset);
    return offset;
}

std::string Mid(std::string_view text, size_t start, size_t count) {
    const size_t from = ByteOffset(text, start);
    if (count == std::string::npos) return std::string(text.substr(from));
    // Example: for Mid("aéb", 1, 1), from is 1 and the offset of one character in "éb" is 2, so to
    // is 3 and the result is "é".
    const size_t to = from + ByteOffset(text.substr(from), count);
    return std::string(text.substr(from, to - from));
}

// Example: U+00E9 is below 0x800, so it becomes 0xC3 (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
std::string Encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The offset must lie inside the text. A one-byte step, malformed byte included, returns that
// byte's own value.
char32_t Decode(std::string_view text, size_t offset, size_t* length) {
    const size_t step = StepAt(text, offset);
    if (length) *length = step;
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[offset + i])); };
    switch (step) {
        case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        case 4: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        default: return byte(0);
    }
}

}  // namespace quillmet::ui::Utf8Text
