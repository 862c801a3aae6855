// The console's cost per loop turn: the mirror's turn on the measure wizard's window when one
// label changed (what a point taken costs the agent), and the whole tree a page gets on connecting.
#include <benchmark/benchmark.h>

#include "agent/Measure.h"
#include "bench/AgentBenchEnvironment.h"
#include "console/FormMirror.h"
#include "engine/EngineParts.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "sim/SimHost.h"
#include "wizard/modWizardWindows.h"

namespace quillmet {
namespace {

// The wizard of a circle on the demo machine, shown and idle on its first page.
struct Wizard {
    MessageLoop loop;
    std::shared_ptr<sim::SimHost> host;
    std::shared_ptr<Measure> agent;

    Wizard() {
        // A registry hive of the benchmark's own, English texts and the components, once.
        static bench::AgentBenchEnvironment environment{"console"};
        InstallMeasureEngine();
        modWizardWindows::InstallWizardWindows();
        host = sim::SimHost::Create(sim::MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json"),
                                    sim::PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"));
        agent = std::make_shared<Measure>();
        host->SetCompletionSink(agent);
        agent->Initialize(host, "CIRCLE /NOREPORT");
    }
    ~Wizard() {
        agent->Terminate();
        ui::Forms::UnloadAll();
    }
};

// Runs the body inside the engine's wait for the person, once the wizard's window is shown.
void RunInsideTheWizard(const std::function<void(ui::Form&)>& body) {
    Wizard wizard;
    bool done = false;
    const int observer = ui::Forms::AddShownObserver([&](ui::Form& shown) {
        if (shown.Name() != "FormMeasure") return;
        wizard.loop.Post([&, keep = shown.SharedSelf()] {
            body(static_cast<ui::Form&>(*keep));
            done = true;
            // The engine's waits end on the terminated flag.
            wizard.agent->Terminate();
        });
    });
    wizard.loop.WaitUntil([&] { return done; }, std::chrono::milliseconds(10000));
    ui::Forms::RemoveShownObserver(observer);
}

void BM_MirrorTurnAfterOneLabelChanged(benchmark::State& state) {
    RunInsideTheWizard([&](ui::Form& form) {
        console::FormMirror mirror;
        mirror.Full();
        auto* label = dynamic_cast<ui::Label*>(form.Find("lblTaken"));
        int n = 0;
        size_t bytes = 0;
        for (auto _ : state) {
            if (label) label->SetCaption(std::to_string(++n) + " Points");
            // As the console's turn: the flush hands the changed controls to the mirror.
            ui::DirtyTracker::Instance().Flush();
            bytes = mirror.Changes().dump().size();
        }
        state.counters["bytes"] = static_cast<double>(bytes);
    });
}
BENCHMARK(BM_MirrorTurnAfterOneLabelChanged)->Unit(benchmark::kMicrosecond);

void BM_MirrorWholeTree(benchmark::State& state) {
    RunInsideTheWizard([&](ui::Form&) {
        console::FormMirror mirror;
        size_t bytes = 0;
        for (auto _ : state) bytes = mirror.Full().dump().size();
        state.counters["bytes"] = static_cast<double>(bytes);
    });
}
BENCHMARK(BM_MirrorWholeTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet
