// Benchmarks of the report and completion: the report model's row moves, and whole features on the
// simulated host from the last point to the recorded block: a manual circle without report and
// auto-feature recognition, whose host fits dominate.
#include <benchmark/benchmark.h>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "bench/AgentBenchEnvironment.h"
#include "engine/EngineParts.h"
#include "engine/WizardEngine.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "report/ReportCompletion.h"
#include "report/RptResults.h"
#include "sim/SimHost.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::RecordingWindow;

struct Environment {
    Environment() {
        EngineParts parts;
        parts.messageBox = [](const std::string&, int16_t, const std::string&) -> int16_t { return 1; };
        InstallMeasureEngine(WithReportCompletion(parts));
    }
    bench::AgentBenchEnvironment shared{"report"};
};

Environment& Shared() {
    static Environment environment;
    return environment;
}

// One agent on a simulated host of its own with the demo part, its touches queued.
struct Run {
    Run(bool dcc, const std::vector<std::pair<double, double>>& touches, const char* feature) {
        Program() = ProgramState{};
        SetWizardWindowFactory([this](bool autoFeature) {
            window = std::make_shared<RecordingWindow>(autoFeature);
            return window;
        });
        sim::MachineSettings machine = sim::MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json");
        machine.dcc = dcc;
        host = sim::SimHost::Create(std::move(machine),
                                    sim::PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"));
        host->SetCompletionSink(agent);
        for (const auto& [u, v] : touches) {
            sim::TouchParameters at;
            at.u = u;
            at.v = v;
            host->Operate(sim::operatorAction::TouchFeature{feature, at});
        }
    }
    ~Run() {
        agent->Terminate();
        SetWizardWindowFactory(nullptr);
        Program() = ProgramState{};
    }
    std::shared_ptr<sim::SimHost> host;
    std::shared_ptr<Measure> agent = std::make_shared<Measure>();
    std::shared_ptr<RecordingWindow> window;
};

// A manual circle without report on the simulated host, from the mode page to the recorded block.
void ManualCircleWithoutReport(benchmark::State& state) {
    Shared();
    MessageLoop loop;
    int64_t recorded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(false, {{0, 10}, {120, 10}, {240, 10}}, "BORE1");
        run.agent->Initialize(run.host, "CIRCLE /NOREPORT");
        for (int16_t page : {1, 2, 3}) run.window->OnPage(page, [agent = run.agent] { agent->SetAdvance(true); });
        state.ResumeTiming();
        run.agent->MainThread();
        state.PauseTiming();
        recorded += static_cast<int64_t>(run.host->Program().Blocks().size());
        state.ResumeTiming();
    }
    // 1 when every run recorded its block.
    state.counters["blocks"] = benchmark::Counter(static_cast<double>(recorded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ManualCircleWithoutReport)->Unit(benchmark::kMicrosecond);

// Auto-feature recognition of points on the countersink: the points to the host, the fits of every
// type that can fit, the candidates, and the rebuild of the cone. The argument is the number of
// points, taken as the machine would (probe centres with their vectors).
void RecogniseCone(benchmark::State& state) {
    Shared();
    MessageLoop loop;
    const int points = static_cast<int>(state.range(0));
    int64_t cones = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(true, {}, "CSINK");
        run.agent->Initialize(run.host, "AUTOFEATURE /NOREPORT");
        const sim::PartFeature* cone = run.host->State().part.Find("CSINK");
        const double tip = run.host->State().TipRadius();
        for (int i = 0; i < points; ++i) {
            sim::TouchParameters at;
            at.u = 360.0 * (i % 3) / 3 + 47.0 * (i / 3);
            at.v = 2.0 + 4.0 * (i / 3 % 3);
            const sim::SurfacePoint surface = cone->At(at);
            const sim::Vec3 centre = surface.point + surface.normal * tip;
            run.agent->FmcOrRaise().AddPoint(centre.x(), centre.y(), centre.z());
            run.agent->PointVectors()[static_cast<size_t>(i)] = {surface.normal.x(), surface.normal.y(),
                                                                 surface.normal.z()};
        }
        run.agent->FirstPointVector() = run.agent->PointVectors()[0];
        run.agent->SetPointsTaken(points);
        WizardEngine engine(*run.agent, EngineParts{});
        ReportCompletion completion(engine);
        state.ResumeTiming();
        completion.RecogniseFeature();
        state.PauseTiming();
        if (run.agent->ChosenFeatureType() == featureType::kCone) ++cones;
        state.ResumeTiming();
    }
    // 1 when every run recognised the cone.
    state.counters["cones"] = benchmark::Counter(static_cast<double>(cones), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RecogniseCone)->Arg(6)->Arg(9)->Arg(25)->Unit(benchmark::kMillisecond);

// The report grid's row moves: every row to every place, the permutation kept.
void RowOrderMoves(benchmark::State& state) {
    Shared();
    RptResults model;
    for (auto _ : state) {
        for (int16_t index = 0; index < RptResults::kRowCount; ++index)
            for (int16_t order = 0; order < RptResults::kRowCount; ++order) model.SetRowOrder(index, order);
        benchmark::DoNotOptimize(model.RowOrderToIndex(0));
    }
    state.SetItemsProcessed(state.iterations() * RptResults::kRowCount * RptResults::kRowCount);
}
BENCHMARK(RowOrderMoves);

}  // namespace
}  // namespace quillmet
