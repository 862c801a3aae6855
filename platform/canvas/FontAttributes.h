// FontSpec: a font as drawing and measuring see it: face name, size in points and style.
#pragma once

#include <string>

namespace quillmet {

// The face that stands in for the system's GUI font everywhere.
inline constexpr const char* kDefaultFontName = "DejaVu Sans";

struct FontSpec {
    std::string name = kDefaultFontName;
    float size = 8.25f;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const FontSpec&) const = default;
};

}  // namespace quillmet
