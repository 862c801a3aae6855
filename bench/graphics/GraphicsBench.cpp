// Repainting the part graphic and the data-entry diagrams, the SVG, and the text measures that window
// layouts make.
#include <benchmark/benchmark.h>

#include "graphics/DiagramScene.h"
#include "graphics/PartGraphicScene.h"
#include "platform/canvas/SvgWriter.h"
#include "platform/canvas/TextMeasure.h"

namespace quillmet {
namespace {

// What the measuring page does on every paint of its picture: clear, then the graphic draws.
void BM_RepaintCylinder25(benchmark::State& state) {
    DrawnPartGraphic drawn = DrawPartGraphicScene(PartGraphicScene{5, 25, 10, true});
    for (auto _ : state) {
        drawn.graphic->GraphicClear();
        drawn.graphic->GraphicDraw();
        benchmark::DoNotOptimize(drawn.surface->Drawing().List().Size());
    }
}
BENCHMARK(BM_RepaintCylinder25);

// A data-entry diagram painted on its picture: the partial bore of the round kinds, which draws most.
void BM_DataEntryDiagram(benchmark::State& state) {
    DiagramScene scene;
    scene.graphicType = static_cast<int16_t>(state.range(0));
    scene.arc = modDataEntryGraphic::Arc::kPartial;
    auto surface = DrawDiagramScene(scene);
    for (auto _ : state) {
        surface->Drawing().Cls();
        modDataEntryGraphic::DrawDiagram(*surface, scene.graphicType, scene.side, scene.arc);
        benchmark::DoNotOptimize(surface->Drawing().List().Size());
    }
}
BENCHMARK(BM_DataEntryDiagram)->DenseRange(0, 12);

void BM_CylinderSvg(benchmark::State& state) {
    DrawnPartGraphic drawn = DrawPartGraphicScene(PartGraphicScene{5, 25, 10, true});
    for (auto _ : state) benchmark::DoNotOptimize(SvgWriter::RenderCanvas(drawn.surface->Drawing()));
}
BENCHMARK(BM_CylinderSvg);

void BM_MeasureCaption(benchmark::State& state) {
    FontSpec font;
    auto& measure = TextMeasure::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(measure.Measure("Number of points to measure", font));
}
BENCHMARK(BM_MeasureCaption);

void BM_WrapMessage(benchmark::State& state) {
    FontSpec font;
    font.size = 12;
    auto& measure = TextMeasure::Instance();
    const char* text =
        "The host did not answer within 5000 ms. The feature is cancelled; measure it again when the "
        "machine is ready, or press Cancel to leave the wizard without a feature.";
    for (auto _ : state) benchmark::DoNotOptimize(measure.Wrap(text, font, 380));
}
BENCHMARK(BM_WrapMessage);

}  // namespace
}  // namespace quillmet
