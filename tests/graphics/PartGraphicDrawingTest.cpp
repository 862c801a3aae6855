// PartGraphic drawings checked against recorded display lists: every graphic type as the measuring
// page sets it up, some points measured and the next selected. The lists (and one SVG) in
// expected/ were looked at once as pictures and are kept as the expectation. Run with
// QUILLMET_UPDATE_EXPECTATIONS=1 to record them again after a deliberate change, and look again.
#include <gtest/gtest.h>

#include "graphics/PartGraphicScene.h"
#include "tests/graphics/RecordedDrawing.h"

namespace quillmet {
namespace {

using testing::ExpectRecorded;

struct Scene {
    const char* name;
    PartGraphicScene scene;
};

// clang-format off
const Scene kScenes[] = {
    {"point", {0, 1, 0, true}},
    {"line", {1, 4, 1, false}},
    {"plane-7", {2, 7, 3, true}},
    {"circle-5", {3, 5, 2, true}},
    {"ellipse-6", {4, 6, 6, false}},
    {"cylinder-8", {5, 8, 4, true}},
    {"sphere-5", {6, 5, 1, true}},
    {"cone", {7, 6, 3, false}},
    {"width-5", {8, 5, 2, true}},
    {"offset-plane", {9, 3, 1, false}},
    {"step-cylinder", {10, 6, 5, true}},
    {"circular-plane-4", {11, 4, 0, false}},
    {"radial-point", {12, 1, 1, true}},
};
// clang-format on

TEST(PartGraphicDrawing, EveryTypeDrawsItsRecordedList) {
    for (const auto& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        DrawnPartGraphic drawn = DrawPartGraphicScene(scene.scene);
        ExpectRecorded(std::string("partgraphic-") + scene.name + ".txt", drawn.surface->Drawing().List().ToText());
    }
}

TEST(PartGraphicDrawing, CylinderSnapshotIsTheRecordedSvg) {
    ExpectRecorded("partgraphic-cylinder-25.svg", PartGraphicSvg(PartGraphicScene{5, 25, 10, true}));
}

TEST(PartGraphicDrawing, RedrawingWithoutClearingDrawsTheSameAgain) {
    DrawnPartGraphic drawn = DrawPartGraphicScene(PartGraphicScene{6, 5, 2, true});
    std::string once = drawn.surface->Drawing().List().ToText();
    drawn.graphic->GraphicDraw();
    EXPECT_EQ(drawn.surface->Drawing().List().ToText(), once + once);
}

}  // namespace
}  // namespace quillmet
