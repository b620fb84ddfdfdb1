// The cost of the display: one store into a visible hi-res, text or lo-res page
// (hi-res held back, and drawn at once for comparison), stores then the publish
// that draws the held ones, a full hi-res redraw, and the hand-off of a picture
// to the presenter, whose share of emulation time is given for its 64 hand-offs
// a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/machine.h"
#include "pc/display_adapter.h"
#include "video/display.h"

namespace a2 {
namespace {

struct BenchMachine {
    // The soft switches given are read in turn once the display is set up.
    BenchMachine(std::unique_ptr<DisplayAdapter> display, std::initializer_list<uint16_t> switches, bool hold = true)
        : adapter(std::move(display)) {
        m.memory.apple = MapAppleMemory();
        m.platform.display = adapter.get();
        m.video.holdHiresDrawing = hold;
        InitDisplay(m);
        for (uint16_t address : switches) ReadMemory(m, address);
    }
    std::unique_ptr<DisplayAdapter> adapter;
    Machine m;
};

std::unique_ptr<DisplayAdapter> AdapterFor(int64_t cga) { return cga ? DisplayAdapter::MakeCga() : DisplayAdapter::MakeEga(9); }

void VisibleStore(benchmark::State& state, std::initializer_list<uint16_t> mode, uint16_t page, bool hold = true) {
    BenchMachine bench(AdapterFor(state.range(0)), mode, hold);
    uint16_t offset = 0;
    uint8_t value = 0;
    for (auto _ : state) {
        WriteMemory(bench.m, static_cast<uint16_t>(page + offset), value);
        offset = (offset + 1) & 0x3FF;
        value = static_cast<uint8_t>(value + 0x35);
    }
    state.SetLabel(state.range(0) ? "CGA" : "EGA");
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
    BenchMachine bench(AdapterFor(state.range(0)), kHires, state.range(2) != 0);
    bench.adapter->SetPresented(true);
    auto bytes = static_cast<uint16_t>(state.range(1));
    uint8_t value = 0;
    for (auto _ : state) {
        for (uint16_t offset = 0; offset < bytes; ++offset) WriteMemory(bench.m, static_cast<uint16_t>(0x2000 + offset), value++);
        PublishFrame(bench.m);
    }
    state.SetLabel(std::string(state.range(0) ? "CGA" : "EGA") + (state.range(2) ? ", held" : ", drawn at once"));
}

void BM_FullHiresRedraw(benchmark::State& state) {
    BenchMachine bench(AdapterFor(state.range(0)), kHires);
    for (int i = 0; i < 0x2000; ++i) bench.m.Ram()[0x2000 + i] = static_cast<uint8_t>(i * 13);
    for (auto _ : state) FullRedraw(bench.m);
    state.SetLabel(state.range(0) ? "CGA" : "EGA");
}

void BM_PublishFrame(benchmark::State& state) {
    BenchMachine bench(AdapterFor(state.range(0)), kHires);
    bench.adapter->SetPresented(true);
    for (auto _ : state) PublishFrame(bench.m);
    // 64 hand-offs in every second of emulation: the share is 6,400 times the
    // seconds one takes, in percent.
    state.counters["share_of_emulation_percent"] =
        benchmark::Counter(1.0 / 6400, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(state.range(0) ? "CGA" : "EGA");
}

BENCHMARK(BM_VisibleHiresStore)->Arg(0)->Arg(1);
BENCHMARK(BM_VisibleHiresStoreDrawnAtOnce)->Arg(0)->Arg(1);
BENCHMARK(BM_StoresThenPublish)->ArgsProduct({{0, 1}, {0, 1, 0x2000}, {1, 0}});
BENCHMARK(BM_VisibleTextStore)->Arg(0)->Arg(1);
BENCHMARK(BM_VisibleLoresStore)->Arg(0)->Arg(1);
BENCHMARK(BM_FullHiresRedraw)->Arg(0)->Arg(1);
BENCHMARK(BM_PublishFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace a2
