// CanvasSurface: a canvas with a place and a size.
#include "platform/canvas/CanvasSurface.h"

namespace quillmet {

CanvasSurface::CanvasSurface(float left, float top, float width, float height) { Move(left, top, width, height); }

void CanvasSurface::Move(float left, float top, float width, float height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_canvas.SetClientSize(width, height);
}

}  // namespace quillmet
