// NominalCheck: whether a nominal feature is complete and sane enough to generate its program from.
#pragma once

#include "components/calc/Calvex.h"

namespace quillmet {

// True when the nominal of the settings' type is complete: positive diameters, unit vectors,
// distinct end positions, an arc that fits in a turn, and at least the points the type needs.
bool NominalComplete(const MotionSettings& settings);

}  // namespace quillmet
