// Scanner: the simulated controller scanning a path over the part: touch-trigger scanning touches
// each target along its normal, analog scanning follows the real surface through every sample;
// both measure the surface with its form error and noise, and the line's filter then acts on the
// deviations from the nominal path. The contacts are in scanning order.
#pragma once

#include <vector>

#include "sim/HostState.h"
#include "sim/ScanPath.h"

namespace quillmet::sim {

std::vector<Contact> ScanSurface(HostState& state, const ScanPath& path);

}  // namespace quillmet::sim
