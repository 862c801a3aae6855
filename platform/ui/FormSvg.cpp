// FormSvg: the window's controls record their look, and the SVG writer replays it.
#include "platform/ui/FormSvg.h"

#include "platform/canvas/SvgWriter.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

namespace quillmet::ui {

std::string RenderFormSvg(const Form& form) {
    const auto px = static_cast<float>(Screen::TwipsPerPixelX());
    ControlPainter painter(px);
    form.OnPaint(painter);
    SvgWriter writer(form.Width(), form.Height(), px);
    writer.Replay(painter.List());
    return writer.Finish();
}

}  // namespace quillmet::ui
