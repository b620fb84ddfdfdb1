// Events of emulated time: the deadline stops the instruction stream at the first
// instruction boundary it reaches, the timer tick comes every 7,973 cycles, and
// at a paced speed every millisecond's slice is paced and heard.
#include <vector>

#include "core/clock.h"
#include "core/pacer.h"
#include "core/speaker_sink.h"
#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

std::vector<uint64_t> g_tickCycles;

// A loop of 5 cycles an iteration, 64 K iterations (327,680 cycles), then a stop.
class ClockTest : public CpuTest {
protected:
    void RunLoop() {
        ClearEvent(m, kEventDebugger);  // the last run's stop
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
    StartClock(m);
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

TEST_F(ClockTest, AtTheHighestSpeedInAWindowTheHostTicksInstead) {
    m.clock.wallTicksAtMax = true;
    StartClock(m);
    RunLoop();
    EXPECT_EQ(m.timer.ticks, 0u);
    EXPECT_TRUE(WallTicks(m));
    m.clock.speed = kRealSpeed;
    EXPECT_FALSE(WallTicks(m));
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

struct Slice {
    uint64_t cycles;
    unsigned percent;
};

class RecordingPacer : public Pacer {
public:
    void Pace(uint64_t cycles, unsigned percent) override { slices.push_back({cycles, percent}); }
    void Restart(uint64_t) override {}
    std::vector<Slice> slices;
};

class RecordingSpeaker : public SpeakerSink {
public:
    void Toggle(uint64_t) override {}
    void Advance(uint64_t cycles, unsigned percent) override { advances.push_back({cycles, percent}); }
    std::vector<Slice> advances;
};

class PacedClockTest : public ClockTest {
protected:
    PacedClockTest() {
        m.platform.pacer = &pacer;
        m.platform.speaker = &speaker;
    }
    RecordingPacer pacer;
    RecordingSpeaker speaker;
};

TEST_F(PacedClockTest, EveryMillisecondOfTheSpeedIsPacedAndHeard) {
    struct Case {
        unsigned percent;
        uint64_t slice;
    } cases[] = {{kRealSpeed, kCpuHz / 1000}, {50, kCpuHz / 2000}, {1000, kCpuHz / 100}};
    for (const Case& c : cases) {
        pacer.slices.clear();
        speaker.advances.clear();
        m.clock.speed = c.percent;
        uint64_t start = m.cpu.Cycles();
        StartClock(m);
        RunLoop();
        ASSERT_GT(pacer.slices.size(), 10u);
        EXPECT_EQ(pacer.slices[0].cycles, start) << "the schedule starts with the run";
        for (size_t n = 1; n < pacer.slices.size(); ++n) {
            EXPECT_EQ(pacer.slices[n].percent, c.percent);
            uint64_t length = pacer.slices[n].cycles - pacer.slices[n - 1].cycles;
            EXPECT_GE(length, c.slice);
            EXPECT_LT(length, c.slice + 3) << "slice " << n << " at " << c.percent << " %";
        }
        ASSERT_EQ(speaker.advances.size(), pacer.slices.size());
        EXPECT_EQ(speaker.advances.back().cycles, pacer.slices.back().cycles);
    }
}

TEST_F(PacedClockTest, TheHighestSpeedIsNotPacedAndSilencesTheSpeaker) {
    StartClock(m);
    RunLoop();
    EXPECT_TRUE(pacer.slices.empty());
    ASSERT_EQ(speaker.advances.size(), 1u);
    EXPECT_EQ(speaker.advances[0].percent, kMaxSpeed);
}

TEST_F(PacedClockTest, ASpeedAskedForByAnotherThreadIsTakenAtTheNextDeadline) {
    // A window's machine at the highest speed, ticked by the host: F5 then asks
    // for the real speed, and the tick comes from the cycles from there on.
    m.clock.wallTicksAtMax = true;
    StartClock(m);
    m.clock.speed = kRealSpeed;
    RunLoop();
    ASSERT_FALSE(pacer.slices.empty());
    EXPECT_LE(pacer.slices[0].cycles, kCyclesPerTick + 3);
    EXPECT_GE(m.timer.ticks, m.cpu.Cycles() / kCyclesPerTick - 1);
    EXPECT_EQ(m.clock.cycles.load(), m.cpu.Cycles()) << "published at the last deadline, for the title";
}

}  // namespace
}  // namespace a2::test
