// The support windows' pictures and snapshots: a whole window to SVG (aim: under 5 ms) and the
// snapshot of the tree as the console takes it after every change.
#include <benchmark/benchmark.h>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSnapshot.h"
#include "support/FormKeyboard.h"
#include "support/FormKeypad.h"
#include "support/modStringRes.h"

namespace quillmet {
namespace {

// An 800-pixel screen needs no measuring-context server; the texts are the English ones.
struct Setup {
    Setup() {
        modStringRes::InitTexts();
        int32_t english = 1033;
        modStringRes::SelectLanguage(english);
    }
    MessageLoop loop;
    ui::ScopedScreen screen{800, 600};
};

template <typename Window>
void WindowSvg(benchmark::State& state) {
    Setup setup;
    auto window = std::make_shared<Window>();
    window->Load();
    window->Show();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = ui::RenderFormSvg(*window);
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["controls"] = static_cast<double>(window->Controls().size());
    window->Unload();
}

void BM_KeyboardSvg(benchmark::State& state) { WindowSvg<FormKeyboard>(state); }
void BM_KeypadSvg(benchmark::State& state) { WindowSvg<FormKeypad>(state); }

void BM_KeyboardSnapshotJson(benchmark::State& state) {
    Setup setup;
    auto window = std::make_shared<FormKeyboard>();
    window->Load();
    window->Show();
    for (auto _ : state) {
        const std::string json = ui::ToJson(ui::TakeSnapshot()).dump();
        benchmark::DoNotOptimize(json.data());
    }
    window->Unload();
}

BENCHMARK(BM_KeyboardSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeypadSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyboardSnapshotJson)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmet
