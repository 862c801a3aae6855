// ControlPainter: what a control paints with: it records rectangles, lines, text, pictures and
// clipped groups into a paint list, and draws the desktop's parts that several controls share
// (raised, sunken and etched edges, arrows, captions). Each control class paints itself through
// one (Control::OnPaint); a container has the painter paint what it contains.
#pragma once

#include <optional>
#include <string_view>

#include "platform/canvas/PaintList.h"
#include "platform/ui/Color.h"

namespace quillmet::ui {

class Control;

class ControlPainter {
public:
    explicit ControlPainter(float twipsPerPixel) : m_px(twipsPerPixel) {}

    // One device pixel in twips.
    float Px() const { return m_px; }
    const PaintList& List() const { return m_list; }

    // The recorded parts (see PaintList).
    void Rectangle(float x, float y, float width, float height, std::optional<uint32_t> fill,
                   std::optional<uint32_t> stroke = {}, int strokePixels = 1);
    void Line(float x1, float y1, float x2, float y2, uint32_t color, int widthPixels = 1,
              int16_t style = drawStyle::kSolid);
    void Text(float x, float y, std::string_view text, const FontSpec& font, uint32_t color,
              TextAlign align = TextAlign::Left);
    void TextWrapped(float x, float y, float width, std::string_view text, const FontSpec& font, uint32_t color,
                     TextAlign align = TextAlign::Left);
    void Image(float x, float y, float width, float height, const Picture& picture);
    void Drawing(const DisplayList& list, float x, float y, float width, float height);
    void BeginGroup(float x, float y, float width, float height);
    void EndGroup();

    // Three-dimensional edges, two pixels wide, as the desktop draws buttons and window frames.
    void Raised(float x, float y, float w, float h);
    void Sunken(float x, float y, float w, float h);
    void Etched(float x, float y, float w, float h);
    // The small arrow of a drop-down or scroll button, centred in the box.
    void DropArrow(float x, float y, float w, float h, bool enabled, bool up = false);
    // A caption centred in a box, its lines broken at the box's width and at line breaks.
    void CentredCaption(const Control& control, float x, float y, float w, float h, std::string_view caption,
                        Color color);
    // The caption beside an option or check box's glyph.
    void GlyphCaption(const Control& control, std::string_view caption, bool leftAligned);

    // Text measured at the painter's resolution, in twips.
    float LineHeight(const FontSpec& font) const;
    float TextWidth(std::string_view text, const FontSpec& font) const;
    // A disabled control's text is grey.
    static Color TextColor(const Control& control, Color normal);

    // The visible controls of a container, back to front.
    void Children(const Control& container);

private:
    void Edges(float x, float y, float w, float h, Color outerLight, Color outerDark, Color innerLight,
               Color innerDark);

    float m_px;
    PaintList m_list;
};

}  // namespace quillmet::ui
