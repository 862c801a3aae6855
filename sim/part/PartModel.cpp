// PartModel: loading, and the probe's travel by sphere tracing: the distance to the nearest surface
// is always a safe step, so the ball advances by it until it touches.
#include "sim/part/PartModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/AsciiCase.h"
#include "sim/part/JsonReading.h"
#include "sim/part/PlaneFeature.h"

namespace quillmet::sim {
namespace {

constexpr double kContact = 1e-10;  // how close counts as touching, mm
// This is the least advance per step, so the trace cannot crawl while grazing a surface; any
// overshoot it causes is undone by the halving below.
constexpr double kSmallestStep = 1e-3;

}  // namespace

PartModel::PartModel(PartModel&&) noexcept = default;
PartModel& PartModel::operator=(PartModel&&) noexcept = default;
PartModel::~PartModel() = default;

PartModel PartModel::Load(const std::filesystem::path& file) {
    return FromJson(JsonReading::File(file, "the part description"), file.string());
}

PartModel PartModel::FromJson(const nlohmann::json& d, std::string_view origin) {
    PartModel part;
    std::string where(origin);
    try {
        part.m_name = JsonReading::Text(d, "name");
        // The part-level form and noise default to 0 and become the defaults for any feature that
        // gives none.
        double form = JsonReading::Number(d, "form", 0);
        double noise = JsonReading::Number(d, "noise", 0);
        if (form < 0 || noise < 0) throw std::invalid_argument("'form' and 'noise' must not be negative");
        double start = JsonReading::Number(d, "random", 1);
        // A whole, non-negative number is required because it is converted to an unsigned start.
        if (start < 0 || start != std::floor(start)) throw std::invalid_argument("'random' must be a whole number");
        part.m_randomStart = uint64_t(start);
        if (!d.contains("features") || !d["features"].is_array() || d["features"].empty())
            throw std::invalid_argument("'features' must list the part's features");
        size_t index = 0;
        for (const auto& f : d["features"]) {
            ++index;
            std::string label = "feature " + std::to_string(index);
            // The label names the feature by position, and by its name when it has a text one,
            // e.g. "feature 3 (top): …".
            if (f.is_object() && f.contains("name") && f["name"].is_string())
                label += " (" + f["name"].get<std::string>() + ")";
            try {
                auto feature = PartFeature::FromJson(f, form, noise);
                // Find ignores case, so names that differ only in case also count as used twice.
                if (part.Find(feature->Name())) throw std::invalid_argument("the name is used twice");
                part.m_features.push_back(std::move(feature));
            } catch (const std::invalid_argument& e) {
                // Only std::invalid_argument is relabelled here; the outer catch then prefixes the
                // origin and rethrows it as std::runtime_error.
                throw std::invalid_argument(label + ": " + e.what());
            }
        }
        // Faces take the openings of the features named as their holes.
        for (auto& f : part.m_features) {
            // Holes are resolved only after every feature is built, so a face may name a cutter
            // listed after it; only plane faces take openings.
            auto* face = dynamic_cast<PlaneFeature*>(f.get());
            if (!face) continue;
            for (const std::string& hole : face->HoleNames()) {
                const PartFeature* cutter = part.Find(hole);
                if (!cutter) throw std::invalid_argument(face->Name() + ": hole '" + hole + "' names no feature");
                auto opening = cutter->OpeningIn(face->Face());
                if (!opening)
                    throw std::invalid_argument(face->Name() + ": '" + hole + "' does not open into the face");
                face->AddOpening(*opening);
            }
        }
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
    part.m_description = d;
    return part;
}

const PartFeature* PartModel::Find(std::string_view name) const {
    for (const auto& f : m_features)
        if (AsciiCase::Equal(f->Name(), name)) return f.get();
    return nullptr;
}

double PartModel::Distance(const Vec3& p, const PartFeature** nearest) const {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& f : m_features) {
        double d = f->Distance(p);
        // The strict comparison keeps the first of equally near features; nearest is written only
        // when a closer feature is found.
        if (d < best) {
            best = d;
            if (nearest) *nearest = f.get();
        }
    }
    return best;
}

std::optional<Contact> PartModel::Probe(const Vec3& start, const Vec3& direction, double radius, double distance,
                                        NoiseSource& noise, double formScale, double noiseScale) const {
    // The gap is the clearance between the ball and the nearest surface: zero means touching, and
    // a negative gap means penetration.
    auto gapAt = [&](double t, const PartFeature** nearest = nullptr) {
        return Distance(start + direction * t, nearest) - radius;
    };
    double t = 0;
    double gap = gapAt(0);
    // A ball that is already touching or inside at the start makes contact at t = 0 without
    // moving.
    if (gap > kContact) {
        double before = 0;
        while (true) {
            before = t;
            t += std::max(gap, kSmallestStep);
            // The trace gives up once it passes the distance plus one smallest step, e.g. beyond
            // 10.001 mm for 10 mm; the check after refinement rejects anything still beyond 10.
            if (t > distance + kSmallestStep) return std::nullopt;
            gap = gapAt(t);
            if (gap <= kContact) break;
        }
        // The last step went into the surface: halve back to the contact.
        if (gap < -kContact) {
            double low = before, high = t;
            // Halving keeps low outside the surface and high at or in it, for up to 80 rounds or
            // until the two are within kContact; taking high leaves the ball in contact.
            for (int i = 0; i < 80 && high - low > kContact; ++i) {
                double mid = (low + high) / 2;
                (gapAt(mid) > 0 ? low : high) = mid;
            }
            t = high;
        }
        if (t > distance) return std::nullopt;
    }
    Contact contact;
    Vec3 centre = start + direction * t;
    Distance(centre, &contact.feature);
    Vec3 surface = contact.feature->Nearest(centre);
    Vec3 vector = centre - surface;
    // When the centre lies on the surface the vector has no length, so the probe vector falls back
    // to the reverse of travel.
    contact.vector = vector.norm() > 1e-12 ? Vec3(vector.normalized()) : Vec3(-direction);
    double deviation =
        contact.feature->FormDeviation(surface) * formScale + noise.Normal(contact.feature->Noise()) * noiseScale;
    contact.point = surface + contact.vector * deviation;
    // The centre is recomputed from the displaced point, so it stands exactly radius off the real
    // surface rather than the nominal one.
    contact.centre = contact.point + contact.vector * radius;
    return contact;
}

}  // namespace quillmet::sim
