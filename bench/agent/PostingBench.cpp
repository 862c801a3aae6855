// The posting link's round trip against the simulated host: InternalSendCommand posts a line, the
// host runs it and completes through the loop, and the agent's wait ends (aim: under 5 µs). The
// loop's own post and wait is measured alongside, as the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "agent/Measure.h"
#include "agent/WizardWindow.h"
#include "components/ComponentRegistration.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"
#include "support/modStringRes.h"
#include "tests/agent/RecordingWindow.h"

namespace quillmet {
namespace {

// A registry hive of the process's own, English texts and the components the agent creates.
struct Environment {
    Environment()
        : folder(std::filesystem::temp_directory_path() / ("quillmet-agent-bench-" + std::to_string(::getpid()))),
          hive((std::filesystem::create_directories(folder), Hive::Open(folder / "hive.db"))),
          scoped(hive) {
        modStringRes::InitTexts();
        int32_t english = 1033;
        modStringRes::SelectLanguage(english);
        RegisterComponents();
        SetWizardWindowFactory([](bool) { return std::make_shared<testing::RecordingWindow>(); });
    }
    ~Environment() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::shared_ptr<Hive> hive;
    Hive::ScopedDefault scoped;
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
