// The measure wizard's costs on the simulated host: building and loading the window with the agent's
// start, a page load as the engine asks for it, one point reported on the measuring page (labels,
// marks and the part graphic redrawn), the data-entry page of each kind, and the whole window as
// SVG.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "components/ComponentRegistration.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "sim/SimHost.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardWindows.h"

namespace quillmet {
namespace {

// The demo machine and part, a hive of the benchmark's own and the real windows.
struct Setup {
    Setup() : hive(Hive::Open(std::filesystem::temp_directory_path() / "quillmet-wizard-bench.db")), defaultHive(hive) {
        RegisterComponents();
        modWizardWindows::InstallWizardWindows();
    }
    ~Setup() {
        ui::Forms::UnloadAll();
        std::filesystem::remove(std::filesystem::temp_directory_path() / "quillmet-wizard-bench.db");
    }
    std::shared_ptr<sim::SimHost> Host() {
        auto host = sim::SimHost::Create(sim::MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json"),
                                         sim::PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"));
        return host;
    }
    // An agent started on the host, its wizard not running the engine.
    std::shared_ptr<Measure> Start(sim::SimHost& host, const std::shared_ptr<sim::SimHost>& shared,
                                   const char* command) {
        auto agent = std::make_shared<Measure>();
        host.SetCompletionSink(agent);
        agent->Initialize(shared, command);
        Wizard().Timer1.SetEnabled(false);
        return agent;
    }
    static FormMeasure& Wizard() { return dynamic_cast<FormMeasure&>(*Program().wizardWindow); }

    MessageLoop loop;
    ui::ScopedScreen screen{1280, 1024};
    std::shared_ptr<Hive> hive;
    Hive::ScopedDefault defaultHive;
};

void BM_WizardStart(benchmark::State& state) {
    Setup setup;
    auto host = setup.Host();
    for (auto _ : state) {
        auto agent = setup.Start(*host, host, "CIRCLE /NOREPORT");
        agent->Terminate();
    }
}

void BM_PageLoad(benchmark::State& state) {
    Setup setup;
    auto host = setup.Host();
    auto agent = setup.Start(*host, host, "CIRCLE /NOREPORT");
    FormMeasure& wizard = Setup::Wizard();
    int16_t steps[] = {wizardStep::kMode, wizardStep::kPlane};
    size_t i = 0;
    for (auto _ : state) {
        int16_t step = steps[i++ % 2];
        wizard.PageLoad(step);
        ui::DirtyTracker::Instance().Flush();
    }
    agent->Terminate();
}

void BM_PointOnTheMeasuringPage(benchmark::State& state) {
    Setup setup;
    auto host = setup.Host();
    auto agent = setup.Start(*host, host, "CYLINDER /NOREPORT");
    FormMeasure& wizard = Setup::Wizard();
    agent->SetPointsNeeded(25);
    for (auto _ : state) {
        state.PauseTiming();
        agent->SetPointsTaken(0);
        int16_t step = wizardStep::kMeasure;
        wizard.PageLoad(step);
        wizard.InitComplete();
        ui::DirtyTracker::Instance().Flush();
        state.ResumeTiming();
        for (int point = 1; point <= 10; ++point) {
            agent->SetPointsTaken(point);
            wizard.MeasureComplete(true);
            ui::DirtyTracker::Instance().Flush();
        }
    }
    state.counters["points"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    agent->Terminate();
}

void BM_MeasuringPageSvg(benchmark::State& state) {
    Setup setup;
    auto host = setup.Host();
    auto agent = setup.Start(*host, host, "CONE /NOREPORT");
    FormMeasure& wizard = Setup::Wizard();
    agent->SetPointsTaken(0);
    int16_t step = wizardStep::kMeasure;
    wizard.PageLoad(step);
    ui::DirtyTracker::Instance().Flush();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = ui::RenderFormSvg(wizard);
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    agent->Terminate();
}

// Page 4 shown again for a feature kind, as the engine's step 6 shows it: the page left, its fields
// laid out for the kind and filled from the calculation object, the diagram painted.
void BM_DataEntryPageLoad(benchmark::State& state) {
    static const char* const kCommands[] = {"POINT",        "LINE",          "PLANE",      "CIRCLE", "ELLIPSE",
                                            "CYLINDER",     "SPHERE",        "CONE",       "WIDTH",  "OFFSETPLANE",
                                            "STEPCYLINDER", "CIRCULARPLANE", "RADIALPOINT"};
    const char* command = kCommands[state.range(0)];
    state.SetLabel(command);
    Setup setup;
    auto host = setup.Host();
    auto agent = setup.Start(*host, host, command);
    FormMeasure& wizard = Setup::Wizard();
    wizard.SetFeatureData();
    for (auto _ : state) {
        int16_t step = wizardStep::kData;
        wizard.PageLoad(step);
        ui::DirtyTracker::Instance().Flush();
    }
    agent->Terminate();
}

BENCHMARK(BM_WizardStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataEntryPageLoad)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointOnTheMeasuringPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasuringPageSvg)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmet
