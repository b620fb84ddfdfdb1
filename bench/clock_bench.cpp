// The clock at the real speed: ten seconds of a machine held to wall time by
// the pacer, the emulated clock against wall time, the furthest it ran ahead,
// and the emulation thread's processor time.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/clock.h"
#include "core/cpu/cpu.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "host/wall_pacer.h"

namespace a2 {
namespace {

double ThreadSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void BM_PacingAtTheRealSpeed(benchmark::State& state) {
    for (auto _ : state) {
        Machine m;
        m.memory.apple = MapAppleMemory();
        // A busy loop: INC $10; INC $1000; DEX; BNE; JMP
        const uint8_t loop[] = {0xE6, 0x10, 0xEE, 0x00, 0x10, 0xCA, 0xD0, 0xF8, 0x4C, 0x00, 0x03};
        std::copy(std::begin(loop), std::end(loop), m.Ram() + 0x0300);
        WallPacer pacer(m);
        m.platform.pacer = &pacer;
        m.clock.speed = kRealSpeed;
        double cpuSeconds = 0;
        auto start = std::chrono::steady_clock::now();
        std::thread emulation([&] {
            clockid_t clock;
            pthread_getcpuclockid(pthread_self(), &clock);
            SetProgramCounter(m, 0x0300);
            StartClock(m);
            RunInstructions(m);
            cpuSeconds = ThreadSeconds(clock);
        });
        std::this_thread::sleep_for(std::chrono::seconds(10));
        PostQuit(m);
        emulation.join();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["emulated_over_wall"] = static_cast<double>(m.cpu.Cycles()) / (wall * kCpuHz);
        state.counters["largest_lead_ms"] = static_cast<double>(pacer.LargestLeadNs()) / 1e6;
        state.counters["cpu_percent"] = 100 * cpuSeconds / wall;
    }
}

BENCHMARK(BM_PacingAtTheRealSpeed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace a2
