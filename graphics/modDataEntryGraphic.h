// modDataEntryGraphic: the schematic diagrams beside the data-entry fields, one routine per
// graphic type: a side view with the probe's approach arrow, a top view, and thin leader lines
// from the drawn elements out towards the entry fields. They are fixed pictograms scaled from the
// surface's width and height; only bore or boss and full circle or partial arc change them. Red is
// the feature, blue the surrounding part, arrows and axes; green, white and black are leaders and
// dimensions. A routine sets its own pen and never clears the surface (that is the caller's).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/canvas/DrawingSurface.h"

namespace quillmet::modDataEntryGraphic {

// Whether a round feature is a bore (slot, inner sphere) or a boss (rib, ball).
enum class Side : bool { kExternal = false, kInternal = true };
// Whether a round feature is the full circle or a partial arc.
enum class Arc : bool { kPartial = false, kFull = true };

void PointDiagram(DrawingSurface& surface);
void LineDiagram(DrawingSurface& surface);
void PlaneDiagram(DrawingSurface& surface);
void CircleDiagram(DrawingSurface& surface, Side side, Arc arc);
void EllipseDiagram(DrawingSurface& surface, Side side);
void CylinderDiagram(DrawingSurface& surface, Side side, Arc arc);
void SphereDiagram(DrawingSurface& surface, Side side);
void ConeDiagram(DrawingSurface& surface, Arc arc);
void WidthDiagram(DrawingSurface& surface, Side side);
void OffsetPlaneDiagram(DrawingSurface& surface);
void StepCylinderDiagram(DrawingSurface& surface);
void CircularPlaneDiagram(DrawingSurface& surface);
void RadialPointDiagram(DrawingSurface& surface, Side side);

// The routine of a graphic type with the inputs it takes; the auto feature (and any other
// number) draws nothing.
void DrawDiagram(DrawingSurface& surface, int16_t graphicType, Side side, Arc arc);

// The width in twips the window gives the surface before drawing the cylinder (5000) and the
// cone (4850), whose side views are longer; nullopt for the others, which keep their width.
std::optional<float> WidenedWidth(int16_t graphicType);

// Whether a graphic type's diagram has bore and boss variants, and full and partial ones.
bool HasSideVariants(int16_t graphicType);
bool HasArcVariants(int16_t graphicType);

}  // namespace quillmet::modDataEntryGraphic
