// The cost of an execute breakpoint in force: every instruction then passes
// through the attention dispatcher and the breakpoint check. Emulation speed
// with one such breakpoint (at an address the program never reaches), and its
// ratio to the speed without breakpoints.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "debugger/breakpoints.h"

namespace a2 {
namespace {

constexpr uint16_t kProgram = 0x1000;
constexpr uint16_t kUnreached = 0xFFF0;
// LDY #$40; loop: LDX #0; inner: DEX; BNE inner; DEY; BNE loop; then $DB, an
// undefined opcode whose debugger event ends the run.
constexpr uint8_t kCountdown[] = {0xA0, 0x40, 0xA2, 0x00, 0xCA, 0xD0, 0xFD, 0x88, 0xD0, 0xF8, 0xDB};
constexpr double kInstructionsPerRun = 2 + 0x40 * (1 + 256 * 2 + 2);

class BenchMachine {
public:
    explicit BenchMachine(bool executeBreakpoint) {
        m.memory.apple = MapAppleMemory();
        for (size_t i = 0; i < sizeof kCountdown; ++i) m.Ram()[kProgram + i] = kCountdown[i];
        m.attention.handlers[2] = [](Machine& machine) {
            ClearEvent(machine, kEventDebugger);
            machine.host.quitRequested = true;
        };
        if (executeBreakpoint) {
            m.debugger.breakpoints[0] = {kBreakpointInUse | kBreakpointEnabled | kExecuteBreakpoint, kUnreached, 0};
            ArmBreakpoints(m);
        }
        checking_ = executeBreakpoint;
    }

    void Run() {
        m.host.quitRequested = false;
        SetProgramCounter(m, kProgram);
        // The check begins at the next attention, as after the debugger's resume.
        if (checking_) m.cpu.SetAttention();
        RunInstructions(m);
    }

    Machine m;

private:
    bool checking_;
};

void Emulation(benchmark::State& state) {
    BenchMachine machine(state.range(0) != 0);
    for (auto _ : state) machine.Run();
    state.counters["instructions"] =
        benchmark::Counter(kInstructionsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(Emulation)->ArgName("execute_breakpoint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both machines run in turn; the counter is the speed with the breakpoint as a
// fraction of the speed without.
void ExecuteBreakpointSpeedRatio(benchmark::State& state) {
    BenchMachine plain(false);
    BenchMachine checked(true);
    std::chrono::duration<double> plainTime{0}, checkedTime{0};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        plain.Run();
        auto middle = std::chrono::steady_clock::now();
        checked.Run();
        checkedTime += std::chrono::steady_clock::now() - middle;
        plainTime += middle - start;
    }
    state.counters["speed_ratio"] = plainTime.count() / checkedTime.count();
}
BENCHMARK(ExecuteBreakpointSpeedRatio)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace a2
