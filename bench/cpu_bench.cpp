// Emulated instructions per second on the instruction mix, in each of its forms.
#include <benchmark/benchmark.h>

#include "bench/instruction_mix.h"

namespace a2 {
namespace {

void InstructionMix(benchmark::State& state, DataAccess access) {
    Machine m;
    PrepareMix(m, access);
    // Counted once before the timed loop, since counting stops at every instruction boundary and
    // would slow the measured runs.
    uint64_t perRun = CountMixInstructions(m);

    for (auto _ : state) RunMix(m);
    // The product is the total over the timed runs; kIsRate divides it by the elapsed time, giving
    // instructions per second.
    state.counters["instructions"] = benchmark::Counter(static_cast<double>(perRun * state.iterations()),
                                                        benchmark::Counter::kIsRate,
                                                        benchmark::Counter::OneK::kIs1000);
    // The plain count from that first run, to set beside the rate.
    state.counters["per_run"] = static_cast<double>(perRun);
}

BENCHMARK_CAPTURE(InstructionMix, ZeroPage, DataAccess::kZeroPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, AbsolutePlainPages, DataAccess::kAbsolutePlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, AbsoluteRoutinePages, DataAccess::kAbsoluteRoutine)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace a2
