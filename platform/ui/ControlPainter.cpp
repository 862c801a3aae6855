// ControlPainter: recording the parts and drawing the shared desktop parts.
#include "platform/ui/ControlPainter.h"

#include <algorithm>

#include "platform/canvas/TextMeasure.h"
#include "platform/ui/CaptionText.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

void ControlPainter::Rectangle(float x, float y, float width, float height, std::optional<uint32_t> fill,
                               std::optional<uint32_t> stroke, int strokePixels) {
    // Each recording call appends one op to the paint list in call order. Later ops paint over
    // earlier ones, so a control records its background before its edges and text.
    m_list.Add(RectangleOp{x, y, width, height, fill, stroke, strokePixels});
}

void ControlPainter::Line(float x1, float y1, float x2, float y2, uint32_t color, int widthPixels, int16_t style) {
    m_list.Add(LineOp{x1, y1, x2, y2, Pen{color, static_cast<int16_t>(widthPixels), style}});
}

void ControlPainter::Text(float x, float y, std::string_view text, const FontSpec& font, uint32_t color,
                          TextAlign align) {
    // The view is copied into a std::string, so the op keeps its text after the caller's buffer is
    // gone.
    m_list.Add(TextLineOp{x, y, std::string(text), font, color, align});
}

void ControlPainter::TextWrapped(float x, float y, float width, std::string_view text, const FontSpec& font,
                                 uint32_t color, TextAlign align) {
    m_list.Add(WrappedTextOp{x, y, width, std::string(text), font, color, align});
}

void ControlPainter::Image(float x, float y, float width, float height, const Picture& picture) {
    m_list.Add(PictureOp{x, y, width, height, picture});
}

void ControlPainter::Drawing(const DisplayList& list, float x, float y, float width, float height) {
    m_list.Add(DrawingOp{list, x, y, width, height});
}

void ControlPainter::BeginGroup(float x, float y, float width, float height) {
    // Every BeginGroup needs a matching EndGroup. Ops recorded in between use the group's corner
    // as their origin, which is why GlyphCaption draws its text at x 0.
    m_list.Add(GroupOp{x, y, width, height});
}

void ControlPainter::EndGroup() { m_list.Add(GroupEndOp{}); }

void ControlPainter::Edges(float x, float y, float w, float h, Color outerLight, Color outerDark, Color innerLight,
                           Color innerDark) {
    // The edges are two rings, each one pixel wide: the outer ring at the box's border and the
    // inner ring one pixel inside it. Top and left take the light colours and bottom and right the
    // dark ones; the dark strips are drawn second, so they cover the shared corners. For example,
    // with 15 twips per pixel and a width of 300, the outer right strip starts at x+285 and the
    // inner one at x+270.
    const float p = m_px;
    Rectangle(x, y, w, p, outerLight);
    Rectangle(x, y, p, h, outerLight);
    Rectangle(x, y + h - p, w, p, outerDark);
    Rectangle(x + w - p, y, p, h, outerDark);
    Rectangle(x + p, y + p, w - 2 * p, p, innerLight);
    Rectangle(x + p, y + p, p, h - 2 * p, innerLight);
    Rectangle(x + p, y + h - 2 * p, w - 2 * p, p, innerDark);
    Rectangle(x + w - 2 * p, y + p, p, h - 2 * p, innerDark);
}

void ControlPainter::Raised(float x, float y, float w, float h) {
    // A raised edge has light outer top and left edges and the darkest shadow at the outer bottom
    // and right.
    Edges(x, y, w, h, SystemColor::k3DLight, SystemColor::k3DDKShadow, SystemColor::k3DHighlight,
          SystemColor::kButtonShadow);
}

void ControlPainter::Sunken(float x, float y, float w, float h) {
    // A sunken edge swaps the colours, putting the shadow at the top and left.
    Edges(x, y, w, h, SystemColor::kButtonShadow, SystemColor::k3DHighlight, SystemColor::k3DDKShadow,
          SystemColor::k3DLight);
}

