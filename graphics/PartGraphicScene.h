// PartGraphicScene: a part graphic set up as the measuring page sets it up (blue pen, half the
// surface as origin and extents, points shown, the next point selected), drawn on a surface of its
// own: for snapshots, tests and benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/GraphicType.h"
#include "graphics/PartGraphic.h"
#include "platform/canvas/CanvasSurface.h"

namespace quillmet {

struct PartGraphicScene {
    int16_t graphicType = graphicType::kCircle;
    int16_t points = 3;
    int16_t measured = 0;  // points 1 to measured are measured; the next one is selected
    bool crossHair = false;
    float width = 7815;  // the measuring page's picture, twips
    float height = 3945;
};

struct DrawnPartGraphic {
    std::shared_ptr<CanvasSurface> surface;
    std::shared_ptr<PartGraphic> graphic;
};

// Sets the graphic up on a new surface, marks the points and draws it once on a clear surface.
DrawnPartGraphic DrawPartGraphicScene(const PartGraphicScene& scene);
// The drawing as an SVG document over a white background.
std::string PartGraphicSvg(const PartGraphicScene& scene);

}  // namespace quillmet
