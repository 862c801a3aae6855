// Line: a straight line on a window between two points of its container (the etched separator
// of a wizard is two of them), drawn with a border colour, width and style.
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class Line : public Control {
public:
    Line();
    std::string_view ClassName() const override { return "Line"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Line>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool HasFont() const override { return false; }

    float X1() const { return m_x1; }
    void SetX1(float value);
    float Y1() const { return m_y1; }
    void SetY1(float value);
    float X2() const { return m_x2; }
    void SetX2(float value);
    float Y2() const { return m_y2; }
    void SetY2(float value);
    Color BorderColor() const { return m_borderColor; }
    void SetBorderColor(Color value);
    // Pixels.
    int16_t BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int16_t value);
    // 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t value);

private:
    float m_x1 = 0, m_y1 = 0, m_x2 = 1215, m_y2 = 0;
    Color m_borderColor = SystemColor::kWindowText;
    int16_t m_borderWidth = 1;
    int16_t m_borderStyle = 1;
};

}  // namespace quillmet::ui
