// What the debugger's features cost a running program: emulation speed with an
// execute breakpoint in a page the program never enters, with a memory
// breakpoint on a page it never touches, with one in the loop's own page, with a
// memory breakpoint on the page the loop stores to, with one in zero page, and
// with the execution trace keeping the last million instructions or writing
// every line to a file; each also as its ratio to the speed without any.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "debugger/breakpoints.h"
#include "debugger/execution_trace.h"
#include "host/trace_file.h"

namespace a2 {
namespace {

constexpr uint16_t kProgram = 0x1000;
constexpr uint16_t kUnreached = 0xFFF0;
// LDY #$40; loop: LDX #0; inner: LDA $2000,X; STA $2100,X; DEX; BNE inner;
// DEY; BNE loop; then $DB, an undefined opcode whose debugger event ends the run.
constexpr uint8_t kCountdown[] = {0xA0, 0x40, 0xA2, 0x00, 0xBD, 0x00, 0x20, 0x9D, 0x00, 0x21,
                                  0xCA, 0xD0, 0xF7, 0x88, 0xD0, 0xF2, 0xDB};
constexpr double kInstructionsPerRun = 2 + 0x40 * (1 + 256 * 4 + 2);

enum Feature : int64_t {
    kNothing,
    kExecuteElsewhere,
    kExecuteInTheLoop,
    kMemoryElsewhere,
    kMemoryInTheLoopsData,
    kMemoryInZeroPage,
    kTraceLast,
    kTraceFile,  // the last: the benchmarks run each feature up to it
};

class BenchMachine {
public:
    explicit BenchMachine(Feature feature) {
        m.memory.apple = MapAppleMemory();
        for (auto& read : m.memory.pageRead) read = PlainRead;
        for (auto& write : m.memory.pageWrite) write = PlainWrite;
        for (size_t i = 0; i < sizeof kCountdown; ++i) m.Ram()[kProgram + i] = kCountdown[i];
        m.attention.handlers[2] = [](Machine& machine) {
            ClearEvent(machine, kEventDebugger);
            machine.host.quitRequested = true;
        };
        auto breakpoint = [&](uint8_t kind, uint16_t address, uint8_t access) {
            m.debugger.breakpoints[0] = {static_cast<uint8_t>(kBreakpointInUse | kBreakpointEnabled | kind), address, access};
            ArmBreakpoints(m);
        };
        switch (feature) {
            case kExecuteElsewhere: breakpoint(kExecuteBreakpoint, kUnreached, 0); break;
            case kExecuteInTheLoop: breakpoint(kExecuteBreakpoint, kProgram + 0x80, 0); break;
            case kMemoryElsewhere: breakpoint(kMemoryBreakpoint, 0x9000, kAccessBoth); break;
            // Read, in the page the loop only writes: checked at every store, never hit.
            case kMemoryInTheLoopsData: breakpoint(kMemoryBreakpoint, 0x2180, kAccessRead); break;
            // Zero page, which the loop never touches, is reached without the page tables.
            case kMemoryInZeroPage: breakpoint(kMemoryBreakpoint, 0x00FF, kAccessBoth); break;
            case kTraceLast:
            case kTraceFile: {
                path_ = std::filesystem::temp_directory_path() / ("apple2_bench_trace_" + std::to_string(::getpid()));
                std::string error;
                file_ = TraceFile::Open(path_.string(), error);
                m.debugger.trace.output = file_.get();
                m.debugger.trace.ringSize = feature == kTraceLast ? 1000000 : 0;
                break;
            }
            default: break;
        }
    }
    ~BenchMachine() {
        if (!file_) return;
        FinishExecutionTrace(m);
        std::string ignored;
        file_->Close(ignored);
        std::filesystem::remove(path_);
    }

    void Run() {
        m.host.quitRequested = false;
        SetProgramCounter(m, kProgram);
        // The check begins at the next attention, as after the debugger's resume.
        if (m.attention.flags.load() & kEventBreakpoints) m.cpu.SetAttention();
        if (file_) StartExecutionTrace(m);
        RunInstructions(m);
        if (file_) StopExecutionTrace(m);
    }

    Machine m;

private:
    std::filesystem::path path_;
    std::unique_ptr<TraceFile> file_;
};

void Emulation(benchmark::State& state) {
    BenchMachine machine(static_cast<Feature>(state.range(0)));
    for (auto _ : state) machine.Run();
    state.counters["instructions"] =
        benchmark::Counter(kInstructionsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(Emulation)
    ->ArgName("feature")
    ->DenseRange(kNothing, kTraceFile)
    ->UseRealTime()  // the trace file writes on a thread of its own
    ->Unit(benchmark::kMillisecond);

// The machine with the feature and one without run in turn; the counter is the
// speed with it as a fraction of the speed without (the full trace's lines a
// second are Emulation's instructions a second).
void SpeedRatio(benchmark::State& state) {
    BenchMachine plain(kNothing);
    BenchMachine checked(static_cast<Feature>(state.range(0)));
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
BENCHMARK(SpeedRatio)
    ->ArgName("feature")
    ->DenseRange(kExecuteElsewhere, kTraceFile)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace a2
