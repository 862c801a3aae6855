// Play of an automatic cylinder's motion list on the simulated host, through the real wizard window:
// the bore CYLBORE of the demo part touched at 25 points. The machine is set to arrive at once, so
// that the figures are computing, not travel. The same lines posted to the simulator alone give the
// host's own share: the agent's CPU per posted line is the difference of the two "cpu_per_line"s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"
#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "agent/host/CommandCompletionSink.h"
#include "bench/AgentBenchEnvironment.h"
#include "engine/EngineParts.h"
#include "engine/MotionList.h"
#include "engine/MotionListEditor.h"
#include "engine/WizardEngine.h"
#include "platform/automation/VariantArray.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "sim/SimHost.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardWindows.h"

namespace quillmet {
namespace {

constexpr int32_t kPoints = 25;

// The hive, texts and components, once for the process.
bench::AgentBenchEnvironment& Shared() {
    static bench::AgentBenchEnvironment environment{"motion-list"};
    return environment;
}

// An agent on the demo machine standing at its motion list: the cylinder's program generated,
// listed on page 6 and started, as step 7 leaves it before the operator's first press.
struct CylinderList {
    CylinderList() {
        Shared();
        // The real wizard windows, and the engine with the motion list's actions, whose instance
        // the benchmark keeps to run them (other benchmarks of this program install their own).
        modWizardWindows::InstallWizardWindows();
        EngineParts parts = WithMotionListActions(EngineParts{});
        parts.messageBox = [](const std::string&, int16_t, const std::string&) -> int16_t { return 1; };
        SetMeasureEngineFactory([this, parts](Measure& measure) -> std::unique_ptr<MeasureEngine> {
            auto made = std::make_unique<WizardEngine>(measure, parts);
            engine = made.get();
            return made;
        });
        sim::MachineSettings machine = sim::MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json");
        machine.speed = 0;
        host = sim::SimHost::Create(std::move(machine),
                                    sim::PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"));
        host->SetNoiseScale(0);
        host->SetFormScale(0);
        host->SetCompletionSink(agent);
        agent->Initialize(host, "CYLINDER /NOREPORT");
        Wizard().Timer1.SetEnabled(false);  // the benchmark runs the steps, not the engine's loop

        // The nominal as the measuring and data pages leave it.
        FeatureCalculation& fmc = *Program().fmc;
        fmc.NewFeature(agent->ChosenFeatureType());
        fmc.SetActivePlane("XY");
        fmc.SetAutoMode(true);
        fmc.SetProbeCompState(true);
        fmc.SetProbeCompType("INT");
        fmc.SetLinearResolution(4);
        fmc.SetClearance(3);
        fmc.SetAltitude(90);
        fmc.SetFirstPosition(30, 95, 10);
        fmc.SetThirdPosition(30, 95, 35);
        fmc.SetDirectionVector(0, 0, 1);
        fmc.SetDiameter(18);
        fmc.SetArcLength(360);
        agent->SetPointsNeeded(kPoints);

        agent->MELoadCommandList();  // the agent makes its engine when it first needs one
        engine->List().BuildCommandList();
        engine->Core().ShowPage(wizardStep::kMotionList);
        engine->List().StartList();
        editor = std::make_unique<MotionListEditor>(*engine);
    }
    ~CylinderList() {
        editor.reset();
        agent->Terminate();
        ui::Forms::UnloadAll();
        Program() = ProgramState{};
    }
    static FormMeasure& Wizard() { return dynamic_cast<FormMeasure&>(*Program().wizardWindow); }

    // Start pressed on the toolbar, and the action run as the step's wait runs it.
    void Play() {
        Wizard().MEButtonClick("Start");
        editor->HandleEdit(agent->PendingEdit());
    }
    size_t Completed() const {
        return static_cast<size_t>(
            std::count_if(host->Trace().begin(), host->Trace().end(),
                          [](const sim::TraceEntry& entry) { return entry.kind == sim::TraceEntry::Kind::Completed; }));
    }
    bool PlayedToTheEnd() const { return Wizard().MEEnd() && agent->PointsTaken() == kPoints; }
    std::string Why() const {
        std::string why =
            "current " + Wizard().MECurrentKey() + ", " + std::to_string(agent->PointsTaken()) + " points";
        if (!host->Trace().empty()) why += ", last " + host->Trace().back().text + ": " + host->Trace().back().message;
        return why;
    }

    MessageLoop loop;
    ui::ScopedScreen screen{1280, 1024};
    std::shared_ptr<sim::SimHost> host;
    std::shared_ptr<Measure> agent = std::make_shared<Measure>();
    WizardEngine* engine = nullptr;
    std::unique_ptr<MotionListEditor> editor;
};

// Restart (not timed), then Play to END: every line the list posts, its touches and the build.
void BM_PlayCylinderList(benchmark::State& state) {
    CylinderList list;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.engine->List().RestartList();
        const size_t before = list.Completed();
        state.ResumeTiming();
        list.Play();
        state.PauseTiming();
        lines += list.Completed() - before;
        if (!list.PlayedToTheEnd()) {
            state.SkipWithError(("the list did not play to its end with every point taken: " + list.Why()).c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.counters["cpu_per_line"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayCylinderList)->Unit(benchmark::kMillisecond);

class CountingSink : public CommandCompletionSink {
public:
    void CommandComplete(int32_t id) override { last = id; }
    int32_t last = 0;
};

// The commands of a stretch of the host's trace, as they were posted (a unit's lines joined by " | ").
std::vector<Variant> PostedUnits(const sim::SimHost& host, size_t from, size_t to) {
    std::vector<Variant> units;
    for (size_t i = from; i < to; ++i) {
        const sim::TraceEntry& entry = host.Trace()[i];
        if (entry.kind != sim::TraceEntry::Kind::Completed) continue;
        std::vector<Variant> lines;
        for (size_t start = 0;;) {
            const size_t bar = entry.text.find(" | ", start);
            lines.emplace_back(entry.text.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
        units.push_back(lines.size() == 1 ? lines.front() : Variant(VariantArray::FromVector(std::move(lines))));
    }
    return units;
}

// The lines one Play posted, posted again straight to the simulator: the host's share. The
// restart's lines go first, not timed, so that every pass starts from an empty point buffer as
// Play does.
void BM_CylinderLinesOnTheSimulatorAlone(benchmark::State& state) {
    CylinderList list;
    const size_t first = list.host->Trace().size();
    list.engine->List().RestartList();
    const size_t played = list.host->Trace().size();
    list.Play();
    const std::vector<Variant> restart = PostedUnits(*list.host, first, played);
    const std::vector<Variant> units = PostedUnits(*list.host, played, list.host->Trace().size());
    auto sink = std::make_shared<CountingSink>();
    list.host->SetCompletionSink(sink);
    const auto post = [&](const Variant& unit) {
        const int32_t id = list.host->CommandPost(unit, true, false);
        list.loop.WaitUntil([&] { return sink->last == id; });
    };
    for (auto _ : state) {
        state.PauseTiming();
        for (const Variant& unit : restart) post(unit);
        state.ResumeTiming();
        for (const Variant& unit : units) post(unit);
    }
    list.host->SetCompletionSink(list.agent);
    state.counters["lines"] = static_cast<double>(units.size());
    state.counters["cpu_per_line"] = benchmark::Counter(static_cast<double>(units.size() * state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CylinderLinesOnTheSimulatorAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmet
