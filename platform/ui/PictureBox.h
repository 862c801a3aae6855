// PictureBox: a container and a drawing surface. It owns one Canvas whose display list is what
// it shows; the pen, fill and font properties are the canvas's. Without AutoRedraw the drawing is
// redone in the Paint event whenever the box is shown, sized or refreshed, as a window repaints.
#pragma once

#include "platform/automation/VariantArray.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/DrawingSurface.h"
#include "platform/canvas/Picture.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

class PictureBox : public Control, public DrawingSurface {
public:
    PictureBox();
    std::string_view ClassName() const override { return "PictureBox"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<PictureBox>(); }
    void OnPaint(ControlPainter& painter) const override;
    void AddMirrorLayout(nlohmann::json& layout) const override;
    const DisplayList* RecordedDrawing() const override { return &m_canvas.List(); }
    bool IsContainer() const override { return true; }
    bool CanHaveFocus() const override { return true; }

    // The drawing surface. Taking it for drawing marks the box changed.
    quillmet::Canvas& Drawing() override;
    const quillmet::Canvas& Drawing() const { return m_canvas; }
    float Left() const override { return Control::Left(); }
    float Top() const override { return Control::Top(); }
    float Width() const override { return Control::Width(); }
    float Height() const override { return Control::Height(); }

    void SetWidth(float value) override;
    void SetHeight(float value) override;
    Color ForeColor() const override { return m_canvas.ForeColor(); }
    void SetForeColor(Color value) override;
    const FontSpec& Font() const override { return m_canvas.Font(); }
    void SetFont(const FontSpec& value) override;

    bool AutoRedraw() const { return m_autoRedraw; }
    void SetAutoRedraw(bool value);
    // 0 none, 1 fixed single (a sunken border two pixels wide).
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t value);
    // The client area in twips (the size less the border).
    float ScaleWidth() const { return m_canvas.ScaleWidth(); }
    float ScaleHeight() const { return m_canvas.ScaleHeight(); }
    float BorderWidth() const;

    Color FillColor() const { return m_canvas.FillColor(); }
    void SetFillColor(Color value);
    int16_t FillStyle() const { return m_canvas.FillStyle(); }
    void SetFillStyle(int16_t value);
    int16_t DrawWidth() const { return m_canvas.DrawWidth(); }
    void SetDrawWidth(int16_t value);
    int16_t DrawStyle() const { return m_canvas.DrawStyle(); }
    void SetDrawStyle(int16_t value);

    // The picture shown at the top left, under the drawing.
    const quillmet::Picture& Picture() const { return m_picture; }
    void SetPicture(const quillmet::Picture& value);
    VariantArray PictureValue() const;
    void SetPictureValue(const VariantArray& value);

    // Clears the drawing.
    void Cls();
    // Without AutoRedraw: clears the drawing and raises Paint now, when the box is showing.
    void Refresh() override;
    void OnFlush(Dirty what) override;
    void ContainerRepainted() override;

    Event<> Paint{this, "Paint"};

private:
    void UpdateClientSize();
    void RepaintIfShowing();

    quillmet::Canvas m_canvas;
    bool m_autoRedraw = false;
    int16_t m_borderStyle = 1;
    quillmet::Picture m_picture;
    uint64_t m_paintedInFlush = 0;
};

}  // namespace quillmet::ui
