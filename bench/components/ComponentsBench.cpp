// Benchmarks of the components: generating the motion program of a measured feature.
#include <benchmark/benchmark.h>

#include "components/calc/Calvex.h"

namespace quillmet {
namespace {

// A bore of 30 mm between two heights, as the cylinder program leaves it, 25 points.
void MakeCommandListCylinder(benchmark::State& state) {
    Calvex calc;
    calc.NewFeature(featureType::kCylinder);
    calc.SetActivePlane("XY");
    calc.SetAutoMode(true);
    calc.SetProbeCompState(true);
    calc.SetProbeCompType("INT");
    calc.SetClearance(3);
    calc.SetAltitude(20);
    calc.SetLinearResolution(4);
    calc.SetFirstPosition(50, 40, -25);
    calc.SetThirdPosition(50, 40, -5);
    calc.SetDiameter(30);
    calc.SetDirectionVector(0, 0, 1);
    calc.SetArcLength(360);
    for (auto _ : state) {
        int16_t result = calc.MakeCommandList(static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(result);
    }
    state.counters["records"] = calc.RecordCount();
}
BENCHMARK(MakeCommandListCylinder)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet
