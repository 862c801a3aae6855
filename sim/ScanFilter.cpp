// ScanFilter: moving average, undulations per revolution and the Gaussian cutoff filter.
#include "sim/ScanFilter.h"

#include <cmath>
#include <numbers>

namespace quillmet::sim::scanFilter {
namespace {

// The deviation at index i, running on round a closed path and held at the ends of an open one.
double At(const std::vector<double>& d, std::ptrdiff_t i, bool closed) {
    const auto n = static_cast<std::ptrdiff_t>(d.size());
    if (closed) return d[static_cast<size_t>(((i % n) + n) % n)];
    return d[static_cast<size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
}

// Each point the mean of itself and `each` neighbours on either side; an open path's ends average
// over the neighbours they have.
void Average(std::vector<double>& d, std::ptrdiff_t each, bool closed) {
    const std::vector<double> raw = d;
    const auto n = static_cast<std::ptrdiff_t>(raw.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double sum = 0;
        int count = 0;
        for (std::ptrdiff_t k = i - each; k <= i + each; ++k) {
            if (!closed && (k < 0 || k >= n)) continue;
            sum += At(raw, k, closed);
            ++count;
        }
        d[static_cast<size_t>(i)] = sum / count;
    }
}

// Keeps the harmonics up to `kept` undulations per revolution of a full turn sampled evenly.
void LowPass(std::vector<double>& d, int kept) {
    const std::vector<double> raw = d;
    const size_t n = raw.size();
    const int highest = std::min<int>(kept, static_cast<int>(n / 2));
    std::vector<double> re(static_cast<size_t>(highest) + 1, 0), im(static_cast<size_t>(highest) + 1, 0);
    for (int k = 0; k <= highest; ++k)
        for (size_t i = 0; i < n; ++i) {
            const double angle = 2 * std::numbers::pi * k * static_cast<double>(i) / static_cast<double>(n);
            re[static_cast<size_t>(k)] += raw[i] * std::cos(angle);
            im[static_cast<size_t>(k)] += raw[i] * std::sin(angle);
        }
    for (size_t i = 0; i < n; ++i) {
        double value = re[0] / static_cast<double>(n);
        for (int k = 1; k <= highest; ++k) {
            const double angle = 2 * std::numbers::pi * k * static_cast<double>(i) / static_cast<double>(n);
            value += 2 * (re[static_cast<size_t>(k)] * std::cos(angle) + im[static_cast<size_t>(k)] * std::sin(angle)) /
                     static_cast<double>(n);
        }
        d[i] = value;
    }
}

// The Gaussian profile filter: weights exp(-pi (x / (alpha cutoff))^2), which pass half the
// amplitude of an undulation as long as the cutoff; normalised where an open path's ends cut it.
void Gaussian(std::vector<double>& d, double cutoff, double spacing, bool closed) {
    const std::vector<double> raw = d;
    const auto n = static_cast<std::ptrdiff_t>(raw.size());
    const double alpha = std::sqrt(std::log(2.0) / std::numbers::pi);
    const auto reach = static_cast<std::ptrdiff_t>(std::ceil(cutoff / spacing));
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double sum = 0, weights = 0;
        for (std::ptrdiff_t k = -reach; k <= reach; ++k) {
            if (!closed && (i + k < 0 || i + k >= n)) continue;
            const double x = static_cast<double>(k) * spacing / (alpha * cutoff);
            const double w = std::exp(-std::numbers::pi * x * x);
            sum += w * At(raw, i + k, closed);
            weights += w;
        }
        d[static_cast<size_t>(i)] = sum / weights;
    }
}

}  // namespace

void Apply(const ScanFilter& filter, std::vector<double>& deviations, bool closed, double spacing) {
    if (deviations.size() < 2) return;
    switch (filter.kind) {
        case ScanFilter::Kind::kNone: return;
        case ScanFilter::Kind::kAveraging: Average(deviations, std::lround(filter.value), closed); return;
        // Undulations are counted round a full turn; an open arc is left as it was measured.
        case ScanFilter::Kind::kUndulations:
            if (closed) LowPass(deviations, static_cast<int>(std::lround(filter.value)));
            return;
        case ScanFilter::Kind::kCutoff: Gaussian(deviations, filter.value, spacing, closed); return;
    }
}

}  // namespace quillmet::sim::scanFilter
