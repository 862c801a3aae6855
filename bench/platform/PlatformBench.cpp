// Benchmarks of the foundation: a loop round trip and number formatting.
#include <benchmark/benchmark.h>

#include "platform/locale/NumberFormat.h"
#include "platform/loop/MessageLoop.h"

namespace quillmet {
namespace {

// Times one trip through the loop: a task is posted, then WaitUntil runs the loop until that task
// has set the flag.
void BM_PostAndWaitRoundTrip(benchmark::State& state) {
    MessageLoop loop;
    bool done = false;
    for (auto _ : state) {
        // Cleared on each pass; otherwise WaitUntil would find the flag already set and return
        // before the posted task runs.
        done = false;
        loop.Post([&] { done = true; });
        loop.WaitUntil([&] { return done; });
    }
}
BENCHMARK(BM_PostAndWaitRoundTrip);

void BM_FormatNumberFourDecimals(benchmark::State& state) {
    Locale locale = *Locale::FromName("en-US");
    double value = 123.456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(value, "0.0000", locale));
        // Each pass formats a different number: 123.456789 gives "123.4568", the next 123.457789
        // gives "123.4578".
        value += 0.001;
    }
}
BENCHMARK(BM_FormatNumberFourDecimals);

}  // namespace
}  // namespace quillmet
