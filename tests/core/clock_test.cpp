// Events of emulated time: the deadline stops the instruction stream at the first
// instruction boundary it reaches, and the timer tick comes every 7,973 cycles.
#include <vector>

#include "core/clock.h"
#include "tests/core/cpu_fixture.h"

namespace a2::test {
namespace {

std::vector<uint64_t> g_tickCycles;

// A loop of 5 cycles an iteration, 64 K iterations (327,680 cycles), then a stop.
class ClockTest : public CpuTest {
protected:
    void RunLoop() {
        // LDX #0; LDY #0; loop: DEY; BNE loop; DEX; BNE loop
        RunProgram({0xA2, 0x00, 0xA0, 0x00, 0x88, 0xD0, 0xFD, 0xCA, 0xD0, 0xFA, kStop});
    }
};

TEST_F(ClockTest, TheTickComesEveryTicksCyclesAtTheFirstBoundaryAfter) {
    // The reserved event 3 stays raised: every tick delivers it and its handler
    // notes when (the stop at the end delivers it once more).
    g_tickCycles.clear();
    m.attention.handlers[3] = [](Machine& machine) {
        if (machine.timer.ticks > g_tickCycles.size()) g_tickCycles.push_back(machine.cpu.Cycles());
    };
    RaiseEvent(m, 0x08);
    SetCycleTicks(m, true);
    RunLoop();
    uint64_t cycles = m.cpu.Cycles();
    ASSERT_GT(cycles, 40 * kCyclesPerTick);
    EXPECT_EQ(m.timer.ticks, cycles / kCyclesPerTick);
    ASSERT_EQ(g_tickCycles.size(), m.timer.ticks);
    for (size_t n = 0; n < g_tickCycles.size(); ++n) {
        uint64_t due = (n + 1) * kCyclesPerTick;
        EXPECT_GE(g_tickCycles[n], due) << "tick " << n;
        EXPECT_LT(g_tickCycles[n], due + 3) << "tick " << n << ": at the boundary right after";
    }
}

TEST_F(ClockTest, WithoutCycleTicksTheStreamRaisesNone) {
    RunLoop();
    EXPECT_EQ(m.timer.ticks, 0u);
}

TEST_F(ClockTest, TheHostBitIsSeenWithinATicksCycles) {
    // Another thread's request arrives while a long loop runs: it is served at a
    // deadline, never more than a tick's cycles later.
    g_tickCycles.clear();
    m.attention.handlers[3] = [](Machine& machine) {
        g_tickCycles.push_back(machine.cpu.Cycles());
        ClearEvent(machine, 0x08);
    };
    RaiseEvent(m, 0x08);
    PostTick(m);
    RunLoop();
    ASSERT_EQ(g_tickCycles.size(), 1u);
    EXPECT_LT(g_tickCycles[0], kCyclesPerTick + 3);
}

}  // namespace
}  // namespace a2::test
