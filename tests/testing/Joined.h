// Joined: lines as a failure message shows them, each on a line of its own and indented.
#pragma once

#include <string>
#include <vector>

namespace quillmet::testing {

std::string Joined(const std::vector<std::string>& lines);

}  // namespace quillmet::testing
