// The posting link's round trip against the simulated host: InternalSendCommand posts a line, the
// host runs it and completes through the loop, and the agent's wait ends (aim: under 5 µs). The
// loop's own post and wait is measured alongside, as the floor.
#include <benchmark/benchmark.h>

#include "agent/Measure.h"
#include "agent/WizardWindow.h"
#include "bench/AgentBenchEnvironment.h"
#include "platform/loop/MessageLoop.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

// The process's hive, texts and components, and the recording window for every agent.
struct Environment {
    Environment() {
        SetWizardWindowFactory([](bool) { return std::make_shared<testing::RecordingWindow>(); });
    }
    bench::AgentBenchEnvironment shared{"agent"};
};

void RoundTrip(benchmark::State& state, const char* line, sim::SimHost::Completion completion) {
    static Environment environment;
    MessageLoop loop;
    auto host = sim::SimResources::CreateDemoHost();
    host->SetCompletion(completion);
    auto agent = std::make_shared<Measure>();
    host->SetCompletionSink(agent);
    if (!agent->Initialize(host, "CIRCLE")) {
        state.SkipWithError("the agent did not start on the simulated host");
        return;
    }
    for (auto _ : state) agent->InternalSendCommand(line);
    agent->Terminate();
    state.SetItemsProcessed(state.iterations());
}

void SendThroughLoop(benchmark::State& state) { RoundTrip(state, "PR", sim::SimHost::Completion::ThroughLoop); }
void SendCompletingInPost(benchmark::State& state) { RoundTrip(state, "PR", sim::SimHost::Completion::Immediate); }
void SendModeLine(benchmark::State& state) { RoundTrip(state, "CM OFF,LSQ", sim::SimHost::Completion::ThroughLoop); }

void LoopPostAndWait(benchmark::State& state) {
    MessageLoop loop;
    bool done = false;
    for (auto _ : state) {
        done = false;
        loop.Post([&] { done = true; });
        loop.WaitUntil([&] { return done; });
    }
}

BENCHMARK(SendThroughLoop);
BENCHMARK(SendCompletingInPost);
BENCHMARK(SendModeLine);
BENCHMARK(LoopPostAndWait);

}  // namespace
}  // namespace quillmet
