// SvgWriter: display lists and plain window parts as SVG.
#include "platform/canvas/SvgWriter.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/canvas/Canvas.h"

namespace quillmet {

namespace {

// Brings an arc's sweep into the range above zero and up to one full turn.
constexpr double kTwoPi = 2 * std::numbers::pi;

std::string N(double value) { return CoordinateText(value); }

// Escapes the four characters that would end an attribute value or open markup. Every attribute
// here is written in double quotes, so an apostrophe can stay as it is. Used for text content and
// for image references.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The point of the ellipse in the direction of a radial (angles counter-clockwise, y down).
std::pair<double, double> RadialPoint(const EllipseOp& op, double angle) {
    // The ray at this angle meets the ellipse at rx·ry / hypot(ry·cos, rx·sin) from the centre.
    // For rx = 200 and ry = 100, angle 0 gives (cx + 200, cy) and π/2 gives (cx, cy − 100).
    double c = std::cos(angle), s = std::sin(angle);
    double d = std::hypot(op.ry * c, op.rx * s);
    // Only a zero radius can make d zero, and then the point collapses to the centre.
    if (d == 0) return {op.cx, op.cy};
    // The sine is subtracted because y grows downward, which keeps increasing angles turning
    // counter-clockwise on screen.
    return {op.cx + op.rx * op.ry * c / d, op.cy - op.rx * op.ry * s / d};
}

}  // namespace

std::string SvgFontFamily(const FontSpec& font) {
    // The family follows the face file TextMeasure picked, so the SVG names the face the text was
    // measured with. Mono is tested first because the mono file name also contains Sans.
    std::string file = TextMeasure::FaceFile(font);
    if (file.find("Mono") != std::string::npos) return "DejaVu Sans Mono";
    if (file.find("Serif") != std::string::npos) return "DejaVu Serif";
    return "DejaVu Sans";
}

SvgWriter::SvgWriter(float width, float height, float twipsPerPixel)
    : m_width(width), m_height(height), m_twipsPerPixel(twipsPerPixel > 0 ? twipsPerPixel : kDefaultTwipsPerPixel) {}

// Converts pixels to twips, the document's units: at 15 twips per pixel, Px(3) writes 45.
std::string SvgWriter::Px(double pixels) const { return N(pixels * m_twipsPerPixel); }

std::string SvgWriter::Stroke(const Pen& pen) const {
    // A transparent pen still writes an explicit stroke none, so a box or ellipse keeps its fill
    // without an outline.
    if (pen.style == drawStyle::kTransparent) return R"( stroke="none")";
    // The pen width is in pixels, so a 2-pixel pen at 15 twips per pixel writes stroke-width 30.
    std::string stroke = fmt::format(R"( stroke="{}" stroke-width="{}")", CssColor(pen.color), Px(pen.width));
    // The device's dash patterns, in pixels.
    switch (pen.style) {
        case drawStyle::kDash: stroke += fmt::format(R"( stroke-dasharray="{} {}")", Px(18), Px(6)); break;
        case drawStyle::kDot: stroke += fmt::format(R"( stroke-dasharray="{} {}")", Px(3), Px(3)); break;
        case drawStyle::kDashDot:
            stroke += fmt::format(R"( stroke-dasharray="{} {} {} {}")", Px(9), Px(6), Px(3), Px(6));
            break;
        case drawStyle::kDashDotDot:
            stroke += fmt::format(R"( stroke-dasharray="{} {} {} {} {} {}")", Px(9), Px(3), Px(3), Px(3), Px(3), Px(3));
            break;
        default:
            // Wide pens end round, as the device's do.
            if (pen.width > 1) stroke += R"( stroke-linecap="round" stroke-linejoin="round")";
    }
    return stroke;
}

std::string SvgWriter::FillAttribute(const Fill& fill) {
    if (!fill.IsVisible()) return R"( fill="none")";
    if (fill.style == fillStyle::kSolid) return fmt::format(R"( fill="{}")", CssColor(fill.color));
    // Hatches: an 8-pixel tile of lines, one pattern per style and colour.
    auto [entry, added] = m_patterns.try_emplace({fill.style, fill.color}, fmt::format("h{}", m_patterns.size()));
    if (added) {
        // The tile side in twips: 8 pixels at 15 twips per pixel is 120, with the middle lines at
        // 60.
        double t = 8 * m_twipsPerPixel;
        std::string lines;
        auto line = [&](double x1, double y1, double x2, double y2) {
            lines += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}"/>)", N(x1), N(y1), N(x2), N(y2));
        };
        if (fill.style == fillStyle::kHorizontalLine || fill.style == fillStyle::kCross) line(0, t / 2, t, t / 2);
        if (fill.style == fillStyle::kVerticalLine || fill.style == fillStyle::kCross) line(t / 2, 0, t / 2, t);
        if (fill.style == fillStyle::kUpwardDiagonal || fill.style == fillStyle::kDiagonalCross) line(0, t, t, 0);
        if (fill.style == fillStyle::kDownwardDiagonal || fill.style == fillStyle::kDiagonalCross) line(0, 0, t, t);
        // The definition is written where the pattern is first used, possibly inside an open
        // group. userSpaceOnUse keeps the tile at 8 pixels whatever the shape's size, and the
        // hatch lines are one pixel wide.
        m_body += fmt::format(
            R"(<defs><pattern id="{}" patternUnits="userSpaceOnUse" width="{}" height="{}"><g stroke="{}" stroke-width="{}">{}</g></pattern></defs>)",
            entry->second, N(t), N(t), CssColor(fill.color), N(m_twipsPerPixel), lines);
        m_body += '\n';
    }
    return fmt::format(R"x( fill="url(#{})")x", entry->second);
}

void SvgWriter::Rectangle(float x, float y, float width, float height, std::optional<uint32_t> fill,
                          std::optional<uint32_t> stroke, int strokePixels) {
    // Paint-list rectangles take only solid colours, never hatches, and a missing stroke writes no
    // stroke attribute at all.
    std::string paint = fill ? fmt::format(R"( fill="{}")", CssColor(*fill)) : R"( fill="none")";
    // The outline is always a solid pen, so Stroke adds round caps only when it is wider than one
    // pixel.
    if (stroke) paint += Stroke(Pen{*stroke, static_cast<int16_t>(strokePixels), drawStyle::kSolid});
    m_body += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}"{}/>)", N(x), N(y), N(width), N(height), paint);
    m_body += '\n';
}

void SvgWriter::Line(float x1, float y1, float x2, float y2, uint32_t color, int widthPixels, int16_t style) {
    // Goes through the display-list figure, so a paint-list line renders like a drawn one,
    // including the skip for a transparent style.
    Figure(LineOp{x1, y1, x2, y2, Pen{color, static_cast<int16_t>(widthPixels), style}});
}

void SvgWriter::Text(float x, float y, std::string_view text, const FontSpec& font, uint32_t color, Align align) {
    // An empty line writes no element. Blank lines from TextWrapped still keep their place in the
    // spacing.
    if (text.empty()) return;
    auto& measure = TextMeasure::Instance();
    FontMetrics metrics = measure.Metrics(font, m_twipsPerPixel);
    // textLength set to the measured pixel width makes the renderer stretch or squeeze the glyphs
    // to the width the layout used.
    int width = measure.LineWidthPixels(text, font, m_twipsPerPixel);
    const char* anchor = align == Align::Left ? "start" : align == Align::Centre ? "middle" : "end";
    std::string style;
    if (font.bold) style += R"( font-weight="bold")";
    if (font.italic) style += R"( font-style="italic")";
    if (font.underline || font.strikethrough)
        style += fmt::format(R"( text-decoration="{}{}{}")", font.underline ? "underline" : "",
                             font.underline && font.strikethrough ? " " : "", font.strikethrough ? "line-through" : "");
    std::string length = width > 0 ? fmt::format(R"( textLength="{}" lengthAdjust="spacingAndGlyphs")", Px(width)) : "";
    // SVG places text by its baseline, so the top y moves down by the ascent: an ascent of 11
    // pixels at 15 twips per pixel adds 165.
    m_body += fmt::format(
        R"(<text x="{}" y="{}" font-family="{}" font-size="{}"{} fill="{}" text-anchor="{}"{} xml:space="preserve">{}</text>)",
        N(x), N(y + metrics.ascent * m_twipsPerPixel), SvgFontFamily(font), Px(metrics.emPixels), style,
        CssColor(color), anchor, length, Escape(text));
    m_body += '\n';
}

void SvgWriter::TextWrapped(float x, float y, float width, std::string_view text, const FontSpec& font, uint32_t color,
                            Align align) {
    auto& measure = TextMeasure::Instance();
    WrappedText wrapped =
        measure.Wrap(text, font, static_cast<int>(std::floor(width / m_twipsPerPixel)), m_twipsPerPixel);
    float lineHeight = static_cast<float>(measure.Metrics(font, m_twipsPerPixel).height) * m_twipsPerPixel;
    // Every line is anchored at the same point (the box's left edge, centre or right edge), and
    // Text aligns it there. The top of the i-th line is at y + i × line height.
    float anchorX = align == Align::Left ? x : align == Align::Centre ? x + width / 2 : x + width;
    for (size_t i = 0; i < wrapped.lines.size(); ++i)
        Text(anchorX, y + static_cast<float>(i) * lineHeight, wrapped.lines[i], font, color, align);
}

void SvgWriter::Image(float x, float y, float width, float height, const Picture& picture) {
    // Only an empty source is skipped; the size comes from the arguments, not from the picture.
    if (picture.source.empty()) return;
    m_body += fmt::format(R"(<image x="{}" y="{}" width="{}" height="{}" href="{}" preserveAspectRatio="none"/>)", N(x),
                          N(y), N(width), N(height), Escape(picture.source));
    m_body += '\n';
}

void SvgWriter::BeginGroup(float x, float y, float width, float height) {
    // A nested document clips to its viewport and moves its origin.
    m_body += fmt::format(R"(<svg x="{}" y="{}" width="{}" height="{}" viewBox="0 0 {} {}" overflow="hidden">)", N(x),
                          N(y), N(width), N(height), N(width), N(height));
    m_body += '\n';
    // The count lets EndGroup ignore an unmatched end and lets Finish close what is still open.
    ++m_openGroups;
}

void SvgWriter::EndGroup() {
    // An end with no open group writes nothing, so an unbalanced paint list cannot close the outer
    // document.
    if (m_openGroups == 0) return;
    m_body += "</svg>\n";
    --m_openGroups;
}

void SvgWriter::Drawing(const DisplayList& list, float x, float y, float width, float height) {
    // The figures draw in their own group, so their coordinates are relative to the box and
    // anything outside it is clipped.
    BeginGroup(x, y, width, height);
    for (const auto& op : list.Ops()) Op(op);
    EndGroup();
}

void SvgWriter::Replay(const PaintList& list) {
    // Group begins and ends pass straight through to BeginGroup and EndGroup, so the nesting
    // follows the list's order.
    for (const auto& op : list.Ops()) std::visit([this](const auto& part) { Part(part); }, op);
}

void SvgWriter::Part(const RectangleOp& op) {
    Rectangle(op.x, op.y, op.width, op.height, op.fill, op.stroke, op.strokePixels);
}
void SvgWriter::Part(const LineOp& op) { Line(op.x1, op.y1, op.x2, op.y2, op.pen.color, op.pen.width, op.pen.style); }
void SvgWriter::Part(const TextLineOp& op) { Text(op.x, op.y, op.text, op.font, op.color, op.align); }
void SvgWriter::Part(const WrappedTextOp& op) {
    TextWrapped(op.x, op.y, op.width, op.text, op.font, op.color, op.align);
}
void SvgWriter::Part(const PictureOp& op) { Image(op.x, op.y, op.width, op.height, op.picture); }
void SvgWriter::Part(const DrawingOp& op) { Drawing(op.list, op.x, op.y, op.width, op.height); }
void SvgWriter::Part(const GroupOp& op) { BeginGroup(op.x, op.y, op.width, op.height); }
void SvgWriter::Part(const GroupEndOp&) { EndGroup(); }

void SvgWriter::Op(const DisplayOp& op) {
    std::visit([this](const auto& figure) { Figure(figure); }, op);
}

void SvgWriter::Figure(const LineOp& op) {
    // A transparent line has nothing to show, unlike a box or an ellipse, whose fill may still be
    // visible.
    if (op.pen.style == drawStyle::kTransparent) return;
    m_body += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}"{}/>)", N(op.x1), N(op.y1), N(op.x2), N(op.y2),
                          Stroke(op.pen));
    m_body += '\n';
}

void SvgWriter::Figure(const BoxOp& op) {
    std::string fill = FillAttribute(op.fill);
    // The corners may come in any order: (100, 50) to (40, 10) becomes x 40, y 10, width 60,
    // height 40.
    m_body += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}"{}{}/>)", N(std::min(op.x1, op.x2)),
                          N(std::min(op.y1, op.y2)), N(std::fabs(op.x2 - op.x1)), N(std::fabs(op.y2 - op.y1)), fill,
                          Stroke(op.pen));
    m_body += '\n';
}

void SvgWriter::Figure(const EllipseOp& op) {
    // Only a figure that IsClosed reports as closed takes its fill; an open arc gets none.
    std::string fill = op.IsClosed() ? FillAttribute(op.fill) : R"( fill="none")";
    // A full ellipse, or one with equal start and end and no radials, is written as a whole
    // ellipse element.
    if (op.full || (!op.startRadius && !op.endRadius && op.start == op.end)) {
        m_body += fmt::format(R"(<ellipse cx="{}" cy="{}" rx="{}" ry="{}"{}{}/>)", N(op.cx), N(op.cy), N(op.rx),
                              N(op.ry), fill, Stroke(op.pen));
        m_body += '\n';
        return;
    }
    double sweep = op.end - op.start;
    // Start 3π/2 and end π/2 give −π, which is raised to π; equal angles give a full turn.
    if (sweep <= 0) sweep += kTwoPi;
    auto [sx, sy] = RadialPoint(op, op.start);
    auto [ex, ey] = RadialPoint(op, op.end);
    // With a start radial, the path starts at the centre and runs out to the arc's start.
    std::string path = op.startRadius ? fmt::format("M{} {} L{} {}", N(op.cx), N(op.cy), N(sx), N(sy))
                                      : fmt::format("M{} {}", N(sx), N(sy));
    if (op.start == op.end) {
        // The whole outline from one radial back to itself, in two halves.
        auto [mx, my] = RadialPoint(op, op.start + std::numbers::pi);
        path += fmt::format(" A{} {} 0 0 0 {} {} A{} {} 0 0 0 {} {}", N(op.rx), N(op.ry), N(mx), N(my), N(op.rx),
                            N(op.ry), N(ex), N(ey));
    } else {
        // Sweep flag 0: counter-clockwise on the screen.
        path += fmt::format(" A{} {} 0 {} 0 {} {}", N(op.rx), N(op.ry), sweep > std::numbers::pi ? 1 : 0, N(ex), N(ey));
    }
    // An end radial returns to the centre; with both radials this closes a pie slice.
    if (op.endRadius) path += fmt::format(" L{} {}", N(op.cx), N(op.cy));
    if (op.IsClosed()) path += " Z";
    m_body += fmt::format(R"(<path d="{}"{}{}/>)", path, fill, Stroke(op.pen));
    m_body += '\n';
}

void SvgWriter::Figure(const PointOp& op) {
    // Size is in pixels. Up to one it is a square with its top-left at (x, y); above one it is a
    // circle of that diameter centred there. Size 4 at 15 twips per pixel gives radius 30.
    double size = op.size * m_twipsPerPixel;
    if (op.size <= 1)
        m_body += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="{}"/>)", N(op.x), N(op.y), N(size),
                              N(size), CssColor(op.color));
    else
        m_body += fmt::format(R"(<circle cx="{}" cy="{}" r="{}" fill="{}"/>)", N(op.x), N(op.y), N(size / 2),
                              CssColor(op.color));
    m_body += '\n';
}

// Display-list text always takes the default left alignment.
void SvgWriter::Figure(const TextOp& op) { Text(op.x, op.y, op.text, op.font, op.color); }

void SvgWriter::Figure(const PictureOp& op) { Image(op.x, op.y, op.width, op.height, op.picture); }

std::string SvgWriter::Finish() {
    while (m_openGroups > 0) EndGroup();
    std::string document = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">\n{}</svg>\n",
        N(m_width / m_twipsPerPixel), N(m_height / m_twipsPerPixel), N(m_width), N(m_height), m_body);
    // Clearing the body and the patterns lets the same writer start another document, with pattern
    // ids again from h0.
    m_body.clear();
    m_patterns.clear();
    return document;
}

std::string SvgWriter::RenderCanvas(const Canvas& canvas, std::optional<uint32_t> background) {
    // Both axes use the horizontal twips per pixel.
    SvgWriter writer(canvas.ClientWidth(), canvas.ClientHeight(), canvas.TwipsPerPixelX());
    // The background goes first so the drawing paints over it; with no background, nothing is
    // drawn beneath.
    if (background) writer.Rectangle(0, 0, canvas.ClientWidth(), canvas.ClientHeight(), background);
    writer.Drawing(canvas.List(), 0, 0, canvas.ClientWidth(), canvas.ClientHeight());
    return writer.Finish();
}

}  // namespace quillmet
