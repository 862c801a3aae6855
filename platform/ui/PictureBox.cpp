// PictureBox: the canvas kept in step with the control's size, colours and font, and repaints.
#include "platform/ui/PictureBox.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

PictureBox::PictureBox() {
    m_width = 1215;
    m_height = 1215;
    m_backColor = SystemColor::kButtonFace;
    m_canvas.SetForeColor(SystemColor::kButtonText);
    // Syncs the canvas with the starting size; the default single border makes the client area
    // smaller than 1215 by 1215.
    UpdateClientSize();
}

quillmet::Canvas& PictureBox::Drawing() {
    // Every call through the non-const accessor marks the box for repaint, even if nothing is then
    // drawn; read-only callers use the const overload.
    MarkDirty(Dirty::Paint);
    return m_canvas;
}

float PictureBox::BorderWidth() const {
    // Two pixels expressed in twips: at 15 twips per pixel the border is 30.
    return m_borderStyle == 0 ? 0.0F : static_cast<float>(2 * Screen::TwipsPerPixelX());
}

void PictureBox::UpdateClientSize() {
    const auto tpp = static_cast<float>(Screen::TwipsPerPixelX());
    m_canvas.SetTwipsPerPixel(tpp, static_cast<float>(Screen::TwipsPerPixelY()));
    // The client size is the control size less the border on both sides, never negative: Width
    // 1215 with a 30-twip border gives 1155.
    m_canvas.SetClientSize(std::max(0.0F, m_width - 2 * BorderWidth()), std::max(0.0F, m_height - 2 * BorderWidth()));
}

void PictureBox::SetWidth(float value) {
    // The base setter runs first so that m_width already holds the new value when the client size
    // is recomputed.
    Control::SetWidth(value);
    UpdateClientSize();
}

void PictureBox::SetHeight(float value) {
    Control::SetHeight(value);
    UpdateClientSize();
}

void PictureBox::SetForeColor(Color value) {
    // ForeColor reads from the canvas, so the comparison is against the canvas colour; the copy in
    // m_foreColor is kept equal to it.
    if (value == m_canvas.ForeColor()) return;
    m_canvas.SetForeColor(value);
    m_foreColor = value;
    // Only Dirty::Mirror is marked; the existing display list is not touched by a colour change.
    MarkDirty(Dirty::Mirror);
}

void PictureBox::SetFont(const FontSpec& value) {
    Control::SetFont(value);
    m_canvas.SetFont(value);
}

// AutoRedraw marks nothing dirty; it only changes what Refresh does.
void PictureBox::SetAutoRedraw(bool value) { Update(m_autoRedraw, value, Dirty::None); }

void PictureBox::SetBorderStyle(int16_t value) {
    // Update reports whether the value changed; only then is the client size recomputed, and
    // Dirty::Content later leads OnFlush to repaint.
    if (Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint | Dirty::Content))
        UpdateClientSize();
}

void PictureBox::SetFillColor(Color value) {
    // Each drawing-state setter compares with the canvas first, so an unchanged value marks
    // nothing.
    if (value == m_canvas.FillColor()) return;
    m_canvas.SetFillColor(value);
    MarkDirty(Dirty::Mirror);
}

void PictureBox::SetFillStyle(int16_t value) {
    if (value == m_canvas.FillStyle()) return;
    m_canvas.SetFillStyle(value);
    MarkDirty(Dirty::Mirror);
}

void PictureBox::SetDrawWidth(int16_t value) {
    if (value == m_canvas.DrawWidth()) return;
    m_canvas.SetDrawWidth(value);
    MarkDirty(Dirty::Mirror);
}

void PictureBox::SetDrawStyle(int16_t value) {
    if (value == m_canvas.DrawStyle()) return;
    m_canvas.SetDrawStyle(value);
    MarkDirty(Dirty::Mirror);
}

void PictureBox::SetPicture(const quillmet::Picture& value) { Update(m_picture, value, Dirty::Paint); }

VariantArray PictureBox::PictureValue() const {
    return VariantArray::Of({m_picture.source, m_picture.width, m_picture.height});
}

void PictureBox::SetPictureValue(const VariantArray& value) {
    const auto& fields = value.Elements();
    // A picture value must have exactly three elements, for example ("a.png", 480, 480); any other
    // count throws before SetPicture.
    if (fields.size() != 3)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: a picture is (source, width, height)");
    SetPicture(quillmet::Picture{fields[0].ToString(), fields[1].ToSingle(), fields[2].ToSingle()});
}

