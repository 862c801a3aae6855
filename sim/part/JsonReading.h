// JsonReading: reading the simulator's description files with errors that name the file or the key
// at fault.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/fit/Shapes.h"

namespace quillmet::sim::JsonReading {

// A description file read whole; raises std::runtime_error("<file>: cannot open <what>") or
// ("<file>: not valid JSON: …").
nlohmann::json File(const std::filesystem::path& file, std::string_view what);

// Each raises std::invalid_argument("'key' must be …") when the value is missing or of the wrong kind.
double Number(const nlohmann::json& object, std::string_view key);
double Number(const nlohmann::json& object, std::string_view key, double fallback);
double Positive(const nlohmann::json& object, std::string_view key);
bool Boolean(const nlohmann::json& object, std::string_view key, bool fallback);
std::string Text(const nlohmann::json& object, std::string_view key);
std::string Text(const nlohmann::json& object, std::string_view key, std::string_view fallback);
Vec3 Point(const nlohmann::json& object, std::string_view key);
// A direction, returned as a unit vector; a zero vector is refused.
Vec3 Direction(const nlohmann::json& object, std::string_view key);
std::optional<Vec3> OptionalDirection(const nlohmann::json& object, std::string_view key);

}  // namespace quillmet::sim::JsonReading
