// Utf8Text: text positions counted in characters, as the toolkit counts SelStart and SelLength,
// over the UTF-8 strings we keep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmet::ui::Utf8Text {

// Number of characters (code points); a stray byte counts as one character.
size_t Length(std::string_view text);
// Byte offset of a character position (clamped to the end).
size_t ByteOffset(std::string_view text, size_t characters);
// The characters [start, start + count) of the text.
std::string Mid(std::string_view text, size_t start, size_t count = std::string::npos);
std::string Encode(char32_t codePoint);
// The code point at a byte offset and the byte length of its sequence.
char32_t Decode(std::string_view text, size_t offset, size_t* length = nullptr);

}  // namespace quillmet::ui::Utf8Text
