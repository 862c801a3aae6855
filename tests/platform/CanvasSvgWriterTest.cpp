// SvgWriter and DisplayListJson: the SVG forms of figures and the JSON form the console replays.
#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/DisplayListJson.h"
#include "platform/canvas/SvgWriter.h"

namespace quillmet {
namespace {

// The one figure is placed in a list and rendered into a drawing of 1500 × 1500 twips at (0, 0) on
// a document of the same size. The function returns the whole SVG text.
std::string RenderOne(const DisplayOp& op) {
    DisplayList list;
    list.Add(op);
    SvgWriter writer(1500, 1500);
    writer.Drawing(list, 0, 0, 1500, 1500);
    return writer.Finish();
}

// A substring check, because each case matches one fragment of the SVG rather than the whole
// document.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Colours swap their byte order, so 0xFF0000 becomes #0000ff. Pen widths are pixels × 15. A box's
// corners are ordered, so 300,400,100,100 becomes x 100, y 100, 200 wide and 300 high. Arc end
// points use cos and −sin, and 290° gives (34.2, 93.97). Only the 220° arc sets the large-arc
// flag.
TEST(CanvasSvgWriter, FiguresBecomeSvgElementsInTwips) {
    Pen dotted{0xFF0000, 1, drawStyle::kDot};
    struct Case {
        const char* description;
        DisplayOp op;
        const char* expected;
    } cases[] = {
        {"a dotted blue line, dashes in pixels times 15", LineOp{10, 20, 30, 40, dotted},
         R"(<line x1="10" y1="20" x2="30" y2="40" stroke="#0000ff" stroke-width="15" stroke-dasharray="45 45"/>)"},
        {"a wide solid pen ends round", LineOp{0, 0, 1, 1, Pen{0x0000FF, 2, 0}},
         R"(stroke="#ff0000" stroke-width="30" stroke-linecap="round")"},
        {"a box between corners in any order", BoxOp{300, 400, 100, 100, Pen{}, Fill{fillStyle::kSolid, 0x00FFFF}},
         R"(<rect x="100" y="100" width="200" height="300" fill="#ffff00" stroke="#000000")"},
        {"a whole ellipse", EllipseOp{500, 500, 60, 30, true, 0, 0, false, false, Pen{}, Fill{}},
         R"(<ellipse cx="500" cy="500" rx="60" ry="30" fill="none")"},
        {"the right-hand 140 degrees, counter-clockwise through 0",
         EllipseOp{0, 0, 100, 100, false, 290 * 3.14159265f / 180, 70 * 3.14159265f / 180, false, false, Pen{}, Fill{}},
         R"(<path d="M34.2 93.97 A100 100 0 0 0 34.2 -93.97" fill="none")"},
        {"the left-hand 220 degrees take the large arc",
         EllipseOp{0, 0, 100, 100, false, 70 * 3.14159265f / 180, 290 * 3.14159265f / 180, false, false, Pen{}, Fill{}},
         R"(<path d="M34.2 -93.97 A100 100 0 1 0 34.2 93.97" fill="none")"},
        {"a pie closes through the centre",
         EllipseOp{0, 0, 100, 100, false, 0, 3.14159265f / 2, true, true, Pen{}, Fill{fillStyle::kSolid, 0}},
         R"(<path d="M0 0 L100 0 A100 100 0 0 0 0 -100 L0 0 Z" fill="#000000")"},
        {"text is placed on its baseline at its measured width", TextOp{100, 200, "a<b", FontSpec{}, 0x0000FF, 0, 0},
         R"(fill="#ff0000" text-anchor="start" textLength=)"},
        {"markup in text is escaped", TextOp{100, 200, "a<b&c", FontSpec{}, 0, 0, 0}, ">a&lt;b&amp;c</text>"},
        {"a hatch is a pattern", BoxOp{0, 0, 10, 10, Pen{}, Fill{fillStyle::kCross, 0xFF0000}}, R"x(fill="url(#h0)")x"},
    };
    for (const auto& c : cases) {
        // Each figure is rendered into its own document, so no pattern or style from an earlier
        // case can match.
        std::string svg = RenderOne(c.op);
        EXPECT_TRUE(Has(svg, c.expected)) << c.description << "\n" << svg;
    }
}

TEST(CanvasSvgWriter, DocumentsArePixelsWideAndDrawingsClipped) {
    SvgWriter writer(3000, 1500);
    writer.Rectangle(0, 0, 3000, 1500, 0xC8D0D4);
    DisplayList list;
    list.Add(LineOp{0, 0, 5000, 0, Pen{}});
    writer.Drawing(list, 150, 300, 1000, 600);
    writer.TextWrapped(0, 0, 600, "word word word word", FontSpec{}, 0);
    std::string svg = writer.Finish();
    // The document size is 3000 / 15 = 200 pixels by 1500 / 15 = 100. The viewBox stays in twips.
    EXPECT_TRUE(Has(svg, R"(width="200" height="100" viewBox="0 0 3000 1500")")) << svg;
    // The drawing is a nested svg with hidden overflow, so the 5000-long line is cut at the
    // drawing's 1000-wide edge.
    EXPECT_TRUE(Has(svg, R"(<svg x="150" y="300" width="1000" height="600" viewBox="0 0 1000 600" overflow="hidden">)"))
        << svg;
    // 0xC8D0D4 becomes #d4d0c8 because the bytes are read as 0x00BBGGRR.
    EXPECT_TRUE(Has(svg, R"(fill="#d4d0c8")")) << "colours are 0x00BBGGRR";
    size_t lines = 0;
    for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) ++lines;
    // The 600 twips of width are wrapped as 600 / 15 = 40 pixels, so the number of text elements
    // equals the line count of that wrap.
    EXPECT_EQ(lines, TextMeasure::Instance().Wrap("word word word word", FontSpec{}, 40).lines.size());
    EXPECT_GT(lines, 1u);
}

// The background rectangle covers the canvas's full client size. The canvas's own figures are
// drawn over it, with the default black pen.
TEST(CanvasSvgWriter, CanvasRendersOverItsBackground) {
    Canvas canvas;
    canvas.SetClientSize(1500, 750);
    canvas.Circle(750, 375, 300);
    std::string svg = SvgWriter::RenderCanvas(canvas, 0xFFFFFF);
    EXPECT_TRUE(Has(svg, R"(<rect x="0" y="0" width="1500" height="750" fill="#ffffff"/>)")) << svg;
    EXPECT_TRUE(Has(svg, R"(<ellipse cx="750" cy="375" rx="300" ry="300" fill="none" stroke="#000000")")) << svg;
}

// The list has one figure of each of the six kinds, including UTF-8 text and a picture. It must
// come back equal after a dump to text and a parse. The pen's css colour uses the swapped byte
// order.
TEST(CanvasDisplayListJson, RoundTripsEveryFigure) {
    DisplayList list;
    list.Add(LineOp{1, 2, 3, 4, Pen{0xFF0000, 2, drawStyle::kDot}});
    list.Add(BoxOp{1, 2, 3, 4, Pen{}, Fill{fillStyle::kCross, 0x123456}});
    list.Add(EllipseOp{5, 6, 7, 8, false, 1.5f, 3.0f, true, false, Pen{0x00FF00, 1, 0}, Fill{}});
    list.Add(PointOp{9, 10, 0x0000FF, 3});
    FontSpec font;
    font.bold = true;
    font.size = 12;
    list.Add(TextOp{11, 12,
                    "Gr\xC3\xBC\xC3\x9F"
                    "e",
                    font, 0x808080, 300, 240});
    list.Add(PictureOp{13, 14, 15, 16, Picture{"images/a.png", 15, 16}});
    nlohmann::json json = DisplayListToJson(list);
    EXPECT_EQ(json[0]["op"], "line");
    EXPECT_EQ(json[0]["pen"]["css"], "#0000ff");
    EXPECT_EQ(DisplayListFromJson(nlohmann::json::parse(json.dump())), list);
}

// Bad input throws std::invalid_argument, with a message that gives the figure's index and, where
// it applies, the field's name.
TEST(CanvasDisplayListJson, BadInputNamesTheFigureAndField) {
    struct Case {
        const char* description;
        const char* json;
        const char* message;
    } cases[] = {
        {"not an array", R"({"op":"line"})", "expected an array"},
        {"unknown figure", R"([{"op":"spline"}])", "figure 0: unknown op \"spline\""},
        {"missing coordinate", R"([{"op":"point","x":1,"color":0,"size":1}])", "figure 0: missing field \"y\""},
        {"wrong type", R"([{"op":"line","x1":"a","y1":0,"x2":0,"y2":0,"pen":{}}])", "figure 0: field \"x1\""},
    };
    for (const auto& c : cases) {
        try {
            DisplayListFromJson(nlohmann::json::parse(c.json));
            // The test reaches this line only when parsing threw nothing, which counts as a
            // failure.
            ADD_FAILURE() << c.description << ": no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_TRUE(Has(error.what(), c.message)) << c.description << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace quillmet
