// CheckBox: the three states and Click on every change.
#include "platform/ui/CheckBox.h"

#include "platform/ui/ControlPainter.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

CheckBox::CheckBox() {
    m_width = 1215;
    m_height = 255;
}

void CheckBox::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

void CheckBox::SetValue(int16_t value) {
    // Click is raised only when Update reports a change, so setting the same value again raises
    // nothing. CheckedEnum handles values outside 0 to 2.
    if (Update(m_value, CheckedEnum(*this, "Value", value, 0, 2), Dirty::Paint)) Click.Raise();
}

void CheckBox::ApplyClick() { SetValue(ValueAfterClick()); }

void CheckBox::SetAlignment(int16_t value) {
    Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 1), Dirty::Paint);
}

const PropertyTable& CheckBox::Properties() const {
    // The table is built once and shared by every check box, and it chains to FocusableProperties.
    // Value's entry names "Click", and its defaults are Caption "Check", Value 1 and Alignment 1.
    static const PropertyTable table(&FocusableProperties(),
                                     {
                                         Property<CheckBox>("Caption", PropertyType::String, &CheckBox::Caption,
                                                            &CheckBox::SetCaption, Variant("Check")),
                                         Property<CheckBox>("Value", PropertyType::Integer, &CheckBox::Value,
                                                            &CheckBox::SetValue, Variant(int16_t{1}), "Click"),
                                         Property<CheckBox>("Alignment", PropertyType::Integer, &CheckBox::Alignment,
                                                            &CheckBox::SetAlignment, Variant(int16_t{1})),
                                     });
    return table;
}

void CheckBox::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float glyph = 13 * px;
    // Alignment 1 puts the 13-pixel glyph at the right edge, and 0 puts it at the left. The glyph
    // is centred vertically.
    const float gx = Alignment() == 1 ? Left() + Width() - glyph : Left();
    const float gy = Top() + (Height() - glyph) / 2;
    painter.Rectangle(Left(), Top(), Width(), Height(), BackColor());
    // Value 2 and a disabled box both get the button-face fill instead of the window background.
    const Color face =
        Value() == 2 || !EffectivelyEnabled() ? SystemColor::kButtonFace : SystemColor::kWindowBackground;
    painter.Rectangle(gx, gy, glyph, glyph, face);
    painter.Sunken(gx, gy, glyph, glyph);
    // Both 1 and 2 draw the tick; for 2 it uses the shadow colour.
    if (Value() != 0) {
        const Color tick =
            Value() == 2 ? SystemColor::kButtonShadow : ControlPainter::TextColor(*this, SystemColor::kWindowText);
        // The tick is two strokes, each 2 wide, with coordinates in the glyph's 13-unit box scaled
        // by Px.
        painter.Line(gx + 3 * px, gy + 6.5F * px, gx + 5.5F * px, gy + 9 * px, tick, 2);
        painter.Line(gx + 5.5F * px, gy + 9 * px, gx + 10 * px, gy + 4 * px, tick, 2);
    }
    painter.GlyphCaption(*this, Caption(), Alignment() == 1);
}

}  // namespace quillmet::ui
