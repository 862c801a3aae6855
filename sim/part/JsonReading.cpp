// JsonReading: the files, and typed reads with messages that name the key.
#include "sim/part/JsonReading.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/WholeFile.h"

namespace quillmet::sim::JsonReading {
namespace {

// Every reader starts here, so a non-object given where an object is expected is refused before
// any lookup; an absent key gives nullptr, which each caller turns into its fallback or an error.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) throw std::invalid_argument("expected an object holding '" + std::string(key) + "'");
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// Marked noreturn, so callers can dereference the found value right after the check that calls it.
[[noreturn]] void Wrong(std::string_view key, std::string_view what) {
    throw std::invalid_argument("'" + std::string(key) + "' must be " + std::string(what));
}

}  // namespace

nlohmann::json File(const std::filesystem::path& file, std::string_view what) {
    int error = 0;
    const std::optional<std::string> text = ReadWholeFile(file, error);
    // Both failures become std::runtime_error with the file's path in front; a parse failure also
    // carries the JSON library's own message.
    if (!text) throw std::runtime_error(file.string() + ": cannot open " + std::string(what));
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
}

// Any JSON number, integer or not, is accepted and returned as a double.
double Number(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Find(object, key);
    if (!v || !v->is_number()) Wrong(key, "a number");
    return v->get<double>();
}

// The fallback applies only when the key is absent; a key that is present with another kind of
// value still raises.
double Number(const nlohmann::json& object, std::string_view key, double fallback) {
    return Find(object, key) ? Number(object, key) : fallback;
}

double Positive(const nlohmann::json& object, std::string_view key) {
    double value = Number(object, key);
    // The negated test rejects zero as well as negative values.
    if (!(value > 0)) Wrong(key, "a positive number");
    return value;
}

bool Boolean(const nlohmann::json& object, std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Wrong(key, "true or false");
    return v->get<bool>();
}

std::string Text(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Find(object, key);
    if (!v || !v->is_string()) Wrong(key, "a text");
    return v->get<std::string>();
}

std::string Text(const nlohmann::json& object, std::string_view key, std::string_view fallback) {
    return Find(object, key) ? Text(object, key) : std::string(fallback);
}

Vec3 Point(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Find(object, key);
    // Exactly three numeric entries are needed, so a two- or four-element array raises.
    if (!v || !v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number())
        Wrong(key, "three numbers [x, y, z]");
    return {(*v)[0].get<double>(), (*v)[1].get<double>(), (*v)[2].get<double>()};
}

Vec3 Direction(const nlohmann::json& object, std::string_view key) {
    Vec3 d = Point(object, key);
    // Vectors shorter than 1e-12 are refused because normalizing them would divide by almost
    // nothing.
    if (d.norm() < 1e-12) Wrong(key, "a direction, not a zero vector");
    return d.normalized();
}

std::optional<Vec3> OptionalDirection(const nlohmann::json& object, std::string_view key) {
    // Absence gives nullopt, but a value that is present must still be a valid nonzero direction.
    if (!Find(object, key)) return std::nullopt;
    return Direction(object, key);
}

}  // namespace quillmet::sim::JsonReading
