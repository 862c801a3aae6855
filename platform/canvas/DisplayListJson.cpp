// DisplayListJson: figures to and from JSON.
#include "platform/canvas/DisplayListJson.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/canvas/Colors.h"

namespace quillmet {

namespace {

using nlohmann::json;

// Converts a display list to a JSON array with one object per figure, and back again.
// DisplayListToJson visits each figure with ToJson, which tags it with an "op" name, writes its
// fields and adds a "css" string beside each colour. DisplayListFromJson reads the same shape
// through Field, which throws std::invalid_argument naming the figure index and field when a field
// is missing or has the wrong type. The "css" keys are never read back; the numeric colour is the
// one restored.
json PenJson(const Pen& pen) {
    return {{"color", pen.color}, {"css", CssColor(pen.color)}, {"width", pen.width}, {"style", pen.style}};
}

// The fill is written even when it is transparent, because FillFrom requires the "fill" object for
// every box and ellipse.
json FillJson(const Fill& fill) {
    return {{"style", fill.style}, {"color", fill.color}, {"css", CssColor(fill.color)}};
}

json FontJson(const FontSpec& font) {
    return {{"name", font.name},     {"size", font.size},           {"bold", font.bold},
            {"italic", font.italic}, {"underline", font.underline}, {"strikethrough", font.strikethrough}};
}

struct ToJson {
    json operator()(const LineOp& op) const {
        return {{"op", "line"}, {"x1", op.x1}, {"y1", op.y1}, {"x2", op.x2}, {"y2", op.y2}, {"pen", PenJson(op.pen)}};
    }
    json operator()(const BoxOp& op) const {
        return {{"op", "box"},
                {"x1", op.x1},
                {"y1", op.y1},
                {"x2", op.x2},
                {"y2", op.y2},
                {"pen", PenJson(op.pen)},
                {"fill", FillJson(op.fill)}};
    }
    // Angles stay in radians, and start, end and both radius flags are written even for a full
    // ellipse, since the reader requires every one of them.
    json operator()(const EllipseOp& op) const {
        return {{"op", "ellipse"},
                {"cx", op.cx},
                {"cy", op.cy},
                {"rx", op.rx},
                {"ry", op.ry},
                {"full", op.full},
                {"start", op.start},
                {"end", op.end},
                {"startRadius", op.startRadius},
                {"endRadius", op.endRadius},
                {"pen", PenJson(op.pen)},
                {"fill", FillJson(op.fill)}};
    }
    json operator()(const PointOp& op) const {
        return {{"op", "point"},  {"x", op.x}, {"y", op.y}, {"color", op.color}, {"css", CssColor(op.color)},
                {"size", op.size}};
    }
    json operator()(const TextOp& op) const {
        return {{"op", "text"},
                {"x", op.x},
                {"y", op.y},
                {"text", op.text},
                {"font", FontJson(op.font)},
                {"color", op.color},
                {"css", CssColor(op.color)},
                {"width", op.width},
                {"height", op.height}};
    }
    json operator()(const PictureOp& op) const {
        return {{"op", "picture"},
                {"x", op.x},
                {"y", op.y},
                {"width", op.width},
                {"height", op.height},
                {"source", op.picture.source},
                {"pictureWidth", op.picture.width},
                {"pictureHeight", op.picture.height}};
    }
};

// Reads a field of figure `index`, with the figure and field named when it is missing or wrong.
template <typename T>
T Field(const json& object, const char* name, size_t index) {
    // The field is looked up with find so that a missing one gets its own message instead of a
    // library error.
    auto found = object.find(name);
    if (found == object.end())
        throw std::invalid_argument(fmt::format("display list figure {}: missing field \"{}\"", index, name));
    try {
        // A conversion failure, such as a string where a number belongs, is rethrown with the
        // figure and field named.
        return found->get<T>();
    } catch (const json::exception& error) {
        throw std::invalid_argument(fmt::format("display list figure {}: field \"{}\": {}", index, name, error.what()));
    }
}

Pen PenFrom(const json& object, size_t index) {
    // Errors inside the pen object name the inner field ("color", "width", "style") with the
    // figure's index, not the "pen" path.
    json pen = Field<json>(object, "pen", index);
    return Pen{Field<uint32_t>(pen, "color", index), Field<int16_t>(pen, "width", index),
               Field<int16_t>(pen, "style", index)};
}

Fill FillFrom(const json& object, size_t index) {
    json fill = Field<json>(object, "fill", index);
    return Fill{Field<int16_t>(fill, "style", index), Field<uint32_t>(fill, "color", index)};
}

}  // namespace

json DisplayListToJson(const DisplayList& list) {
    // An empty list gives an empty array, [].
    json array = json::array();
    for (const auto& op : list.Ops()) array.push_back(std::visit(ToJson{}, op));
    return array;
}

DisplayList DisplayListFromJson(const json& array) {
    // Anything other than an array is rejected before any figure is read.
    if (!array.is_array()) throw std::invalid_argument("display list: expected an array of figures");
    DisplayList list;
    for (size_t i = 0; i < array.size(); ++i) {
        const json& object = array[i];
        if (!object.is_object()) throw std::invalid_argument(fmt::format("display list figure {}: not an object", i));
        std::string kind = Field<std::string>(object, "op", i);
        // A shorthand for the float fields of this figure, so that errors carry index i.
        auto f = [&](const char* name) { return Field<float>(object, name, i); };
        if (kind == "line") {
            // The aggregate initialisers are positional, so they depend on the member order of
            // each op struct.
            list.Add(LineOp{f("x1"), f("y1"), f("x2"), f("y2"), PenFrom(object, i)});
        } else if (kind == "box") {
            list.Add(BoxOp{f("x1"), f("y1"), f("x2"), f("y2"), PenFrom(object, i), FillFrom(object, i)});
        } else if (kind == "ellipse") {
            // The argument order follows EllipseOp's members: centre, half-axes, full, start, end,
            // the two radius flags, pen, fill. Reordering those members breaks this silently.
            EllipseOp op{f("cx"),
                         f("cy"),
                         f("rx"),
                         f("ry"),
                         Field<bool>(object, "full", i),
                         f("start"),
                         f("end"),
                         Field<bool>(object, "startRadius", i),
                         Field<bool>(object, "endRadius", i),
                         PenFrom(object, i),
                         FillFrom(object, i)};
            list.Add(op);
        } else if (kind == "point") {
            list.Add(PointOp{f("x"), f("y"), Field<uint32_t>(object, "color", i), Field<int16_t>(object, "size", i)});
        } else if (kind == "text") {
            json font = Field<json>(object, "font", i);
            // Also positional, in FontSpec's member order: name, size, bold, italic, underline,
            // strikethrough.
            FontSpec fontSpec{Field<std::string>(font, "name", i), Field<float>(font, "size", i),
                              Field<bool>(font, "bold", i),        Field<bool>(font, "italic", i),
                              Field<bool>(font, "underline", i),   Field<bool>(font, "strikethrough", i)};
            list.Add(TextOp{f("x"), f("y"), Field<std::string>(object, "text", i), fontSpec,
                            Field<uint32_t>(object, "color", i), f("width"), f("height")});
        } else if (kind == "picture") {
            // The picture's own size is restored along with the drawn rectangle, so both sizes
            // round-trip.
            list.Add(
                PictureOp{f("x"), f("y"), f("width"), f("height"),
                          Picture{Field<std::string>(object, "source", i), f("pictureWidth"), f("pictureHeight")}});
        } else {
            // Any unknown op throws, and the figures read so far are discarded with the local
            // list.
            throw std::invalid_argument(fmt::format("display list figure {}: unknown op \"{}\"", i, kind));
        }
    }
    return list;
}

}  // namespace quillmet