void PictureBox::Cls() {
    // Clearing the canvas empties the display list that OnPaint draws, so a repaint is marked.
    m_canvas.Cls();
    MarkDirty(Dirty::Paint);
}

void PictureBox::Refresh() {
    // The repaint is marked in every case; with AutoRedraw the recorded drawing is kept and no
    // Paint event runs.
    MarkDirty(Dirty::Paint);
    if (m_autoRedraw) return;
    const Form& form = Parent();
    // Paint is raised only while the form is loaded and visible and the box itself is effectively
    // visible.
    if (!form.Loaded() || !form.Visible() || !EffectivelyVisible()) return;
    // The flush number is recorded before Paint is raised, so a RepaintIfShowing later in the same
    // flush, including one reached from inside the Paint handler, does not repaint again.
    m_paintedInFlush = DirtyTracker::Instance().FlushNumber();
    m_canvas.Cls();
    Paint.Raise();
}

void PictureBox::RepaintIfShowing() {
    // At most one repaint per flush number; a later flush repaints again.
    if (m_paintedInFlush == DirtyTracker::Instance().FlushNumber()) return;
    Refresh();
}

void PictureBox::OnFlush(Dirty what) {
    // Only changes that include Dirty::Content, such as a border change, lead to a repaint from
    // here.
    if (Any(what & Dirty::Content)) ContainerRepainted();
}

void PictureBox::ContainerRepainted() {
    // The box repaints itself before the base class handles the notification.
    RepaintIfShowing();
    Control::ContainerRepainted();
}

const PropertyTable& PictureBox::Properties() const {
    // Each example value differs from its default: AutoRedraw true against false, BorderStyle 0
    // against 1.
    static const PropertyTable table(
        &FocusableProperties(),
        {
            Property<PictureBox>("AutoRedraw", PropertyType::Boolean, &PictureBox::AutoRedraw,
                                 &PictureBox::SetAutoRedraw, Variant(true)),
            Property<PictureBox>("BorderStyle", PropertyType::Integer, &PictureBox::BorderStyle,
                                 &PictureBox::SetBorderStyle, Variant(int16_t{0})),
            ReadOnlyProperty<PictureBox>("ScaleWidth", PropertyType::Single, &PictureBox::ScaleWidth),
            ReadOnlyProperty<PictureBox>("ScaleHeight", PropertyType::Single, &PictureBox::ScaleHeight),
            Property<PictureBox>("FillColor", PropertyType::Color, &PictureBox::FillColor, &PictureBox::SetFillColor,
                                 Variant(int32_t{0xFF0000})),
            Property<PictureBox>("FillStyle", PropertyType::Integer, &PictureBox::FillStyle, &PictureBox::SetFillStyle,
                                 Variant(int16_t{0})),
            Property<PictureBox>("DrawWidth", PropertyType::Integer, &PictureBox::DrawWidth, &PictureBox::SetDrawWidth,
                                 Variant(int16_t{3})),
            Property<PictureBox>("DrawStyle", PropertyType::Integer, &PictureBox::DrawStyle, &PictureBox::SetDrawStyle,
                                 Variant(int16_t{2})),
            Property<PictureBox>("Picture", PropertyType::List, &PictureBox::PictureValue, &PictureBox::SetPictureValue,
                                 Variant(VariantArray::Of({"images/backdrop.png", 480.0F, 480.0F}))),
        });
    return table;
}

// Draws in layers: background, optional sunken border, then inside a group clipped to the client
// area the picture at its own size, the canvas drawing, and the child controls on top.
void PictureBox::OnPaint(ControlPainter& painter) const {
    const float x = Left(), y = Top(), w = Width(), h = Height();
    const float border = BorderWidth();
    painter.Rectangle(x, y, w, h, BackColor());
    if (border > 0) painter.Sunken(x, y, w, h);
    const float cw = std::max(0.0F, w - 2 * border), ch = std::max(0.0F, h - 2 * border);
    painter.BeginGroup(x + border, y + border, cw, ch);
    // The picture is not scaled; a picture larger than the client area is clipped by the group.
    if (!Picture().IsEmpty()) painter.Image(0, 0, Picture().width, Picture().height, Picture());
    painter.Drawing(Drawing().List(), 0, 0, cw, ch);
    painter.Children(*this);
    painter.EndGroup();
}

void PictureBox::AddMirrorLayout(nlohmann::json& layout) const { layout["border"] = BorderWidth(); }

}  // namespace quillmet::ui
