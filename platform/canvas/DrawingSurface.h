// DrawingSurface: a control that can be drawn on (the picture box), as drawing code sees it: its
// canvas and its place in its container. The window toolkit's PictureBox implements it; so does
// CanvasSurface, a surface of its own for tests and snapshots.
#pragma once

namespace quillmet {

class Canvas;

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual Canvas& Drawing() = 0;
    // The control's position and outer size in its container, twips.
    virtual float Left() const = 0;
    virtual float Top() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
};

}  // namespace quillmet
