// modWizardPictures: the pictures of the measure wizard, drawn as SVG of their own so that a
// snapshot or the console shows them without files: the banner strip, the backdrop behind the part
// graphic, the machine axes of the compensation page, the working planes, and the motion list's
// item and toolbar images.
#pragma once

#include <string_view>

#include "platform/canvas/Picture.h"

namespace quillmet::modWizardPictures {

// The banner of the picture strip, for a strip of that size (twips).
Picture Banner(float width, float height);
// A faint measuring grid, tiled behind the part graphic.
Picture Backdrop();
// The machine axes with their plus and minus directions, for a box of that size (twips).
Picture Axes(float width, float height);
// The three working planes XY, YZ and ZX, for a box of that size (twips).
Picture Planes(float width, float height);
// The motion list's item images by key: "Blank", "Current", "Deleted" (16 pixels).
Picture CommandImage(std::string_view key);
// The motion toolbar's button images by button key ("Restart" … "Undelete", 16 pixels).
Picture ToolbarImage(std::string_view key);

}  // namespace quillmet::modWizardPictures
