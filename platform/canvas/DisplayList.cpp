// DisplayList: the text form of the figures.
#include "platform/canvas/DisplayList.h"

#include <numbers>

#include <fmt/format.h>

namespace quillmet {

namespace {

// Turns each figure into one line of text, the form ToText gives and tests keep as expected
// drawings. OpText is visited over the DisplayOp variant, with one overload per kind of figure,
// and builds its line from shared helpers: CoordinateText for numbers, Degrees for angles, Colour
// for hex colours, and PenText and FillText for the pen and fill parts. DisplayList::ToText joins
// the lines and ends each one with a newline.
std::string Number(double value) { return CoordinateText(value); }

}  // namespace

std::string CoordinateText(double value) {
    // Rounds to two decimals first, and the trimming below then strips trailing zeros: 12.50
    // becomes "12.5", and 3.00 becomes "3." and then "3".
    std::string text = fmt::format("{:.2f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A value that rounds to zero from below is written without its sign.
    if (text == "-0") return std::string("0");
    return text;
}

namespace {

// Written as a coordinate, so π/2 gives "90".
std::string Degrees(float radians) { return Number(radians * 180.0 / std::numbers::pi); }

// The value is printed as stored, not resolved; the width is a minimum, so a system colour such as
// 0x80000005 prints all eight digits.
std::string Colour(uint32_t color) { return fmt::format("0x{:06X}", color); }

std::string PenText(const Pen& pen) {
    return fmt::format("pen={}/{}/{}", Colour(pen.color), pen.width, DrawStyleName(pen.style));
}

std::string FillText(const Fill& fill) {
    // A transparent fill adds nothing; any other fill starts with a space so that it follows the
    // pen text directly.
    if (!fill.IsVisible()) return "";
    static constexpr const char* kNames[] = {"solid",  "transparent", "horizontal", "vertical",
                                             "upward", "downward",    "cross",      "diagonal-cross"};
    // Styles outside 0 to 7 print "unknown" instead of reading past the table.
    const char* name = fill.style >= 0 && fill.style <= 7 ? kNames[fill.style] : "unknown";
    return fmt::format(" fill={}/{}", name, Colour(fill.color));
}

struct OpText {
    std::string operator()(const LineOp& op) const {
        return fmt::format("line {} {} {} {} {}", Number(op.x1), Number(op.y1), Number(op.x2), Number(op.y2),
                           PenText(op.pen));
    }
    std::string operator()(const BoxOp& op) const {
        return fmt::format("box {} {} {} {} {}{}", Number(op.x1), Number(op.y1), Number(op.x2), Number(op.y2),
                           PenText(op.pen), FillText(op.fill));
    }
    std::string operator()(const EllipseOp& op) const {
        std::string centre = fmt::format("{} {} {} {}", Number(op.cx), Number(op.cy), Number(op.rx), Number(op.ry));
        if (op.full) return fmt::format("ellipse {} {}{}", centre, PenText(op.pen), FillText(op.fill));
        // Names the radius lines that are drawn: both, only one, or none (no suffix).
        const char* radii = op.startRadius && op.endRadius ? " radius=both"
                            : op.startRadius               ? " radius=start"
                            : op.endRadius                 ? " radius=end"
                                                           : "";
        // The fill is shown only for a closed arc, a pie with both radius lines.
        return fmt::format("arc {} from {} to {}{} {}{}", centre, Degrees(op.start), Degrees(op.end), radii,
                           PenText(op.pen), op.IsClosed() ? FillText(op.fill) : "");
    }
    std::string operator()(const PointOp& op) const {
        return fmt::format("point {} {} {}/{}", Number(op.x), Number(op.y), Colour(op.color), op.size);
    }
    std::string operator()(const TextOp& op) const {
        // Bold and italic are appended only when set; underline and strikethrough are not part of
        // this text form.
        return fmt::format("text {} {} \"{}\" font={}/{}{}{} color={} size={}x{}", Number(op.x), Number(op.y), op.text,
                           op.font.name, Number(op.font.size), op.font.bold ? "/bold" : "",
                           op.font.italic ? "/italic" : "", Colour(op.color), Number(op.width), Number(op.height));
    }
    std::string operator()(const PictureOp& op) const {
        return fmt::format("picture {} {} {} {} \"{}\"", Number(op.x), Number(op.y), Number(op.width),
                           Number(op.height), op.picture.source);
    }
};

}  // namespace

const char* DrawStyleName(int16_t style) {
    switch (style) {
        case drawStyle::kSolid: return "solid";
        case drawStyle::kDash: return "dash";
        case drawStyle::kDot: return "dot";
        case drawStyle::kDashDot: return "dash-dot";
        case drawStyle::kDashDotDot: return "dash-dot-dot";
        case drawStyle::kTransparent: return "transparent";
        case drawStyle::kInsideSolid: return "inside-solid";
        default: return "unknown";
    }
}

std::string DisplayOpText(const DisplayOp& op) { return std::visit(OpText{}, op); }

// An empty list gives an empty string.
std::string DisplayList::ToText() const {
    std::string text;
    for (const auto& op : m_ops) {
        text += DisplayOpText(op);
        text += '\n';
    }
    return text;
}

}  // namespace quillmet
