// Frame: caption and border.
#include "platform/ui/Frame.h"

#include "platform/ui/CaptionText.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// A new frame's default size is 2415 by 1455 twips.
Frame::Frame() {
    m_width = 2415;
    m_height = 1455;
}

void Frame::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }
void Frame::SetBorderStyle(int16_t value) {
    // Only 0 and 1 pass CheckedEnum.
    Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint);
}

const PropertyTable& Frame::Properties() const {
    // The table is built once and shared by every Frame, chained after the font and colour
    // properties.
    static const PropertyTable table(
        &FontAndColorProperties(),
        {
            Property<Frame>("Caption", PropertyType::String, &Frame::Caption, &Frame::SetCaption, Variant("Frame")),
            Property<Frame>("BorderStyle", PropertyType::Integer, &Frame::BorderStyle, &Frame::SetBorderStyle,
                            Variant(int16_t{0})),
        });
    return table;
}

void Frame::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    painter.Rectangle(x, y, w, h, BackColor());
    const std::string caption = CaptionText(Caption());
    const float lineHeight = painter.LineHeight(Font());
    // With BorderStyle 0 neither border nor caption is drawn, only the back colour and the
    // children.
    if (BorderStyle() == 1) {
        // The etched line starts half a text line down, so it runs through the middle of the
        // caption.
        painter.Etched(x, y + lineHeight / 2, w, h - lineHeight / 2);
        if (!caption.empty()) {
            const float textW = painter.TextWidth(caption, Font());
            // This patch hides the border under the caption. It starts 6 pixels in and is 4 pixels
            // wider than the text, and the text starts at 8 pixels, leaving 2 pixels clear on each
            // side. At 15 twips per pixel, the patch starts at x + 90 and the text at x + 120.
            painter.Rectangle(x + 6 * px, y, textW + 4 * px, lineHeight, BackColor());
            painter.Text(x + 8 * px, y, caption, Font(), ControlPainter::TextColor(*this, ForeColor()));
        }
    }
    // A frame's controls are placed from its top-left corner.
    painter.BeginGroup(x, y, w, h);
    painter.Children(*this);
    painter.EndGroup();
}

}  // namespace quillmet::ui
