// The host's least-squares fits on 1,000 and 100,000 points of a noisy partial feature (aims:
// under 1 ms and under 100 ms), and a minimum-zone circle for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sim/NoiseSource.h"
#include "sim/fit/LeastSquares.h"
#include "sim/fit/MinimumZone.h"

namespace quillmet::sim {
namespace {

// Points spread over 300 degrees of a feature about a tilted axis, 0.002 mm of noise on the radius.
std::vector<Vec3> AroundAxis(size_t count, double radius, double slope, double length) {
    // The seed is fixed, so each call starts the noise from the same seed for both the 1,000- and
    // 100,000-point runs.
    NoiseSource noise(17);
    Frame f = Frame::AroundAxis(Vec3(120, -40, 35), Vec3(0.1, -0.2, 1));
    std::vector<Vec3> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The angle runs in even steps from 0 to just under 300 degrees, in radians: with 1,000
        // points the step is 0.3 degrees and the last point is at 299.7.
        double a = 300.0 * double(i) / double(count) * std::numbers::pi / 180;
        // Uniform is drawn even when the length is 0. Each z is then 0, so the circles' points lie
        // in one plane.
        double z = length * noise.Uniform();
        // With a slope the radius grows with height: tan 30° over 12 mm takes the cone's radius
        // from 10 to about 16.9 mm.
        double r = radius + slope * z + noise.Normal(0.002);
        points.push_back(f.ToWorld(Vec3(r * std::cos(a), r * std::sin(a), z)));
    }
    return points;
}

std::vector<Vec3> OnSphere(size_t count) {
    NoiseSource noise(19);
    std::vector<Vec3> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        double polar = std::acos(1 - 1.6 * double(i) / double(count));  // a cap of about 127 degrees
        // Every point turns the azimuth by the same step, while the polar angle's cosine falls
        // evenly from 1 towards -0.6.
        double azimuth = 2.39996 * double(i);
        Vec3 n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
        points.push_back(Vec3(-300, 200, 700) + n * (12.7 + noise.Normal(0.002)));
    }
    return points;
}

void Circle(benchmark::State& state) {
    auto points = AroundAxis(size_t(state.range(0)), 12.5, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(LeastSquares::FitCircle(points));
    // Items are points, so the reported rate is points fitted per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sphere(benchmark::State& state) {
    auto points = OnSphere(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(LeastSquares::FitSphere(points));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Cylinder(benchmark::State& state) {
    auto points = AroundAxis(size_t(state.range(0)), 8, 0, 30);
    for (auto _ : state) benchmark::DoNotOptimize(LeastSquares::FitCylinder(points));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Cone(benchmark::State& state) {
    auto points = AroundAxis(size_t(state.range(0)), 10, std::tan(30 * std::numbers::pi / 180), 12);
    for (auto _ : state) benchmark::DoNotOptimize(LeastSquares::FitCone(points));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MinimumZoneCircle(benchmark::State& state) {
    auto points = AroundAxis(size_t(state.range(0)), 12.5, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(MinimumZone::FitCircle(points, MinimumZone::Criterion::RadialSeparation));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each fit runs once on 1,000 and once on 100,000 points, reported in microseconds.
BENCHMARK(Circle)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sphere)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cylinder)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cone)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinimumZoneCircle)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet::sim
