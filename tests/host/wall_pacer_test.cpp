// The pacing arithmetic on wall times of its own: slices of a millisecond of
// emulated time that the host runs in no time, in more time, or after a stall.
#include <gtest/gtest.h>

#include "core/cpu_cycles.h"
#include "host/wall_pacer.h"

namespace a2 {
namespace {

constexpr uint64_t kSlice = kCpuHz / 1000;  // about a millisecond
constexpr int64_t kSliceNs = kSlice * 1'000'000'000 / kCpuHz;
constexpr int64_t kStartNs = 5'000'000'000;

// Wall time of `cycles` on a schedule started at kStartNs.
int64_t Due(uint64_t cycles) { return kStartNs + static_cast<int64_t>(cycles * 1e9 / kCpuHz); }

class PaceScheduleTest : public ::testing::Test {
protected:
    PaceScheduleTest() { schedule.WakeTime(0, 100, kStartNs); }
    // Runs a slice that the host takes `hostNs` for, then sleeps as told:
    // returns the wall time after the sleep.
    int64_t Slice(int64_t hostNs) {
        cycles += kSlice;
        now += hostNs;
        now = std::max(now, schedule.WakeTime(cycles, 100, now));
        return now;
    }
    PaceSchedule schedule;
    uint64_t cycles = 0;
    int64_t now = kStartNs;
};

TEST_F(PaceScheduleTest, ASliceRunInNoTimeSleepsUntilWallTimeHasCaughtUp) {
    for (int n = 0; n < 1000; ++n) {
        int64_t after = Slice(10'000);
        EXPECT_NEAR(after, Due(cycles), 1);
    }
    EXPECT_NEAR(schedule.LargestLead(), kSliceNs - 10'000, 1'000);
}

TEST_F(PaceScheduleTest, AMachineOnTimeDoesNotSleep) {
    for (int n = 0; n < 100; ++n) {
        int64_t due = Due(cycles + kSlice);
        EXPECT_EQ(Slice(due - now), due);
    }
}

TEST_F(PaceScheduleTest, AMachineBehindCatchesUpAtAQuarterFasterAtMost) {
    Slice(5 * kSliceNs);  // 4 ms behind
    int64_t behind = now - Due(cycles);
    ASSERT_NEAR(behind, 4 * kSliceNs, 1'000);
    // Each following slice takes no host time, yet 0.8 ms of wall time, until
    // the 4 ms are made up: 20 slices.
    for (int n = 0; n < 19; ++n) {
        int64_t before = now;
        EXPECT_NEAR(Slice(0) - before, kSliceNs * 4 / 5, 1) << "slice " << n;
    }
    Slice(0);
    Slice(0);
    EXPECT_NEAR(now, Due(cycles), 1) << "on time again";
}

TEST_F(PaceScheduleTest, AStallIsGivenUpBeyondTwentyMilliseconds) {
    Slice(1'000 * kSliceNs);  // a second lost
    for (int n = 0; n < 200; ++n) Slice(0);
    // 20 ms made up at a quarter faster took 80 ms; from then on the machine
    // keeps wall time, a second less 20 ms later than the old schedule.
    int64_t late = now - Due(cycles);
    EXPECT_NEAR(late, 999 * kSliceNs - 20'000'000, 1'000);
    int64_t before = now;
    Slice(0);
    EXPECT_NEAR(now - before, kSliceNs, 1);
}

TEST_F(PaceScheduleTest, ANewSpeedStartsTheScheduleAfresh) {
    Slice(10'000);
    now += 50 * kSliceNs;  // the debugger held the machine
    EXPECT_EQ(schedule.WakeTime(cycles, 50, now), now) << "the first slice at half speed starts anew";
    cycles += kSlice;
    EXPECT_NEAR(schedule.WakeTime(cycles, 50, now), now + 2 * kSliceNs, 1) << "a millisecond's cycles in two";
}

}  // namespace
}  // namespace a2
