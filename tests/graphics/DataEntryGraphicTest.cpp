// The data-entry diagrams: one recorded drawing per graphic type and variant (looked at as
// pictures once, see RecordedDrawing.h), the circle's units at the picture's design size, which
// part of a diagram each variant changes, and drawing twice without clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/DiagramScene.h"
#include "graphics/GraphicType.h"
#include "tests/graphics/RecordedDrawing.h"

namespace quillmet {
namespace {

using modDataEntryGraphic::Arc;
using modDataEntryGraphic::Side;
using testing::ExpectRecorded;

std::string ListOf(int16_t type, Side side = Side::kInternal, Arc arc = Arc::kFull) {
    DiagramScene scene;
    scene.graphicType = type;
    scene.side = side;
    scene.arc = arc;
    return DrawDiagramScene(scene)->Drawing().List().ToText();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rightmost x a figure of the display list reaches: a line's ends, a circle's or arc's
// centre plus its horizontal radius.
float RightmostX(const std::string& item) {
    std::istringstream in(item);
    std::string kind;
    float a = 0, b = 0, c = 0;
    in >> kind >> a >> b >> c;
    return kind == "line" ? std::max(a, c) : a + c;
}

// The figures in one list and not the other, both ways (as multisets).
std::vector<std::string> Difference(std::vector<std::string> one, std::vector<std::string> other) {
    std::sort(one.begin(), one.end());
    std::sort(other.begin(), other.end());
    std::vector<std::string> differing;
    std::set_symmetric_difference(one.begin(), one.end(), other.begin(), other.end(), std::back_inserter(differing));
    return differing;
}

struct Variant {
    const char* name;
    int16_t type;
    Side side;
    Arc arc;
};

// clang-format off
const Variant kVariants[] = {
    {"point", graphicType::kPoint, Side::kInternal, Arc::kFull},
    {"line", graphicType::kLine, Side::kInternal, Arc::kFull},
    {"plane", graphicType::kPlane, Side::kInternal, Arc::kFull},
    {"circle-bore-full", graphicType::kCircle, Side::kInternal, Arc::kFull},
    {"circle-bore-partial", graphicType::kCircle, Side::kInternal, Arc::kPartial},
    {"circle-boss-full", graphicType::kCircle, Side::kExternal, Arc::kFull},
    {"circle-boss-partial", graphicType::kCircle, Side::kExternal, Arc::kPartial},
    {"ellipse-bore", graphicType::kEllipse, Side::kInternal, Arc::kFull},
    {"ellipse-boss", graphicType::kEllipse, Side::kExternal, Arc::kFull},
    {"cylinder-bore-full", graphicType::kCylinder, Side::kInternal, Arc::kFull},
    {"cylinder-bore-partial", graphicType::kCylinder, Side::kInternal, Arc::kPartial},
    {"cylinder-boss-full", graphicType::kCylinder, Side::kExternal, Arc::kFull},
    {"cylinder-boss-partial", graphicType::kCylinder, Side::kExternal, Arc::kPartial},
    {"sphere-inner", graphicType::kSphere, Side::kInternal, Arc::kFull},
    {"sphere-ball", graphicType::kSphere, Side::kExternal, Arc::kFull},
    {"cone-full", graphicType::kCone, Side::kInternal, Arc::kFull},
    {"cone-partial", graphicType::kCone, Side::kInternal, Arc::kPartial},
    {"width-slot", graphicType::kWidth, Side::kInternal, Arc::kFull},
    {"width-rib", graphicType::kWidth, Side::kExternal, Arc::kFull},
    {"offset-plane", graphicType::kOffsetPlane, Side::kInternal, Arc::kFull},
    {"step-cylinder", graphicType::kStepCylinder, Side::kInternal, Arc::kFull},
    {"circular-plane", graphicType::kCircularPlane, Side::kInternal, Arc::kFull},
    {"radial-point-bore", graphicType::kRadialPoint, Side::kInternal, Arc::kFull},
    {"radial-point-boss", graphicType::kRadialPoint, Side::kExternal, Arc::kFull},
};
// clang-format on

TEST(DataEntryGraphic, EveryDiagramDrawsItsRecordedList) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        ExpectRecorded(std::string("diagram-") + v.name + ".txt", ListOf(v.type, v.side, v.arc));
    }
}

TEST(DataEntryGraphic, PartialCircleSnapshotIsTheRecordedSvg) {
    DiagramScene scene;
    scene.arc = Arc::kPartial;
    ExpectRecorded("diagram-circle-bore-partial.svg", DiagramSvg(scene));
}

TEST(DataEntryGraphic, CircleAtTheDesignSizeUsesTheQuarterHeight) {
    // s = H / 4 = 679.5 (W / 5 = 876 is larger), x0 = W / 2.5 = 1752, the top view's centre 3111.
    const std::vector<std::string> lines = Lines(ListOf(graphicType::kCircle, Side::kExternal, Arc::kFull));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ellipse 3111 1359 679.5 679.5 pen=0x0000FF/2/solid"), lines.end());
    // The circle seen edge-on at x0 - s, from yc - s to yc + s.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line 1072.5 679.5 1072.5 2038.5 pen=0x0000FF/2/solid"),
              lines.end());
    // The approach arrow's shaft from x0 - 1.5s to x0.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line 732.75 1359 1752 1359 pen=0xFF0000/2/solid"), lines.end());
}

