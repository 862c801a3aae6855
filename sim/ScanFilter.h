// ScanFilter: the filters a scanning controller applies to the deviations it measured along a path:
// a moving average of neighbouring points, a low pass keeping the undulations per revolution of a
// full turn, and a Gaussian profile filter of a cutoff length along an open path.
#pragma once

#include <vector>

#include "sim/ScanPath.h"

namespace quillmet::sim::scanFilter {

// Filters deviations taken at equal spacing (mm) along a path, closed or open, in place.
void Apply(const ScanFilter& filter, std::vector<double>& deviations, bool closed, double spacing);

}  // namespace quillmet::sim::scanFilter
