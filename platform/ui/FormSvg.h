// FormSvg: any window as an SVG document: its frame and title bar, every control drawn plainly as
// a careful desktop dialog shows it, and each picture box from its display list, so that a person
// can look at a window without a desktop (quillmet snapshot) and tests can compare pictures.
#pragma once

#include <string>

namespace quillmet::ui {

class Form;

// The whole window, one SVG user unit per twip, shown at one pixel per TwipsPerPixel twips.
std::string RenderFormSvg(const Form& form);

}  // namespace quillmet::ui
