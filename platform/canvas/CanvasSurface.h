// CanvasSurface: a borderless drawing surface that is nothing but a canvas at a place, for tests,
// benchmarks and snapshots that draw without a window.
#pragma once

#include "platform/automation/Dispatchable.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/DrawingSurface.h"

namespace quillmet {

class CanvasSurface : public Dispatchable, public DrawingSurface {
public:
    CanvasSurface(float left, float top, float width, float height);

    Canvas& Drawing() override { return m_canvas; }
    const Canvas& Drawing() const { return m_canvas; }
    float Left() const override { return m_left; }
    float Top() const override { return m_top; }
    float Width() const override { return m_width; }
    float Height() const override { return m_height; }
    // Moves and sizes the surface; having no border, its client area is its whole size.
    void Move(float left, float top, float width, float height);

private:
    Canvas m_canvas;
    float m_left, m_top, m_width, m_height;
};

}  // namespace quillmet
