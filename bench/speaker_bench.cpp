// The cost of a speaker toggle with sound on: LDA $C030 in the instruction
// stream, its cycle stamped into the renderer's queue, against LDA $C000 (an
// I/O page read that toggles nothing). The renderer is emptied between runs,
// outside the timing, as the audio thread would empty it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/clock.h"
#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "host/speaker_renderer.h"

namespace a2 {
namespace {

constexpr uint16_t kProgram = 0x1000;
constexpr int kReadsPerLoop = 16;
constexpr int kLoops = 256;

void IoReads(benchmark::State& state, uint16_t address) {
    Machine m;
    m.memory.apple = MapAppleMemory();
    m.attention.handlers[2] = [](Machine& machine) {
        ClearEvent(machine, kEventDebugger);
        machine.host.quitRequested = true;
    };
    SpeakerRenderer speaker(48000, 0.02);  // the SDL device's speaker
    m.platform.speaker = &speaker;
    speaker.Advance(0, kRealSpeed);
    // LDX #0; loop: 16 x LDA address; DEX; BNE loop; stop
    std::vector<uint8_t> code = {0xA2, 0x00};
    for (int i = 0; i < kReadsPerLoop; ++i)
        code.insert(code.end(), {0xAD, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)});
    code.insert(code.end(), {0xCA, 0xD0, static_cast<uint8_t>(-(kReadsPerLoop * 3 + 3)), 0xDB});
    std::copy(code.begin(), code.end(), m.Ram() + kProgram);
    std::vector<int16_t> samples(4096);
    for (auto _ : state) {
        m.host.quitRequested = false;
        SetProgramCounter(m, kProgram);
        RunInstructions(m);
        state.PauseTiming();
        speaker.Advance(m.cpu.Cycles() + kCpuHz, kRealSpeed);
        while (speaker.TogglesPending()) speaker.Render(samples.data(), 4096);
        state.ResumeTiming();
    }
    state.counters["per_read"] = benchmark::Counter(
        kReadsPerLoop * kLoops, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(IoReads, SpeakerToggle, 0xC030)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(IoReads, KeyboardLatch, 0xC000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace a2
