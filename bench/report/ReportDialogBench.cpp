// Benchmarks of the inspection report dialog on the simulated host, on a manual circle measured in
// the bore BORE1 with the operator's report defaults: the dialog opened until it shows (its layout,
// the host's values and deviations, the host's formatted report and the preview drawn), and one
// cell edited as a person does: a nominal typed and left, the host's deviation ("DT") and the
// position's, the grid and the preview refreshed.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agent/AgentDialog.h"
#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "agent/Session.h"
#include "bench/AgentBenchEnvironment.h"
#include "engine/EngineParts.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiDriver.h"
#include "report/FormInspectionRpt.h"
#include "report/ReportCompletion.h"
#include "sim/SimHost.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::RecordingWindow;

// The report defaults of a new installation for a circle.
void PlantReportDefaults() {
    Hive& hive = *Hive::Default();
    const auto plant = [&hive](const std::string& key, const std::string& name, const std::string& data) {
        hive.SetValue(hive.CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Kelvory\\Users\\Demo\\InspectionDefaults" + key),
                      name, data);
    };
    for (const char* name : {"FeatureName", "FeatureType", "DisplayValues", "ColumnTitles"})
        plant("\\Headings", name, "true");
    for (const char* name : {"SeqNum", "IDData", "FeatureGraph"}) plant("\\Headings", name, "false");
    plant("\\Columns", "Bilateral", "A,N,P,M,D,O");
    plant("\\Columns", "Limit", "A,P,M,D,O,B");
    plant("\\Circle", "Rows", "1,2,DI,PS,FM");
}

// What the benchmark does once the circle is measured and the completion step asks for its report.
using ReportBody = std::function<void(Measure&, std::vector<std::string>&, std::vector<std::string>&)>;

class BenchReportDialog : public ReportDialog {
public:
    explicit BenchReportDialog(ReportBody body) : m_body(std::move(body)) {}
    int16_t Invoke(int16_t, Measure& agent, std::string&, bool, bool, std::vector<std::string>& keptRows,
                   std::vector<std::string>& keptColumns) override {
        m_body(agent, keptRows, keptColumns);
        return reportAnswer::kCancel;
    }
    void ShowSelf() override {}
    void Terminate() override {}

private:
    ReportBody m_body;
};

// Measures the circle by hand on a host of its own and runs the body where the report would be.
void WithMeasuredCircle(const ReportBody& body) {
    static bench::AgentBenchEnvironment environment{"report-dialog"};
    PlantReportDefaults();
    Session::Current().Reset();
    MessageLoop loop;
    EngineParts parts;
    parts.messageBox = [](const std::string&, int16_t, const std::string&) -> int16_t { return 1; };
    InstallMeasureEngine(WithReportCompletion(parts));
    std::shared_ptr<RecordingWindow> window;
    SetWizardWindowFactory(
        [&window](bool autoFeature) { return window = std::make_shared<RecordingWindow>(autoFeature); });
    SetReportDialogFactory([&body] { return std::make_shared<BenchReportDialog>(body); });
    sim::MachineSettings machine = sim::MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json");
    machine.dcc = false;
    auto host =
        sim::SimHost::Create(std::move(machine), sim::PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"));
    // An information file, so that no message waits for the operator before the dialog shows.
    host->SetProgramInformationFile((std::filesystem::temp_directory_path() / "quillmet-report-bench.ini").string());
    auto agent = std::make_shared<Measure>();
    host->SetCompletionSink(agent);
    for (double angle : {0.0, 120.0, 240.0}) {
        sim::TouchParameters at;
        at.u = angle;
        host->Operate(sim::operatorAction::TouchFeature{"BORE1", at});
    }
    agent->Initialize(host, "CIRCLE");
    for (int16_t page : {1, 2, 3}) window->OnPage(page, [agent] { agent->SetAdvance(true); });
    agent->MainThread();
    agent->Terminate();
    ui::Forms::UnloadAll();
    Session::Current().Reset();
}

// From Invoke to the dialog shown: its layout from the registry, the host's values, eighteen
// deviations asked of the host, the host's formatted report and the preview drawn.
void ReportDialogOpen(benchmark::State& state) {
    int64_t shown = 0;
    WithMeasuredCircle([&](Measure& agent, std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) {
        ui::UiDriver driver;
        std::string label;
        for (auto _ : state) {
            auto dialog = std::make_shared<FormInspectionRpt>();
            driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& d, ui::Form&) {
                state.PauseTiming();
                ++shown;
                d.Click("FormInspectionRpt.cmdCancel");
            });
            dialog->Invoke(0, agent, label, false, false, keptRows, keptColumns);
            state.ResumeTiming();
        }
    });
    // 1 when every opening showed the dialog.
    state.counters["shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReportDialogOpen)->Unit(benchmark::kMicrosecond);

// One nominal entered in a cell and left: "DT 5" and "DT 9" through the host's loop, "FM 0,…", the
// grid and the preview; the value alternates so that every edit changes it.
void ReportCellEdit(benchmark::State& state) {
    int64_t stored = 0;
    WithMeasuredCircle([&](Measure& agent, std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) {
        ui::UiDriver driver;
        std::string label;
        auto dialog = std::make_shared<FormInspectionRpt>();
        driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& d, ui::Form&) {
            const std::string cell = "FormInspectionRpt.txtData(13)";  // the diameter's nominal
            bool odd = false;
            for (auto _ : state) {
                odd = !odd;
                d.Focus(cell);
                d.SetText(cell, odd ? "16.01" : "16.02");
                d.Focus("FormInspectionRpt.txtFeatureName");
                if (dialog->Grid().Value(1, 5) == (odd ? 16.01 : 16.02)) ++stored;
            }
            d.Click("FormInspectionRpt.cmdCancel");
        });
        dialog->Invoke(0, agent, label, false, false, keptRows, keptColumns);
    });
    // 1 when every edit reached the grid's values.
    state.counters["stored"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReportCellEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet
