// Form's look: the frame, the title bar with its close box, and the client area with the
// window's controls; and the frame's metrics a mirror draws with. Kept apart from the window's
// life cycle in Form.cpp.
#include <nlohmann/json.hpp>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"

namespace quillmet::ui {
namespace {

void PaintTitleBar(const Form& form, ControlPainter& painter, float border) {
    const float px = painter.Px();
    const float h = form.TitleBarHeight() - px;
    const float w = form.Width() - 2 * border;
    painter.Rectangle(
        border, border, w, h,
        form.IsActive() || !Forms::Active() ? SystemColor::kActiveTitleBar : SystemColor::kInactiveTitleBar);
    FontSpec font;
    font.bold = true;
    const float textHeight = painter.LineHeight(font);
    painter.Text(border + 4 * px, border + (h - textHeight) / 2, form.Caption(), font, SystemColor::kTitleBarText);
    if (form.ControlBox()) {
        // The close box: a small raised button with a cross.
        const float bw = 16 * px, bh = 14 * px;
        const float bx = border + w - bw - 2 * px, by = border + (h - bh) / 2;
        painter.Rectangle(bx, by, bw, bh, SystemColor::kButtonFace);
        painter.Raised(bx, by, bw, bh);
        const float cx = bx + bw / 2, cy = by + bh / 2, r = 3.5F * px;
        painter.Line(cx - r, cy - r, cx + r, cy + r, 0, 2);
        painter.Line(cx - r, cy + r, cx + r, cy - r, 0, 2);
    }
}

}  // namespace

void Form::OnPaint(ControlPainter& painter) const {
    const float w = Width(), h = Height();
    const float border = BorderWidth();
    painter.Rectangle(0, 0, w, h, SystemColor::kButtonFace);
    if (border > 0) painter.Raised(0, 0, w, h);
    if (HasTitleBar()) PaintTitleBar(*this, painter, border);
    const float top = border + TitleBarHeight();
    painter.BeginGroup(border, top, ScaleWidth(), ScaleHeight());
    painter.Rectangle(0, 0, ScaleWidth(), ScaleHeight(), BackColor());
    painter.Children(*this);
    painter.EndGroup();
}

void Form::AddMirrorLayout(nlohmann::json& layout) const {
    layout["border"] = BorderWidth();
    layout["titleBar"] = HasTitleBar() ? TitleBarHeight() : 0.0F;
    layout["modal"] = m_modal;
}

}  // namespace quillmet::ui
