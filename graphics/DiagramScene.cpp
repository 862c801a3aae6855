// DiagramScene: the data-entry page's diagram without the page.
#include "graphics/DiagramScene.h"

#include "platform/canvas/Colors.h"
#include "platform/canvas/SvgWriter.h"

namespace quillmet {

std::shared_ptr<CanvasSurface> DrawDiagramScene(const DiagramScene& scene) {
    float width = scene.width;
    if (width <= 0) width = modDataEntryGraphic::WidenedWidth(scene.graphicType).value_or(DiagramScene::kDesignWidth);
    auto surface = std::make_shared<CanvasSurface>(0, 0, width, scene.height);
    // The picture's own pen: blue, as the window designs it.
    surface->Drawing().SetForeColor(colors::kBlue);
    modDataEntryGraphic::DrawDiagram(*surface, scene.graphicType, scene.side, scene.arc);
    return surface;
}

std::string DiagramSvg(const DiagramScene& scene) {
    return SvgWriter::RenderCanvas(DrawDiagramScene(scene)->Drawing(), colors::kButtonFace);
}

}  // namespace quillmet
