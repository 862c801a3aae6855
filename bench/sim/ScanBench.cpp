// A scanned bore on the simulated host: 5,000 points tracked round the demo part's lobed bore,
// filtered as the line says, and the circle fitted to them, each through the host's own command
// lines on its loop (aim: under 50 ms for the scan and the fit together).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "agent/host/CommandCompletionSink.h"
#include "platform/automation/VariantArray.h"
#include "platform/loop/MessageLoop.h"
#include "platform/resources/ProgramFolder.h"
#include "sim/SimHost.h"

namespace quillmet::sim {
namespace {

class LastCompletion : public CommandCompletionSink {
public:
    void CommandComplete(int32_t id) override { last = id; }
    int32_t last = 0;
};

struct Host {
    Host()
        : host(SimHost::Create(MachineSettings::Load(ProgramFolder() / "machines" / "demo-cmm.json"),
                               PartModel::Load(ProgramFolder() / "parts" / "demo-block.json"))) {
        host->SetCompletionSink(sink);
    }
    // Posts a line or a unit and runs the loop until the host completes it.
    void Run(const std::vector<std::string>& lines) {
        Variant command = lines.size() == 1
                              ? Variant(lines.front())
                              : Variant(VariantArray::FromVector(std::vector<Variant>(lines.begin(), lines.end())));
        const int32_t id = host->CommandPost(command, true, false);
        loop.WaitUntil([&] { return sink->last == id; }, std::chrono::milliseconds(10000));
    }

    MessageLoop loop;
    std::shared_ptr<SimHost> host;
    std::shared_ptr<LastCompletion> sink = std::make_shared<LastCompletion>();
};

// The analog probe's speed that reads a point every 1/5000 of the bore's round at 50 readings a second.
std::string BoreScan(const char* filter) {
    const double speed = 50 * 2 * std::numbers::pi * 10 / 5000;
    return "AG Scan.Scan ARC,ANALOG,40,40,30,0,0,1,1,0,0,10,360,INT,PA,10," + std::to_string(speed) + ",2," + filter;
}

void ScanAndFit(benchmark::State& state, const char* filter) {
    Host h;
    const std::string scan = BoreScan(filter);
    for (auto _ : state) {
        h.Run({"CB INTERNAL"});
        h.Run({scan});
        h.Run({"XY", "CM INT", "BC INTERNAL"});
        h.Run({"PO D"});
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(h.host->State().buffer.size()));
    state.counters["points"] = static_cast<double>(h.host->State().buffer.size());
}

void ScanOnly(benchmark::State& state) {
    Host h;
    const std::string scan = BoreScan("NONE");
    for (auto _ : state) {
        h.Run({"CB INTERNAL"});
        h.Run({scan});
    }
    state.counters["points"] = static_cast<double>(h.host->State().buffer.size());
}

BENCHMARK_CAPTURE(ScanAndFit, unfiltered, "NONE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanAndFit, averaged, "AVG3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanAndFit, undulations, "UND15")->Unit(benchmark::kMillisecond);
BENCHMARK(ScanOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmet::sim