void ControlPainter::Etched(float x, float y, float w, float h) {
    // The etched edge is two outlines, each one pixel smaller than the box. The highlight is
    // shifted one pixel down and right, and the shadow, drawn second, covers it wherever they
    // overlap.
    Rectangle(x + m_px, y + m_px, w - m_px, h - m_px, std::nullopt, SystemColor::k3DHighlight);
    Rectangle(x, y, w - m_px, h - m_px, std::nullopt, SystemColor::kButtonShadow);
}

void ControlPainter::DropArrow(float x, float y, float w, float h, bool enabled, bool up) {
    const float cx = x + w / 2, cy = y + h / 2, s = 3 * m_px;
    const Color color = enabled ? SystemColor::kButtonText : SystemColor::kGrayText;
    const float dir = up ? -1.0F : 1.0F;
    // The loop draws four one-pixel rows whose widths are 7, 5, 3 and 1 pixels, forming a triangle
    // that points down, or up when dir is -1. With 15 twips per pixel, the rows sit 22.5, 7.5, 7.5
    // and 22.5 twips from the centre.
    for (int i = 0; i <= 3; ++i) {
        const float row = cy + dir * (static_cast<float>(i) * m_px - s / 2);
        const float half = (3 - static_cast<float>(i)) * m_px;
        Rectangle(cx - half, row, 2 * half + m_px, m_px, color);
    }
}

void ControlPainter::CentredCaption(const Control& control, float x, float y, float w, float h,
                                    std::string_view caption, Color color) {
    const std::string text = CaptionText(caption);
    const FontSpec& font = control.Font();
    // Lines wrap at the box's width in pixels less 6, after CaptionText has processed the caption.
    const auto wrapped = TextMeasure::Instance().Wrap(text, font, static_cast<int>(w / m_px) - 6, m_px);
    const float lineHeight = LineHeight(font);
    // The block of lines is centred vertically: a box 600 high with two lines of 195 starts at
    // y+105. Each line is centred on x+w/2.
    float top = y + (h - lineHeight * static_cast<float>(wrapped.lines.size())) / 2;
    for (const auto& line : wrapped.lines) {
        Text(x + w / 2, top, line, font, color, TextAlign::Centre);
        top += lineHeight;
    }
}

void ControlPainter::GlyphCaption(const Control& control, std::string_view caption, bool leftAligned) {
    const float glyph = 13 * m_px;
    // The glyph takes 13 pixels plus a 4-pixel gap. Left-aligned text starts at the control's left
    // edge, and otherwise it starts after the glyph. A control narrower than the glyph gets a
    // zero-width group.
    const float textX = leftAligned ? control.Left() : control.Left() + glyph + 4 * m_px;
    const float textW = control.Width() - glyph - 4 * m_px;
    BeginGroup(textX, control.Top(), std::max(0.0F, textW), control.Height());
    const float lineHeight = LineHeight(control.Font());
    Text(0, (control.Height() - lineHeight) / 2, CaptionText(caption), control.Font(),
         TextColor(control, control.ForeColor()));
    EndGroup();
}

float ControlPainter::LineHeight(const FontSpec& font) const {
    // The metrics are in device pixels, and multiplying by the twips per pixel gives twips.
    return static_cast<float>(TextMeasure::Instance().Metrics(font, m_px).height) * m_px;
}

float ControlPainter::TextWidth(std::string_view text, const FontSpec& font) const {
    return static_cast<float>(TextMeasure::Instance().LineWidthPixels(text, font, m_px)) * m_px;
}

Color ControlPainter::TextColor(const Control& control, Color normal) {
    // EffectivelyEnabled looks through the containers, so a control inside a disabled frame also
    // paints grey text.
    return control.EffectivelyEnabled() ? normal : SystemColor::kGrayText;
}

void ControlPainter::Children(const Control& container) {
    // Only each child's own Visible flag is checked here, and the children paint in the
    // back-to-front order of ContainedControls.
    for (const Control* child : container.ContainedControls())
        if (child->Visible()) child->OnPaint(*this);
}

}  // namespace quillmet::ui
