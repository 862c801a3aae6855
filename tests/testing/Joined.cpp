// Joined: the lines indented by two spaces, each ended by a line break.
#include "tests/testing/Joined.h"

namespace quillmet::testing {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

}  // namespace quillmet::testing
