// PaintList: a window's plain parts as data: rectangles filled and outlined, lines, lines of text
// (placed or wrapped in a width), pictures, a picture box's drawing, and groups that move the
// origin and clip what they hold. Controls record their look into one; SvgWriter replays it.
// Coordinates are twips; colours are 0x00BBGGRR values or system colours, resolved on replay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/canvas/DisplayList.h"
#include "platform/canvas/FontAttributes.h"
#include "platform/canvas/Picture.h"

namespace quillmet {

// Where a line of text stands from its x: its left end, its centre or its right end.
enum class TextAlign : uint8_t { Left, Centre, Right };

// A rectangle; a left-out colour draws nothing of that part.
struct RectangleOp {
    float x = 0, y = 0, width = 0, height = 0;
    std::optional<uint32_t> fill;
    std::optional<uint32_t> stroke;
    int strokePixels = 1;
};

// One line of text whose top is at y.
struct TextLineOp {
    float x = 0, y = 0;
    std::string text;
    FontSpec font;
    uint32_t color = 0;
    TextAlign align = TextAlign::Left;
};

// A text broken into lines at a width, lines from the top at y.
struct WrappedTextOp {
    float x = 0, y = 0, width = 0;
    std::string text;
    FontSpec font;
    uint32_t color = 0;
    TextAlign align = TextAlign::Left;
};

// A drawing with its origin at (x, y), clipped to width × height.
struct DrawingOp {
    DisplayList list;
    float x = 0, y = 0, width = 0, height = 0;
};

// What follows until the group's end is placed relative to (x, y) and clipped to width × height.
struct GroupOp {
    float x = 0, y = 0, width = 0, height = 0;
};
struct GroupEndOp {};

using PaintOp = std::variant<RectangleOp, LineOp, TextLineOp, WrappedTextOp, PictureOp, DrawingOp, GroupOp, GroupEndOp>;

class PaintList {
public:
    void Add(PaintOp op) { m_ops.push_back(std::move(op)); }
    const std::vector<PaintOp>& Ops() const { return m_ops; }
    size_t Size() const { return m_ops.size(); }

private:
    std::vector<PaintOp> m_ops;
};

}  // namespace quillmet
