// The cost of the display: one store into a visible hi-res, text or lo-res page
// (hi-res held back, and drawn at once for comparison), stores then the publish
// that draws the held ones, a full hi-res redraw, and the hand-off of a picture
// to the presenter, whose share of emulation time is given for its 64 hand-offs
// a second. Rendering 0 is the EGA, 1 the CGA, 2 the monitor (on an EGA), whose
// frame (taking the picture from memory, then turning it into RGB) is measured
// too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/machine.h"
#include "pc/display_adapter.h"
#include "pc/frame_renderer.h"
#include "video/display.h"

namespace a2 {
namespace {

constexpr int64_t kMonitor = 2;

std::unique_ptr<DisplayAdapter> AdapterFor(int64_t rendering) {
    return rendering == 1 ? DisplayAdapter::MakeCga() : DisplayAdapter::MakeEga(9);
}

std::string RenderingName(int64_t rendering) { return rendering == 0 ? "EGA" : rendering == 1 ? "CGA" : "monitor"; }

struct BenchMachine {
    // The soft switches given are read in turn once the display is set up.
    BenchMachine(int64_t rendering, std::initializer_list<uint16_t> switches, bool hold = true)
        : adapter(AdapterFor(rendering)) {
        m.memory.apple = MapAppleMemory();
        m.platform.display = adapter.get();
        m.video.holdHiresDrawing = hold;
        if (rendering == kMonitor) m.video.adapter = AdapterChoice::Monitor;
        InitDisplay(m);
        for (uint16_t address : switches) ReadMemory(m, address);
    }
    std::unique_ptr<DisplayAdapter> adapter;
    Machine m;
};

void VisibleStore(benchmark::State& state, std::initializer_list<uint16_t> mode, uint16_t page, bool hold = true) {
    BenchMachine bench(state.range(0), mode, hold);
    uint16_t offset = 0;
    uint8_t value = 0;
    for (auto _ : state) {
        WriteMemory(bench.m, static_cast<uint16_t>(page + offset), value);
        offset = (offset + 1) & 0x3FF;
        value = static_cast<uint8_t>(value + 0x35);
    }
    state.SetLabel(RenderingName(state.range(0)));
}

constexpr std::initializer_list<uint16_t> kHires = {0xC057, 0xC050};
constexpr std::initializer_list<uint16_t> kText = {0xC051};
constexpr std::initializer_list<uint16_t> kLores = {0xC056, 0xC050};

void BM_VisibleHiresStore(benchmark::State& state) { VisibleStore(state, kHires, 0x2000); }
void BM_VisibleHiresStoreDrawnAtOnce(benchmark::State& state) { VisibleStore(state, kHires, 0x2000, false); }
void BM_VisibleTextStore(benchmark::State& state) { VisibleStore(state, kText, 0x0400); }
void BM_VisibleLoresStore(benchmark::State& state) { VisibleStore(state, kLores, 0x0400); }

// One store into each of the first N bytes of the visible page (0, 1, or all
// 8,192), then a publish, which draws the held stores first; the stores held
// back (1) or drawn at once (0). The publish alone is the N = 0 figure.
void BM_StoresThenPublish(benchmark::State& state) {
    BenchMachine bench(state.range(0), kHires, state.range(2) != 0);
    bench.adapter->SetPresented(true);
    auto bytes = static_cast<uint16_t>(state.range(1));
    uint8_t value = 0;
    for (auto _ : state) {
        for (uint16_t offset = 0; offset < bytes; ++offset) WriteMemory(bench.m, static_cast<uint16_t>(0x2000 + offset), value++);
        PublishFrame(bench.m);
    }
    state.SetLabel(RenderingName(state.range(0)) + (state.range(2) ? ", held" : ", drawn at once"));
}

void BM_FullHiresRedraw(benchmark::State& state) {
    BenchMachine bench(state.range(0), kHires);
    for (int i = 0; i < 0x2000; ++i) bench.m.Ram()[0x2000 + i] = static_cast<uint8_t>(i * 13);
    for (auto _ : state) FullRedraw(bench.m);
    state.SetLabel(RenderingName(state.range(0)));
}

void BM_PublishFrame(benchmark::State& state) {
    BenchMachine bench(state.range(0), kHires);
    bench.adapter->SetPresented(true);
    for (auto _ : state) PublishFrame(bench.m);
    // 64 hand-offs in every second of emulation: the share is 6,400 times the
    // seconds one takes, in percent.
    state.counters["share_of_emulation_percent"] =
        benchmark::Counter(1.0 / 6400, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(RenderingName(state.range(0)));
}

// One frame of the monitor rendering as the window makes it: the picture taken
// from memory (emulation thread), then rendered (presenter thread); in text,
// lo-res and hi-res (range 0: 0, 1, 2), every byte of the page busy. The
// share of a core is for 60 frames a second.
void BM_MonitorFrame(benchmark::State& state) {
    BenchMachine bench(kMonitor, state.range(0) == 0 ? kText : state.range(0) == 1 ? kLores : kHires);
    for (int i = 0; i < 0x2000; ++i) bench.m.Ram()[0x2000 + i] = static_cast<uint8_t>(i * 13);
    for (int i = 0; i < 0x400; ++i) bench.m.Ram()[0x0400 + i] = static_cast<uint8_t>(i * 7);
    auto image = std::make_unique<ScreenImage>();
    RgbFrame frame;
    for (auto _ : state) {
        bench.adapter->Capture(*image);
        RenderFrame(*image, BlinkPhase{}, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["share_of_core_percent_at_60"] =
        benchmark::Counter(1.0 / 6000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    constexpr const char* kNames[3] = {"text", "lo-res", "hi-res"};
    state.SetLabel(kNames[state.range(0)]);
}

BENCHMARK(BM_VisibleHiresStore)->Arg(0)->Arg(1)->Arg(kMonitor);
BENCHMARK(BM_VisibleHiresStoreDrawnAtOnce)->Arg(0)->Arg(1);
BENCHMARK(BM_StoresThenPublish)->ArgsProduct({{0, 1}, {0, 1, 0x2000}, {1, 0}});
BENCHMARK(BM_VisibleTextStore)->Arg(0)->Arg(1)->Arg(kMonitor);
BENCHMARK(BM_VisibleLoresStore)->Arg(0)->Arg(1)->Arg(kMonitor);
BENCHMARK(BM_FullHiresRedraw)->Arg(0)->Arg(1);
BENCHMARK(BM_PublishFrame)->Arg(0)->Arg(1)->Arg(kMonitor);
BENCHMARK(BM_MonitorFrame)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace a2
