// Emulated time: the events the instruction stream meets at cycle counts, and
// the speed it runs at. The instruction loop counts cycles against a deadline
// (CpuState); when it is reached, the dispatcher runs ServiceClock at that
// instruction boundary.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "core/cpu/cpu_cycles.h"
#include "core/run_gate.h"

namespace a2 {

struct Machine;

// Speeds are percentages of the real machine's; kMaxSpeed runs as fast as the
// host allows.
inline constexpr unsigned kMaxSpeed = 0;
inline constexpr unsigned kRealSpeed = 100;

struct ClockState {
    std::atomic<unsigned> speed{kMaxSpeed};  // asked for by any thread; taken at the next deadline
    // Set before the run: at the highest speed the host's timer ticks instead of
    // the cycle count, so that what the tick drives keeps its wall-time rate.
    bool wallTicksAtMax = false;
    std::atomic<uint64_t> cycles{0};  // the cycle count as of the last deadline, for other threads
    RunGate gate;
    // Set before the run (the window's rewind): a host task for the end of each
    // second of emulated time, however fast or slow it passes.
    std::function<void(Machine&)> everySecond;

    // Emulation thread.
    bool started = false;
    unsigned speedRun = kMaxSpeed;  // the speed the clock runs at
    uint16_t slowdownRun = 0;       // the slowdown count it runs with
    bool cycleTicks = false;        // the tick comes from the cycle count
    uint64_t nextTick = 0;
    uint64_t nextSlice = 0;  // the end of the paced slice
    uint64_t nextSecond = 0;  // the end of everySecond's second
};

// Any thread: asks for a speed, taken at the next instruction boundary (a
// pacer's sleep ends for it).
void SetSpeed(Machine& m, unsigned percent);

// Any thread: whether the host's timer ticks the machine now.
bool WallTicks(const Machine& m);

// Emulation thread, before the first instruction: sets up the tick, the pacing
// and the deadline for the speed asked for.
void StartClock(Machine& m);

// Emulation thread, when the program ends: the speaker hears to the end.
void StopClock(Machine& m);

// Emulation thread, after the machine stood still (the debugger, the
// automation's gate): paced time starts again from now.
void RestartPace(Machine& m);

// Emulation thread, once a saved state has set the cycle count: the next
// tick comes cyclesToTick later, paced time, the speaker and everySecond's
// second start again from the new count, and the deadline follows.
void RestoreClock(Machine& m, uint64_t cyclesToTick);

// At an instruction boundary: runs the events that are due (the tick, the end
// of a paced slice, the end of the automation's step) and sets the deadline to
// the next one.
void ServiceClock(Machine& m);

}  // namespace a2
