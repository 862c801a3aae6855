// PartModel: the simulated part: its nominal features in part coordinates (which the simulator takes
// as machine coordinates), read from a JSON description, and the probe's contact with them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/NoiseSource.h"
#include "sim/part/PartFeature.h"

namespace quillmet::sim {

// Where the probe touched: its centre and the contact on the real surface (form error and noise
// applied), and the probe vector: the unit vector from the surface towards the centre.
struct Contact {
    const PartFeature* feature = nullptr;
    Vec3 centre = Vec3::Zero();
    Vec3 point = Vec3::Zero();
    Vec3 vector = Vec3::UnitZ();
};

class PartModel {
public:
    PartModel() = default;
    PartModel(PartModel&&) noexcept;
    PartModel& operator=(PartModel&&) noexcept;
    ~PartModel();

    // Raises std::runtime_error naming the file and the feature at fault.
    static PartModel Load(const std::filesystem::path& file);
    // origin names the description in errors.
    static PartModel FromJson(const nlohmann::json& description, std::string_view origin);

    const std::string& Name() const { return m_name; }
    const std::vector<std::unique_ptr<PartFeature>>& Features() const { return m_features; }
    // By name, ignoring case; nullptr when there is none.
    const PartFeature* Find(std::string_view name) const;
    // Where the part's noise sequence starts.
    uint64_t RandomStart() const { return m_randomStart; }
    const nlohmann::json& Description() const { return m_description; }

    // The distance from p to the nearest surface, and that surface's feature.
    double Distance(const Vec3& p, const PartFeature** nearest = nullptr) const;

    // Moves a probe ball of the given radius from start along a unit direction, at most the given
    // distance; the first contact, or nullopt when it meets nothing. The real surface departs from
    // the nominal by each feature's form error (times formScale) and a normal noise of the
    // feature's deviation (times noiseScale) drawn from noise.
    std::optional<Contact> Probe(const Vec3& start, const Vec3& direction, double radius, double distance,
                                 NoiseSource& noise, double formScale = 1, double noiseScale = 1) const;

private:
    std::string m_name;
    uint64_t m_randomStart = 1;
    nlohmann::json m_description;
    std::vector<std::unique_ptr<PartFeature>> m_features;
};

}  // namespace quillmet::sim
