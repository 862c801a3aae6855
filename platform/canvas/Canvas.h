// Canvas: the drawing surface of a picture box, as the original toolkit's picture control offers
// it: pen, fill and font state, a scale, the current point, lines, boxes, circles, arcs and
// ellipses, points, printed text, pictures, and the device context's own arc in pixels.
// Everything drawn is recorded in a DisplayList (twips, plain colours); the canvas knows nothing
// of controls. Cls empties the list.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/canvas/DisplayList.h"
#include "platform/canvas/FontAttributes.h"
#include "platform/canvas/Picture.h"
#include "platform/canvas/TextMeasure.h"

namespace quillmet {

// The toolkit's ScaleMode values.
namespace scaleMode {
constexpr int16_t kUser = 0;
constexpr int16_t kTwips = 1;
constexpr int16_t kPoints = 2;
constexpr int16_t kPixels = 3;
constexpr int16_t kCharacters = 4;
constexpr int16_t kInches = 5;
constexpr int16_t kMillimeters = 6;
constexpr int16_t kCentimeters = 7;
}  // namespace scaleMode

// The forms of the toolkit's Line method: a line, a box outlined with the pen and filled with
// FillStyle and FillColor ("B"), or a box filled with the line's colour ("BF").
enum class LineShape { Line, Box, FilledBox };

// What Print does after the text: start a new line, or stay after the text (a trailing ";").
enum class PrintEnd { NewLine, StayOnLine };

class Canvas {
public:
    Canvas();

    // The client area in twips; the picture box sets it whenever it is sized. In every scale mode
    // but the user scale, ScaleWidth and ScaleHeight follow it.
    void SetClientSize(float width, float height);
    float ClientWidth() const { return m_clientWidth; }
    float ClientHeight() const { return m_clientHeight; }

    // The device's pixel size in twips (the screen's TwipsPerPixelX and TwipsPerPixelY).
    void SetTwipsPerPixel(float x, float y);
    float TwipsPerPixelX() const { return m_twipsPerPixelX; }
    float TwipsPerPixelY() const { return m_twipsPerPixelY; }

    // Pen and fill. Colours are 0x00BBGGRR or system colours; an out-of-range DrawWidth,
    // DrawStyle or FillStyle raises error 380 as the toolkit does.
    uint32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(uint32_t color) { m_foreColor = color; }
    uint32_t FillColor() const { return m_fillColor; }
    void SetFillColor(uint32_t color) { m_fillColor = color; }
    int16_t FillStyle() const { return m_fillStyle; }
    void SetFillStyle(int16_t style);
    int16_t DrawWidth() const { return m_drawWidth; }
    void SetDrawWidth(int16_t width);
    int16_t DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(int16_t style);

    const FontSpec& Font() const { return m_font; }
    void SetFont(const FontSpec& font) { m_font = font; }

    // The scale: ScaleMode 1 twips (the default), 3 pixels, 0 a user scale set with Scale or the
    // four Scale properties (setting one of them makes the mode 0). Setting another mode resets
    // ScaleLeft and ScaleTop to 0.
    int16_t ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int16_t mode);
    float ScaleLeft() const { return m_scaleLeft; }
    void SetScaleLeft(float value);
    float ScaleTop() const { return m_scaleTop; }
    void SetScaleTop(float value);
    float ScaleWidth() const;
    void SetScaleWidth(float value);
    float ScaleHeight() const;
    void SetScaleHeight(float value);
    // Scale (x1, y1)-(x2, y2): the client area's corners in user units.
    void Scale(float x1, float y1, float x2, float y2);
    // Scale with no arguments: back to twips.
    void ScaleDefault() { SetScaleMode(scaleMode::kTwips); }
    // A width or height converted between scale modes (kUser means the canvas's own scale).
    float ScaleX(float value, int16_t fromMode, int16_t toMode) const;
    float ScaleY(float value, int16_t fromMode, int16_t toMode) const;

    // The current point in scale units: where the last line ended, the centre of the last
    // circle, after the last printed text.
    float CurrentX() const { return m_currentX; }
    void SetCurrentX(float x) { m_currentX = x; }
    float CurrentY() const { return m_currentY; }
    void SetCurrentY(float y) { m_currentY = y; }

