// Benchmarks of the engine: a whole manual circle run and the probing loop, against the scripted
// host of the engine tests (which answers at once), so that the figures are the agent's own cost.
#include <benchmark/benchmark.h>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "bench/AgentBenchEnvironment.h"
#include "engine/EngineParts.h"
#include "engine/WizardEngine.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/loop/MessageLoop.h"
#include "tests/testing/FakeHost.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::FakeCoreData;
using testing::FakeHost;
using testing::RecordingWindow;
using testing::Registers;

class FinishAtOnce : public CompletionSteps {
public:
    CompletionOutcome Complete() override { return CompletionOutcome::kDone; }
    void RecogniseFeature() override {}
    void SaveSettings() override {}
};

// The process-wide set-up every run shares: a registry hive of its own, English texts, the
// components, and the engine with a message box that answers OK.
struct Environment {
    Environment() {
        EngineParts parts;
        parts.messageBox = [](const std::string&, int16_t, const std::string&) -> int16_t { return 1; };
        parts.completion = [](WizardEngine&) { return std::make_unique<FinishAtOnce>(); };
        InstallMeasureEngine(parts);
    }
    bench::AgentBenchEnvironment shared{"engine"};
};

Environment& Shared() {
    static Environment environment;
    return environment;
}

// One agent with its host and window, started on the command string.
struct Run {
    explicit Run(const char* command) {
        Program() = ProgramState{};
        SetWizardWindowFactory([this](bool autoFeature) {
            window = std::make_shared<RecordingWindow>(autoFeature);
            return window;
        });
        registration = std::make_unique<ScopedClassRegistration>("Dorrant.Dorrant", [data = mlb] { return data; });
        host->Attach(agent);
        host->Answer("B", Registers().Triple(2, 10, 20, 0).Cell(5, 0, 25).Triple(14, 0, 0, 1));
        host->Answer("CP", Registers().Answer("INT"));
        agent->Initialize(host, command);
    }
    ~Run() {
        agent->Terminate();
        SetWizardWindowFactory(nullptr);
        Program() = ProgramState{};
    }
    std::shared_ptr<FakeCoreData> mlb = std::make_shared<FakeCoreData>();
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>(mlb);
    std::shared_ptr<Measure> agent = std::make_shared<Measure>();
    std::shared_ptr<RecordingWindow> window;
    std::unique_ptr<ScopedClassRegistration> registration;
};

// A manual circle from the mode page to completion: three pages, three points, the program.
void ManualCircleRun(benchmark::State& state) {
    Shared();
    MessageLoop loop;
    for (auto _ : state) {
        state.PauseTiming();
        Run run("CIRCLE");
        for (int16_t page : {1, 2, 3}) run.window->OnPage(page, [agent = run.agent] { agent->SetAdvance(true); });
        for (int i = 0; i < 3; ++i) run.host->Touch(10 + i, 20, 0);
        state.ResumeTiming();
        run.agent->MainThread();
        benchmark::DoNotOptimize(run.host->completions.size());
    }
}
BENCHMARK(ManualCircleRun)->Unit(benchmark::kMicrosecond);

// The probing loop alone: points per second through AcquirePoints, without qualifying.
void AcquirePoints(benchmark::State& state) {
    Shared();
    MessageLoop loop;
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Run run("CIRCLE");
        run.agent->SetPointsNeeded(points);
        for (int i = 0; i < points; ++i) run.host->Touch(i, 0, 0);
        WizardEngine engine(*run.agent, EngineParts{});
        state.ResumeTiming();
        engine.Acquisition().AcquirePoints();
        benchmark::DoNotOptimize(run.agent->PointsTaken());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(AcquirePoints)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet
