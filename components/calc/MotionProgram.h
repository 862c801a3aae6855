// MotionProgram: turns a nominal feature into the command records of the program that measures it.
//
// Automatic mode (and not teach): hidden set-up, then for every target a listed approach move and a
// listed touch (or, with scanning, a listed scan line), with hidden moves wherever the probe must go
// round or over the feature, and the build lines from the solve marker on. The probe comes in from
// and leaves to the clearance plane: the Altitude, a height along the working plane's normal (in
// the clear direction), or the clearance over the feature where that is higher. Outside round
// features it travels on a ring twice the clearance off the surface; inside them through the axis. Teach mode gets the
// set-up and the build only (the operator records the rest before the solve marker); manual mode
// gets one probing line per point.
//
// The lines, numbers with "." and no trailing zeros:
//   CB INTERNAL                       clear the internal point buffer
//   AM X<x>,Y<y>,Z<z>                 move to a position
//   VT x,y,z,i,j,k,NV                 touch the surface point (x, y, z) coming along the surface
//                                     normal (i, j, k), which points away from the material; the
//                                     probe centre goes to the internal buffer uncompensated
//   QQ $CRI / QQ $CRQI                manual probing of one point (qualified / not qualified)
//   G$ @DPR@,@<text>@                 the operator's prompt, before manual probing
//   AG Scan.Scan ARC,<mode>,cx,cy,cz,ai,aj,ak,ux,uy,uz,r,span,<side>,<inc>,step,speed,speed2,<filter>
//       scans the arc of radius r about the centre c and axis a, from the start direction u for
//       span degrees counter-clockwise about a; side INT (surface normal towards the axis), EXT
//       (away from it) or AXIAL (a ring on a face whose normal is a)
//   AG Scan.Scan ELLIPSE,<mode>,cx,cy,cz,ai,aj,ak,ux,uy,uz,a,b,span,<side>,<inc>,step,speed,speed2,<filter>
//       as ARC, with the semi-axes a along u and b across it
//   AG Scan.Scan LINE,<mode>,x1,y1,z1,x2,y2,z2,ni,nj,nk,<inc>,step,speed,speed2,<filter>
//       scans the straight path from the first to the second surface point, surface normal n
//   <mode> TOUCH or ANALOG; <inc> the target method (PX, PY, PZ, PA degrees, PS along the surface)
//   and step the distance between targets; speeds in host units per second (0 for touch scans);
//   <filter> NONE, AVG<n>, UND<n> or RWC<cutoff>. A scan puts its points in the internal buffer and
//   leaves the probe at the approach position of its end point.
// The build lines are those of the feature programs: the working plane, CM with the compensation
// text (or OFF) and the best-fit code, then BC, B2, BP, BD, BI, BK, BS, SC, BW, OP, or RB and MV.
#pragma once

#include <cstdint>

#include "components/calc/Calvex.h"
#include "components/calc/CommandRecordList.h"

namespace quillmet {

// The minimum number of points the host needs to build the feature type (0 for no program).
int32_t MinimumPoints(int16_t type);

// Regenerates the list; returns a commandListResult code and leaves the list empty on failure.
int16_t GenerateMotionProgram(const MotionSettings& settings, int32_t points, CommandRecordList& list);

// The listed records a program needs at most; more targets than this fail with kTooManyTargets.
constexpr int32_t kMaxTargets = 10000;

}  // namespace quillmet
