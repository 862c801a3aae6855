// Label: caption and appearance properties.
#include "platform/ui/Label.h"

#include "platform/canvas/TextMeasure.h"
#include "platform/ui/CaptionText.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// Starting size in twips. AutoSize is off by default, so this size stands until AutoSize is turned
// on and Fit replaces it.
Label::Label() {
    m_width = 1215;
    m_height = 255;
}

// Update reports whether the value changed, so Fit runs only on a real change; Fit itself does
// nothing unless AutoSize is on.
void Label::SetCaption(std::string value) {
    if (Update(m_caption, std::move(value), Dirty::Paint)) Fit();
}

// Turning AutoSize on fits the caption at once; turning it off keeps whatever size the label has.
void Label::SetAutoSize(bool value) {
    if (Update(m_autoSize, value, Dirty::Paint)) Fit();
}

// The base class stores the font first, so Fit measures with the new one.
void Label::SetFont(const FontSpec& value) {
    Control::SetFont(value);
    Fit();
}

// Measures in pixels and converts back to twips with the horizontal twips-per-pixel factor. For
// example, at 15 twips per pixel a wrapped label 1215 twips wide wraps at 81 pixels, and 2 lines
// of 16 pixels give a height of 480 twips.
void Label::Fit() {
    if (!m_autoSize) return;
    const float px = static_cast<float>(Screen::TwipsPerPixelX());
    auto& measure = TextMeasure::Instance();
    const std::string text = CaptionText(m_caption);
    if (m_wordWrap) {
        // The cast truncates, so a width that is not a whole number of pixels wraps at the pixel
        // below.
        const int widthPixels = static_cast<int>(m_width / px);
        SetHeight(static_cast<float>(measure.Wrap(text, Font(), widthPixels, px).heightPixels) * px);
        return;
    }
    const TextSize size = measure.Measure(text, Font(), px);
    SetWidth(static_cast<float>(size.widthPixels) * px);
    SetHeight(static_cast<float>(size.heightPixels) * px);
}
// The value goes through CheckedEnum with the range 0 to 2 before it is stored.
void Label::SetAlignment(int16_t value) {
    Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 2), Dirty::Paint);
}
void Label::SetWordWrap(bool value) {
    if (Update(m_wordWrap, value, Dirty::Paint)) Fit();
}
void Label::SetBackStyle(int16_t value) {
    Update(m_backStyle, CheckedEnum(*this, "BackStyle", value, 0, 1), Dirty::Paint);
}
void Label::SetBorderStyle(int16_t value) {
    Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint);
}

// Built once on first use and shared by every label; the font and colour entries come from the
// chained parent table.
const PropertyTable& Label::Properties() const {
    static const PropertyTable table(
        &FontAndColorProperties(),
        {
            Property<Label>("Caption", PropertyType::String, &Label::Caption, &Label::SetCaption, Variant("Caption")),
            Property<Label>("Alignment", PropertyType::Integer, &Label::Alignment, &Label::SetAlignment,
                            Variant(int16_t{2})),
            Property<Label>("WordWrap", PropertyType::Boolean, &Label::WordWrap, &Label::SetWordWrap, Variant(true)),
            Property<Label>("AutoSize", PropertyType::Boolean, &Label::AutoSize, &Label::SetAutoSize, Variant(true)),
            Property<Label>("BackStyle", PropertyType::Integer, &Label::BackStyle, &Label::SetBackStyle,
                            Variant(int16_t{0})),
            Property<Label>("BorderStyle", PropertyType::Integer, &Label::BorderStyle, &Label::SetBorderStyle,
                            Variant(int16_t{1})),
        });
    return table;
}

// The background is filled only when opaque, and the border is drawn with no fill. The text is
// placed at 0,0 inside the group opened at the label's position.
void Label::OnPaint(ControlPainter& painter) const {
    const float x = Left(), y = Top(), w = Width(), h = Height();
    if (BackStyle() == 1) painter.Rectangle(x, y, w, h, BackColor());
    if (BorderStyle() == 1) painter.Rectangle(x, y, w, h, std::nullopt, 0);
    painter.BeginGroup(x, y, w, h);
    // Any Alignment other than 1 or 2 draws left-aligned.
    const TextAlign align = Alignment() == 1   ? TextAlign::Right
                            : Alignment() == 2 ? TextAlign::Centre
                                               : TextAlign::Left;
    // A label breaks its caption at its width, whatever WordWrap says (that only sizes it).
    painter.TextWrapped(0, 0, w, CaptionText(Caption()), Font(), ControlPainter::TextColor(*this, ForeColor()), align);
    painter.EndGroup();
}

}  // namespace quillmet::ui
