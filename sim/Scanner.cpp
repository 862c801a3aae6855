// Scanner: touch-trigger and analog scanning of a path, and the filter on what they measured.
#include "sim/Scanner.h"

#include <algorithm>

#include "sim/ScanFilter.h"

namespace quillmet::sim {
namespace {

// What the probe found at a target: how far the real surface lies along the target's normal.
struct Sample {
    const SurfacePoint* target = nullptr;
    const PartFeature* feature = nullptr;
    double deviation = 0;
};

std::optional<Sample> Touch(HostState& state, const SurfacePoint& target) {
    const double tip = state.TipRadius(), approach = std::min(state.settings.search, 1.0);
    const Vec3 start = target.point + target.normal * (tip + approach);
    const auto contact = state.part.Probe(start, -target.normal, tip, approach + state.settings.search, state.noise,
                                          state.formScale, state.noiseScale);
    if (!contact) return std::nullopt;
    return Sample{&target, contact->feature, (contact->point - target.point).dot(target.normal)};
}

// The analog probe stays on the surface nearest its path, wherever that is within its reach.
std::optional<Sample> Track(HostState& state, const SurfacePoint& target) {
    const PartFeature* nearest = nullptr;
    const double distance = state.part.Distance(target.point, &nearest);
    if (!nearest || distance > state.settings.search) return std::nullopt;
    const Vec3 surface = nearest->Nearest(target.point);
    const double deviation = (surface - target.point).dot(target.normal) +
                             nearest->FormDeviation(surface) * state.formScale +
                             state.noise.Normal(nearest->Noise()) * state.noiseScale;
    return Sample{&target, nearest, deviation};
}

}  // namespace

std::vector<Contact> ScanSurface(HostState& state, const ScanPath& path) {
    std::vector<Sample> samples;
    samples.reserve(path.targets.size());
    for (const SurfacePoint& target : path.targets)
        if (auto sample = path.analog ? Track(state, target) : Touch(state, target)) samples.push_back(*sample);

    std::vector<double> deviations(samples.size());
    std::transform(samples.begin(), samples.end(), deviations.begin(), [](const Sample& s) { return s.deviation; });
    // A path that missed part of the surface is no longer one closed turn.
    const bool closed = path.closed && samples.size() == path.targets.size();
    scanFilter::Apply(path.filter, deviations, closed, path.spacing);

    const double tip = state.TipRadius();
    std::vector<Contact> contacts;
    contacts.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const SurfacePoint& target = *samples[i].target;
        const Vec3 point = target.point + target.normal * deviations[i];
        contacts.push_back({samples[i].feature, point + target.normal * tip, point, target.normal});
    }
    return contacts;
}

}  // namespace quillmet::sim
