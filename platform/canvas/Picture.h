// Picture: an image that a control shows or a canvas paints: where its pixels come from and its size.
#pragma once

#include <string>

namespace quillmet {

struct Picture {
    // What the renderers put in an image reference: a path relative to the program's folder
    // ("images/backdrop.png") or a data: URI.
    std::string source;
    float width = 0;   // twips
    float height = 0;  // twips

    bool IsEmpty() const { return source.empty() || width <= 0 || height <= 0; }
    bool operator==(const Picture&) const = default;
};

}  // namespace quillmet
