// SvgWriter: SVG documents of drawings and windows. Coordinates are twips (the document's user
// units); the document shows one pixel per TwipsPerPixel twips. A window is drawn plainly from
// the paint list its controls recorded, and each picture box from its display list.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas/Colors.h"
#include "platform/canvas/DisplayList.h"
#include "platform/canvas/FontAttributes.h"
#include "platform/canvas/PaintList.h"
#include "platform/canvas/Picture.h"
#include "platform/canvas/TextMeasure.h"

namespace quillmet {

class Canvas;

class SvgWriter {
public:
    using Align = TextAlign;

    SvgWriter(float width, float height, float twipsPerPixel = kDefaultTwipsPerPixel);

    float TwipsPerPixel() const { return m_twipsPerPixel; }

    // A rectangle, filled and outlined as asked (a left-out colour draws nothing of that part).
    void Rectangle(float x, float y, float width, float height, std::optional<uint32_t> fill,
                   std::optional<uint32_t> stroke = {}, int strokePixels = 1);
    void Line(float x1, float y1, float x2, float y2, uint32_t color, int widthPixels = 1,
              int16_t style = drawStyle::kSolid);
    // One line of text whose top is at y; x is its left end, centre or right end by the alignment.
    // The text is drawn at its measured width, so it takes the room the layout gave it.
    void Text(float x, float y, std::string_view text, const FontSpec& font, uint32_t color, Align align = Align::Left);
    // A text word-wrapped in a width, as a label with word wrap shows it, lines from the top at y.
    void TextWrapped(float x, float y, float width, std::string_view text, const FontSpec& font, uint32_t color,
                     Align align = Align::Left);
    void Image(float x, float y, float width, float height, const Picture& picture);
    // A picture box's drawing: the list's origin at (x, y), clipped to width × height.
    void Drawing(const DisplayList& list, float x, float y, float width, float height);
    // What follows until EndGroup is placed relative to (x, y) and clipped to width × height:
    // a container's children.
    void BeginGroup(float x, float y, float width, float height);
    void EndGroup();
    // Everything a paint list recorded, in order.
    void Replay(const PaintList& list);

    // The document; the writer is empty afterwards.
    std::string Finish();

    // A canvas alone: its client area over a background.
    static std::string RenderCanvas(const Canvas& canvas, std::optional<uint32_t> background = colors::kWhite);

private:
    void Op(const DisplayOp& op);
    void Part(const RectangleOp& op);
    void Part(const LineOp& op);
    void Part(const TextLineOp& op);
    void Part(const WrappedTextOp& op);
    void Part(const PictureOp& op);
    void Part(const DrawingOp& op);
    void Part(const GroupOp& op);
    void Part(const GroupEndOp& op);
    void Figure(const LineOp& op);
    void Figure(const BoxOp& op);
    void Figure(const EllipseOp& op);
    void Figure(const PointOp& op);
    void Figure(const TextOp& op);
    void Figure(const PictureOp& op);
    std::string Stroke(const Pen& pen) const;
    std::string FillAttribute(const Fill& fill);
    std::string Px(double pixels) const;

    float m_width, m_height, m_twipsPerPixel;
    std::string m_body;
    int m_openGroups = 0;
    std::map<std::pair<int16_t, uint32_t>, std::string> m_patterns;
};

// The family name the renderers use for a font (the DejaVu face that stands in for it).
std::string SvgFontFamily(const FontSpec& font);

}  // namespace quillmet
