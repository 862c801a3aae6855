// ScanPath: the agent's scan lines as the simulated controller reads them ("Scan.Scan LINE", "ARC"
// and "ELLIPSE", touch-trigger or analog) and the nominal path they describe: the surface targets
// with their normals, spaced by the distance between targets, or for an analog probe by what its
// sampling at the scan speed gives, whichever is finer. The line's filter comes along for the
// points the scan takes.
#pragma once

#include <string>
#include <vector>

#include "sim/part/PartFeature.h"

namespace quillmet::sim {

struct ScanFilter {
    enum class Kind { kNone, kAveraging, kUndulations, kCutoff };
    Kind kind = Kind::kNone;
    double value = 0;  // points averaged each side, undulations per revolution, or cutoff length (mm)
};

struct ScanPath {
    bool analog = false;
    bool closed = false;                // a full turn: the last target runs on to the first
    double spacing = 0;                 // mm between neighbouring targets along the path
    std::vector<SurfacePoint> targets;  // in scanning order, normals out of the material
    ScanFilter filter;
};

// The machine's analog sampling: how often the probe's position is read while it tracks.
struct AnalogSampling {
    double pointsPerSecond = 50;
    double defaultSpeed = 5;  // mm/s, where the line gives no speed
};

// Reads the parameters of an agent scan line after "Scan.Scan" (the kind first) in host units
// (unit millimetres each). Raises std::invalid_argument with what is wrong.
//   LINE,TOUCH|ANALOG,x1,y1,z1,x2,y2,z2,i,j,k,inc,dist,speed,speed2,filter
//   ARC,TOUCH|ANALOG,cx,cy,cz,ai,aj,ak,ui,uj,uk,radius,span,INT|EXT|AXIAL,inc,dist,speed,speed2,filter
//   ELLIPSE,TOUCH|ANALOG,cx,cy,cz,ai,aj,ak,mi,mj,mk,a,b,span,INT|EXT,inc,dist,speed,speed2,filter
// inc is the target method: PA spaces targets by dist degrees about the axis, the others by dist
// mm along the path. filter is NONE, AVGn, UNDn or RWCx.
ScanPath ReadScanLine(const std::vector<std::string>& params, double unit, const AnalogSampling& sampling);

// Whether a scan line is one of the agent's (its second item the probing kind).
bool IsAgentScanLine(const std::vector<std::string>& params);

}  // namespace quillmet::sim
