// Emulated instructions per second on the instruction mix, in each of its forms.
#include <benchmark/benchmark.h>

#include "bench/instruction_mix.h"

namespace a2 {
namespace {

// Times one way of reaching data on one processor. The chip is set before the mix is prepared and
// counted, so the count belongs to the chip that is then timed.
void InstructionMix(benchmark::State& state, DataAccess access, CpuChip chip) {
    Machine m;
    m.run.cpuChip = chip;
    PrepareMix(m, access);
    // Counted once, outside the timed loop; the rate below assumes that each run executes this
    // many instructions.
    uint64_t perRun = CountMixInstructions(m);

    for (auto _ : state) RunMix(m);
    // kIsRate divides the total by the measured time: 20,000 instructions a run and 300 runs in
    // 1.5 seconds would show as 4 million a second.
    state.counters["instructions"] = benchmark::Counter(static_cast<double>(perRun * state.iterations()),
                                                        benchmark::Counter::kIsRate,
                                                        benchmark::Counter::OneK::kIs1000);
    state.counters["per_run"] = static_cast<double>(perRun);
}

// The debugging processor (the default), then the two chips.
BENCHMARK_CAPTURE(InstructionMix, ZeroPage, DataAccess::kZeroPage, CpuChip::Debug)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, AbsolutePlainPages, DataAccess::kAbsolutePlain, CpuChip::Debug)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, AbsoluteRoutinePages, DataAccess::kAbsoluteRoutine, CpuChip::Debug)
    ->Unit(benchmark::kMillisecond);
// The two chips run on zero page and plain pages; only the debugging processor is also timed on
// the routine pages.
BENCHMARK_CAPTURE(InstructionMix, ZeroPage65C02, DataAccess::kZeroPage, CpuChip::W65C02)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, AbsolutePlainPages65C02, DataAccess::kAbsolutePlain, CpuChip::W65C02)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, ZeroPage6502, DataAccess::kZeroPage, CpuChip::Nmos6502)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InstructionMix, AbsolutePlainPages6502, DataAccess::kAbsolutePlain, CpuChip::Nmos6502)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace a2