    // Line (x1, y1)-(x2, y2), [color], [B|BF]; the current point moves to (x2, y2).
    void Line(float x1, float y1, float x2, float y2, std::optional<uint32_t> color = {},
              LineShape shape = LineShape::Line);
    // Line -(x2, y2): from the current point.
    void LineTo(float x2, float y2, std::optional<uint32_t> color = {}, LineShape shape = LineShape::Line);

    // Circle (x, y), radius, [color], [start], [end], [aspect]. Angles in radians from -2π to 2π
    // (others raise error 5), counter-clockwise; a negative angle also draws a radius line to that
    // end. A left-out start is 0 and a left-out end 2π; with both left out the outline is whole.
    // The radius is the horizontal half-axis when aspect is below 1, the vertical one otherwise.
    // Closed figures take FillStyle and FillColor. The current point moves to the centre.
    void Circle(float x, float y, float radius, std::optional<uint32_t> color = {}, std::optional<double> start = {},
                std::optional<double> end = {}, std::optional<double> aspect = {});

    // PSet (x, y), [color]; the current point moves there.
    void PSet(float x, float y, std::optional<uint32_t> color = {});

    // Clears the drawing (the display list) and puts the current point at the scale's origin.
    void Cls();

    // Print text at the current point in Font and ForeColor, one line per line of the text.
    void Print(std::string_view text, PrintEnd end = PrintEnd::NewLine);
    // The size of a text in the canvas's font, in scale units: the widest line, all lines.
    float TextWidth(std::string_view text) const;
    float TextHeight(std::string_view text) const;

    // PaintPicture picture, x, y, [width], [height]: left-out sizes are the picture's own.
    void PaintPicture(const Picture& picture, float x, float y, std::optional<float> width = {},
                      std::optional<float> height = {});
    // Covers an area (the client area when left out) with copies of the picture in rows and
    // columns of its size, starting at (left, top): column and row numbers 0 to the area's width
    // (height) divided by the picture's width (height), whole part, plus 1. Twips.
    void TilePicture(const Picture& picture, float left, float top, std::optional<float> width = {},
                     std::optional<float> height = {});

    // The device context's Arc in device pixels: the ellipse bounded by the rectangle, from the
    // radial through (xStart, yStart) counter-clockwise to the radial through (xEnd, yEnd); equal
    // radials give the whole ellipse. Drawn with the current pen, never filled; the current point
    // and the scale are not used.
    void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart, int32_t xEnd,
             int32_t yEnd);

    const DisplayList& List() const { return m_list; }
    // Grows with every change of the drawing (a figure added, Cls), so that an owner can tell
    // when to repaint or mirror.
    uint64_t Revision() const { return m_revision; }

private:
    float TwipsPerUnitX() const;
    float TwipsPerUnitY() const;
    float ToTwipsX(float x) const { return (x - m_scaleLeft) * TwipsPerUnitX(); }
    float ToTwipsY(float y) const { return (y - m_scaleTop) * TwipsPerUnitY(); }
    Pen CurrentPen(std::optional<uint32_t> color = {}) const;
    Fill CurrentFill() const;
    void Record(DisplayOp op);

    float m_clientWidth = 0;
    float m_clientHeight = 0;
    float m_twipsPerPixelX = kDefaultTwipsPerPixel;
    float m_twipsPerPixelY = kDefaultTwipsPerPixel;
    uint32_t m_foreColor = 0;
    uint32_t m_fillColor = 0;
    int16_t m_fillStyle = 1;
    int16_t m_drawWidth = 1;
    int16_t m_drawStyle = 0;
    FontSpec m_font;
    int16_t m_scaleMode = scaleMode::kTwips;
    float m_scaleLeft = 0;
    float m_scaleTop = 0;
    float m_userScaleWidth = 0;   // user scale only
    float m_userScaleHeight = 0;  // user scale only
    float m_currentX = 0;
    float m_currentY = 0;
    DisplayList m_list;
    uint64_t m_revision = 0;
};

}  // namespace quillmet
