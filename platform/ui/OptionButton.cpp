// OptionButton: selection within the container's group.
#include "platform/ui/OptionButton.h"

#include "platform/canvas/Colors.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

OptionButton::OptionButton() {
    // These are the default size values; the property table treats geometry as twips.
    m_width = 1215;
    m_height = 255;
}

void OptionButton::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

void OptionButton::SetValue(bool value) {
    // Setting the current value again does nothing, so re-selecting an already selected option
    // raises no Click.
    if (value == m_value) return;
    // Options in one container form a group: choosing one clears the others.
    if (value && Container())
        for (Control* control : Container()->ContainedControls())
            if (auto* sibling = dynamic_cast<OptionButton*>(control); sibling && sibling != this && sibling->m_value) {
                // Siblings are cleared by writing the field directly and marking them for repaint,
                // so they raise no event and do not run their own group loop.
                sibling->m_value = false;
                sibling->MarkDirty(Dirty::Paint);
            }
    Update(m_value, value, Dirty::Paint);
    // Click is raised only when the option becomes selected, after its siblings have already been
    // cleared.
    if (value) Click.Raise();
}

// Because SetValue returns early on an unchanged value, clicking an option that is already
// selected raises nothing.
void OptionButton::ApplyClick() { SetValue(true); }

void OptionButton::SetAlignment(int16_t value) {
    // Only 0 and 1 pass CheckedEnum; any other value goes to its error path before Update.
    Update(m_alignment, CheckedEnum(*this, "Alignment", value, 0, 1), Dirty::Paint);
}

const PropertyTable& OptionButton::Properties() const {
    static const PropertyTable table(
        &FocusableProperties(), {
                                    Property<OptionButton>("Caption", PropertyType::String, &OptionButton::Caption,
                                                           &OptionButton::SetCaption, Variant("Option")),
                                    Property<OptionButton>("Value", PropertyType::Boolean, &OptionButton::Value,
                                                           &OptionButton::SetValue, Variant(true), "Click", false),
                                    Property<OptionButton>("Alignment", PropertyType::Integer, &OptionButton::Alignment,
                                                           &OptionButton::SetAlignment, Variant(int16_t{1})),
                                });
    return table;
}

void OptionButton::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float glyph = 12 * px;
    // Relative to the option's own corner.
    const float gx = Alignment() == 1 ? Width() - glyph : 0;
    const float gy = (Height() - glyph) / 2;
    painter.Rectangle(Left(), Top(), Width(), Height(), BackColor());
    // The circle's centre is the glyph box's centre and its radius is half the glyph, so the ring
    // fills the box exactly.
    EllipseOp circle{gx + glyph / 2, gy + glyph / 2, glyph / 2, glyph / 2};
    circle.pen = Pen{ResolveColor(SystemColor::kButtonShadow), 1};
    circle.fill = Fill{fillStyle::kSolid,
                       ResolveColor(EffectivelyEnabled() ? SystemColor::kWindowBackground : SystemColor::kButtonFace)};
    DisplayList list;
    list.Add(circle);
    if (Value()) {
        const Color dotColor = ControlPainter::TextColor(*this, SystemColor::kWindowText);
        // The dot shares the circle's centre with a fixed radius of 2.5 pixels, drawn in the
        // caption text colour.
        EllipseOp dot{gx + glyph / 2, gy + glyph / 2, 2.5F * px, 2.5F * px};
        dot.pen = Pen{ResolveColor(dotColor), 1};
        dot.fill = Fill{fillStyle::kSolid, ResolveColor(dotColor)};
        list.Add(dot);
    }
    // The display list's coordinates are relative to the control, so it is placed at Left and Top
    // with the control's size.
    painter.Drawing(list, Left(), Top(), Width(), Height());
    // The flag passes true for alignment 1, so the caption goes on the side opposite the glyph.
    painter.GlyphCaption(*this, Caption(), Alignment() == 1);
}

}  // namespace quillmet::ui
