// CaptionText: a caption as a control shows it: "&&" is an ampersand, a single "&" marks the
// access key and is not shown ("&Next >" shows "Next >").
#pragma once

#include <string>
#include <string_view>

namespace quillmet::ui {

std::string CaptionText(std::string_view caption);

}  // namespace quillmet::ui
