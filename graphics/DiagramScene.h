// DiagramScene: a data-entry diagram drawn as the data-entry page draws it (the picture's design
// size, widened for the cylinder and the cone), on a surface of its own: for snapshots, tests and
// benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/modDataEntryGraphic.h"
#include "platform/canvas/CanvasSurface.h"

namespace quillmet {

struct DiagramScene {
    // The picture's design size in twips.
    static constexpr float kDesignWidth = 4380;
    static constexpr float kDesignHeight = 2718;

    int16_t graphicType = 3;
    modDataEntryGraphic::Side side = modDataEntryGraphic::Side::kInternal;
    modDataEntryGraphic::Arc arc = modDataEntryGraphic::Arc::kFull;
    float width = 0;  // 0: the design width, or the widened one of the cylinder and the cone
    float height = kDesignHeight;
};

// The diagram on a new, clear surface.
std::shared_ptr<CanvasSurface> DrawDiagramScene(const DiagramScene& scene);
// The drawing as an SVG document over a white background.
std::string DiagramSvg(const DiagramScene& scene);

}  // namespace quillmet
