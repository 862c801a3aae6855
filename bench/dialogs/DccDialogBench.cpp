// Benchmarks of the DCC command dialog on the simulated host, for an agent measuring a circle whose
// motion list holds two moves: the dialog opened until it shows (its layout, captions and the
// machine's state read when it becomes active), one Drive with Touch built and inserted as a person
// enters it (X, Y and Z typed over, Insert: the line built, the record inserted in the calculation
// object and the list), and the tip selection dialog opened over it until it lists the probe set.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"
#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "agent/Session.h"
#include "bench/AgentBenchEnvironment.h"
#include "dialogs/FormDCC.h"
#include "engine/EngineParts.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/UiDriver.h"
#include "sim/SimHost.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::RecordingWindow;

// The demo machine's name and its probe set of six tips, as the host keeps them.
void PlantProbeSet() {
    Hive& hive = *Hive::Default();
    const auto plant = [&hive](const std::string& key, const std::string& name, const std::string& data) {
        hive.SetValue(hive.CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta\\" + key), name, data);
    };
    plant("Kelvory\\Machines\\Demo", "Name", "Demo CMM");
    for (const char* tip : {"T1A0B0", "T1A90B0", "T1A90B90", "T1A90B180", "T1A90B270", "T2A0B0"}) {
        plant(std::string("Probes\\DemoSet\\") + tip, "Description", std::string("Tip ") + tip);
        plant(std::string("Probes\\DemoSet\\") + tip, "DateTime", "2026-03-01 08:30:00");
    }
}

// An agent started for a circle on the demo machine, with a motion list of two moves; commands go
// before the second.
class DccBench {
public:
    DccBench() {
        static bench::AgentBenchEnvironment environment{"dcc-dialog"};
        PlantProbeSet();
        Session::Current().Reset();
        InstallMeasureEngine();
        SetWizardWindowFactory(
            [this](bool autoFeature) { return m_window = std::make_shared<RecordingWindow>(autoFeature); });
        m_host = sim::SimHost::Create(sim::MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json"),
                                      sim::PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"));
        m_host->SetCompletionSink(agent);
        agent->Initialize(m_host, "CIRCLE");
        FeatureCalculation& fmc = *agent->FMC();
        fmc.AppendRecord(recordFlag::kExecutable | recordFlag::kListed, "AM X100,Y60,Z150");
        insertKey = std::to_string(fmc.AppendRecord(recordFlag::kExecutable | recordFlag::kListed, "AM X40,Y40,Z60"));
        agent->MELoadCommandList();
        m_window->SetMEInsertKey(insertKey);
        m_listed = m_window->items.size();
    }
    ~DccBench() {
        agent->Terminate();
        ui::Forms::UnloadAll();
        Session::Current().Reset();
    }

    // Shows the dialog as the motion list's Insert does and runs the action while it is shown.
    void WithDialog(const std::function<void(FormDCC&)>& action) {
        auto dialog = std::make_shared<FormDCC>();
        dialog->Initialize(*agent, false, false);
        dialog->SetInsertKey(insertKey);
        driver.WhenShown("FormDCC", [&](ui::UiDriver& d, ui::Form&) {
            action(*dialog);
            d.Click("FormDCC.cmdClose");
        });
        dialog->ShowModal();
        dialog->Terminate();
    }

    // The inserted records dropped again, so that the list keeps the length of a real one.
    void DropInserted() {
        FeatureCalculation& fmc = *agent->FMC();
        std::vector<int32_t> inserted;
        fmc.ResetCommandList();
        CommandRecord record;
        while (fmc.GetNextRecord(record))
            if (record.flags & recordFlag::kInserted) inserted.push_back(record.key);
        for (int32_t key : inserted) fmc.DeleteRecordByKey(key);
        fmc.FinishCommandList();
        m_window->items.resize(m_listed);
        m_window->calls.clear();
    }

    int32_t RecordCount() const { return agent->FMC()->RecordCount(); }

    MessageLoop loop;
    ui::UiDriver driver;
    std::shared_ptr<Measure> agent = std::make_shared<Measure>();
    std::string insertKey;

private:
    std::shared_ptr<sim::SimHost> m_host;
    std::shared_ptr<RecordingWindow> m_window;
    size_t m_listed = 0;
};

// From a new dialog to its first showing: layout, captions, the machine's on-line state and the
// Insert check; then Close.
void DccDialogOpen(benchmark::State& state) {
    DccBench bench;
    int64_t shown = 0;
    for (auto _ : state) {
        auto dialog = std::make_shared<FormDCC>();
        dialog->Initialize(*bench.agent, false, false);
        dialog->SetInsertKey(bench.insertKey);
        bench.driver.WhenShown("FormDCC", [&](ui::UiDriver& d, ui::Form&) {
            state.PauseTiming();
            ++shown;
            d.Click("FormDCC.cmdClose");
        });
        dialog->ShowModal();
        dialog->Terminate();
        state.ResumeTiming();
    }
    // 1 when every opening showed the dialog.
    state.counters["shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DccDialogOpen)->Unit(benchmark::kMicrosecond);

// One Drive with Touch entered and inserted: X, Y and Z typed over (each change runs the Insert
// check), the line built and handed to InternalInsertCommand, which inserts the record and its
// list item. Every hundred lines the inserted ones are dropped, untimed.
void DccInsertLine(benchmark::State& state) {
    DccBench bench;
    const int32_t before = bench.RecordCount();
    int64_t inserted = 0;
    bench.WithDialog([&](FormDCC&) {
        ui::UiDriver& d = bench.driver;
        d.Click("FormDCC.optType(2)");
        d.SetText("FormDCC.txtK", "1");
        int64_t count = 0;
        for (auto _ : state) {
            const bool odd = ++count % 2 != 0;
            d.SetText("FormDCC.txtX", odd ? "60" : "61");
            d.SetText("FormDCC.txtY", odd ? "20" : "21");
            d.SetText("FormDCC.txtZ", odd ? "40" : "41");
            d.Click("FormDCC.cmdInsert");
            if (count % 100 == 0) {
                state.PauseTiming();
                inserted += bench.RecordCount() - before;
                bench.DropInserted();
                state.ResumeTiming();
            }
        }
        inserted += bench.RecordCount() - before;
    });
    // 1 when every Insert added its record.
    state.counters["inserted"] = benchmark::Counter(static_cast<double>(inserted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DccInsertLine)->Unit(benchmark::kMicrosecond);

// Select Tip until the tip dialog shows the demo probe set read from the registry; then Cancel.
void SelectTipOpen(benchmark::State& state) {
    DccBench bench;
    int64_t listed = 0;
    bench.WithDialog([&](FormDCC&) {
        ui::UiDriver& d = bench.driver;
        for (auto _ : state) {
            d.WhenShown("FormSelectTip", [&](ui::UiDriver& tips, ui::Form&) {
                state.PauseTiming();
                listed += static_cast<ui::ListView&>(tips.Resolve("FormSelectTip.lvProbes")).ItemCount();
                tips.Click("FormSelectTip.cmdCancel");
            });
            d.Click("FormDCC.cmdSelectTip");
            state.ResumeTiming();
        }
    });
    // The tips listed at each opening: 6.
    state.counters["tips"] = benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SelectTipOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet
