// PartGraphicScene: the measuring page's set-up of the part graphic, without the page.
#include "graphics/PartGraphicScene.h"

#include "platform/canvas/Colors.h"
#include "platform/canvas/SvgWriter.h"

namespace quillmet {

DrawnPartGraphic DrawPartGraphicScene(const PartGraphicScene& scene) {
    DrawnPartGraphic drawn;
    drawn.surface = std::make_shared<CanvasSurface>(180, 720, scene.width, scene.height);
    Canvas& canvas = drawn.surface->Drawing();
    canvas.SetForeColor(colors::kBlue);
    canvas.SetFillColor(colors::kBlue);
    drawn.graphic = std::make_shared<PartGraphic>();
    PartGraphic& graphic = *drawn.graphic;
    graphic.SetGraphicControl(drawn.surface);
    graphic.GraphicClear();
    // The type must be set before the extents and Points: SetPoints clamps against the type's
    // minimum and maximum.
    graphic.SetGraphicType(scene.graphicType);
    graphic.SetShowPoints(true);
    graphic.SetShowVector(scene.graphicType == graphicType::kOffsetPlane);
    graphic.SetCrossHair(scene.crossHair);
    // The extents are halves of the surface, and lets keep the whole part rounded down: with the
    // default 7815 by 3945 twips, OriginX and Width become 3907 and OriginY and Height 1972.
    graphic.SetOriginX(scene.width / 2);
    graphic.SetWidth(scene.width / 2);
    graphic.SetOriginY(scene.height / 2);
    graphic.SetHeight(scene.height / 2);
    graphic.SetPoints(scene.points);
    // The markers need their places before they can be marked: one drawing lays them out.
    graphic.GraphicDraw();
    // Stops at Points as well, because SetPoints may have clamped the scene's count and the
    // markers past it do not exist.
    for (int16_t i = 1; i <= scene.measured && i <= graphic.Points(); ++i) graphic.MeasuredPoint(i, true);
    // With 3 points and measured 1, point 1 is marked and point 2 selected; when every point is
    // measured, none is selected.
    if (scene.measured < graphic.Points()) graphic.SetSelectedPoint(Variant(static_cast<int16_t>(scene.measured + 1)));
    // Clearing before the second drawing leaves only that drawing on the surface, not the layout
    // drawing made at 263.
    graphic.GraphicClear();
    graphic.GraphicDraw();
    return drawn;
}

std::string PartGraphicSvg(const PartGraphicScene& scene) {
    DrawnPartGraphic drawn = DrawPartGraphicScene(scene);
    // The canvas that the scene drew on, rendered as SVG over white.
    return SvgWriter::RenderCanvas(drawn.surface->Drawing(), colors::kWhite);
}

}  // namespace quillmet