TEST(DataEntryGraphic, FullOrPartialChangesOnlyTheTopView) {
    struct Row {
        int16_t type;
        float sideViewRight;  // the side view lies left of this, the top view reaches beyond it
    };
    const float w = DiagramScene::kDesignWidth, s = DiagramScene::kDesignHeight / 4;
    // clang-format off
    const Row rows[] = {
        {graphicType::kCircle, w / 2.5f + 90},
        {graphicType::kCylinder, 5000 / 2.0f + s / 2},
        {graphicType::kCone, 4850 / 2.0f + s / 2},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (Side side : {Side::kInternal, Side::kExternal}) {
            const auto differing =
                Difference(Lines(ListOf(row.type, side, Arc::kFull)), Lines(ListOf(row.type, side, Arc::kPartial)));
            EXPECT_FALSE(differing.empty()) << "type " << row.type;
            for (const std::string& item : differing)
                EXPECT_GT(RightmostX(item), row.sideViewRight) << "type " << row.type << ": " << item;
        }
    }
}

TEST(DataEntryGraphic, BoreOrBossChangesOnlyTheSideView) {
    struct Row {
        int16_t type;
        float sideViewRight;
    };
    const float w = DiagramScene::kDesignWidth;
    // clang-format off
    const Row rows[] = {
        {graphicType::kCircle, w / 2.5f + 90},
        {graphicType::kEllipse, w / 3 + 90},
        {graphicType::kCylinder, 5000 / 2.0f + 90},
        {graphicType::kWidth, w / 3 + 90},
        {graphicType::kRadialPoint, w / 2.5f + 90},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (Arc arc : {Arc::kFull, Arc::kPartial}) {
            const auto differing = Difference(Lines(ListOf(row.type, Side::kInternal, arc)),
                                              Lines(ListOf(row.type, Side::kExternal, arc)));
            EXPECT_FALSE(differing.empty()) << "type " << row.type;
            for (const std::string& item : differing)
                EXPECT_LE(RightmostX(item), row.sideViewRight) << "type " << row.type << ": " << item;
        }
    }
}

TEST(DataEntryGraphic, DrawingTwiceWithoutClearingDrawsTheSameAgain) {
    for (const Variant& v : kVariants) {
        DiagramScene scene{v.type, v.side, v.arc};
        auto surface = DrawDiagramScene(scene);
        const std::string once = surface->Drawing().List().ToText();
        modDataEntryGraphic::DrawDiagram(*surface, v.type, v.side, v.arc);
        EXPECT_EQ(surface->Drawing().List().ToText(), once + once) << v.name;
    }
}

TEST(DataEntryGraphic, EachRoutineLeavesThePenItsLastStepSet) {
    // The next routine sets its own pen first, so a diagram never inherits one: the surface's
    // pen before drawing does not show in the list.
    for (const Variant& v : kVariants) {
        DiagramScene scene{v.type, v.side, v.arc};
        auto plain = DrawDiagramScene(scene);
        CanvasSurface odd(0, 0, plain->Width(), plain->Height());
        odd.Drawing().SetForeColor(0x123456);
        odd.Drawing().SetDrawWidth(5);
        odd.Drawing().SetDrawStyle(4);
        modDataEntryGraphic::DrawDiagram(odd, v.type, v.side, v.arc);
        EXPECT_EQ(odd.Drawing().List().ToText(), plain->Drawing().List().ToText()) << v.name;
    }
}

TEST(DataEntryGraphic, TheAutoFeatureHasNoDiagram) { EXPECT_EQ(ListOf(graphicType::kAutoFeature), ""); }

TEST(DataEntryGraphic, TheCylinderAndTheConeDrawOnAWiderPicture) {
    EXPECT_EQ(modDataEntryGraphic::WidenedWidth(graphicType::kCylinder), 5000.0f);
    EXPECT_EQ(modDataEntryGraphic::WidenedWidth(graphicType::kCone), 4850.0f);
    EXPECT_EQ(modDataEntryGraphic::WidenedWidth(graphicType::kCircle), std::nullopt);
    EXPECT_EQ(DrawDiagramScene(DiagramScene{graphicType::kCylinder})->Width(), 5000);
}

}  // namespace
}  // namespace quillmet
