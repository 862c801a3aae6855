// Line: its two points and its pen.
#include "platform/ui/Line.h"

#include "platform/ui/ControlPainter.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// Member initialisers give a solid 1-pixel line from (0,0) to (1215,0) in the window-text colour.
Line::Line() = default;

// Coordinates are not checked, so the end points may lie in either order or outside the container.
void Line::SetX1(float value) { Update(m_x1, value, Dirty::Paint); }
void Line::SetY1(float value) { Update(m_y1, value, Dirty::Paint); }
void Line::SetX2(float value) { Update(m_x2, value, Dirty::Paint); }
void Line::SetY2(float value) { Update(m_y2, value, Dirty::Paint); }
void Line::SetBorderColor(Color value) { Update(m_borderColor, value, Dirty::Paint); }

// Widths below 1 raise kInvalidPropertyValue; there is no upper bound.
void Line::SetBorderWidth(int16_t value) {
    if (value < 1)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: BorderWidth " + std::to_string(value));
    Update(m_borderWidth, value, Dirty::Paint);
}

void Line::SetBorderStyle(int16_t value) {
    Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 6), Dirty::Paint);
}

// Chained to the plain control table, not the font one, in keeping with HasFont returning false.
const PropertyTable& Line::Properties() const {
    static const PropertyTable table(
        &ControlProperties(),
        {
            Property<Line>("Visible", PropertyType::Boolean, &Line::Visible, &Line::SetVisible, Variant(false), {},
                           false),
            Property<Line>("X1", PropertyType::Single, &Line::X1, &Line::SetX1, Variant(90.0F)),
            Property<Line>("Y1", PropertyType::Single, &Line::Y1, &Line::SetY1, Variant(6555.0F)),
            Property<Line>("X2", PropertyType::Single, &Line::X2, &Line::SetX2, Variant(10275.0F)),
            Property<Line>("Y2", PropertyType::Single, &Line::Y2, &Line::SetY2, Variant(6555.0F)),
            Property<Line>("BorderColor", PropertyType::Color, &Line::BorderColor, &Line::SetBorderColor,
                           Variant(static_cast<int32_t>(SystemColor::kButtonShadow))),
            Property<Line>("BorderWidth", PropertyType::Integer, &Line::BorderWidth, &Line::SetBorderWidth,
                           Variant(int16_t{2})),
            Property<Line>("BorderStyle", PropertyType::Integer, &Line::BorderStyle, &Line::SetBorderStyle,
                           Variant(int16_t{3})),
        });
    return table;
}

void Line::OnPaint(ControlPainter& painter) const {
    // Style 0 draws nothing. Otherwise BorderStyle 3 (dot) becomes pen style 2, and 6 draws as
    // kSolid.
    if (BorderStyle() == 0) return;
    // The toolkit's styles 1 to 5 are the pen's 0 to 4; inside solid draws solid.
    const int16_t style = BorderStyle() == 6 ? drawStyle::kSolid : static_cast<int16_t>(BorderStyle() - 1);
    painter.Line(X1(), Y1(), X2(), Y2(), BorderColor(), BorderWidth(), style);
}

}  // namespace quillmet::ui
