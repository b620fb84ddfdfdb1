// The disk that turns in time: the cost of each bit cell that passes the head,
// a whole turn of a 51,200-bit track at a time, as a read after a long wait
// replays it (items are bits).
#include <benchmark/benchmark.h>

#include <random>

#include "chips/disk_drive/bit_stream.h"

namespace a2 {
namespace {

void BM_BitStreamTurn(benchmark::State& state) {
    constexpr uint32_t kBits = 51200;
    BitTrack track;
    track.Resize(kBits);
    std::mt19937 random(1);
    for (auto& byte : track.bytes) byte = static_cast<uint8_t>(random() | 0x88);  // no weak runs
    BitStreamState s;
    s.motorOn = true;
    uint64_t cycle = 0;
    for (auto _ : state) {
        cycle += kBits * kCyclesPerBit;
        benchmark::DoNotOptimize(ReadRegister(s, track, cycle));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBits);
}
BENCHMARK(BM_BitStreamTurn);

}  // namespace
}  // namespace a2
