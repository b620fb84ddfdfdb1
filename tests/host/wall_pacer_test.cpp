// The pacing arithmetic on wall times of its own: slices of a millisecond of
// emulated time that the host runs in no time, in more time, or after a stall;
// a machine paced by it through changes of speed and pauses; and the sleeps
// that an event ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/cpu/cpu_cycles.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/pacer.h"
#include "host/wall_pacer.h"
#include "tests/core/cpu/cpu_fixture.h"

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

TEST_F(PaceScheduleTest, ARestartStartsTheScheduleAfreshAtItsCycles) {
    Slice(10'000);
    now += 50 * kSliceNs;  // the debugger held the machine
    schedule.Restart(cycles, now);
    cycles += kSlice;
    EXPECT_NEAR(schedule.WakeTime(cycles, 50, now), now + 2 * kSliceNs, 1) << "a millisecond's cycles in two";
}

TEST_F(PaceScheduleTest, AtTheHighestSpeedNothingIsPaced) {
    Slice(10'000);
    // A second's cycles at the highest speed in no time: no sleep for them,
    // and the next paced slice sleeps its own millisecond.
    cycles += kCpuHz;
    EXPECT_EQ(schedule.WakeTime(cycles, kMaxSpeed, now), now);
    int64_t before = now;
    Slice(0);
    EXPECT_NEAR(now - before, kSliceNs, 1);
}

// The same schedule, its wall time moved only by the sleeps it asks for (and
// by what the test adds), under a machine running a loop at the speeds and
// pauses a user gives it.
class FakeWallPacer : public Pacer {
public:
    void Pace(uint64_t cycles, unsigned percent) override {
        int64_t wake = schedule.WakeTime(cycles, percent, now);
        sleeps.push_back(wake - now);
        now = std::max(now, wake);
    }
    void Restart(uint64_t cycles) override { schedule.Restart(cycles, now); }
    PaceSchedule schedule;
    int64_t now = kStartNs;
    std::vector<int64_t> sleeps;
};

class PacedMachineTest : public test::CpuTest {
protected:
    PacedMachineTest() { m.platform.pacer = &pacer; }
    // 327,680 cycles of a loop, then a stop.
    void RunLoop() {
        ClearEvent(m, kEventDebugger);
        // LDX #0; LDY #0; loop: DEY; BNE loop; DEX; BNE loop
        RunProgram({0xA2, 0x00, 0xA0, 0x00, 0x88, 0xD0, 0xFD, 0xCA, 0xD0, 0xFA, test::kStop});
    }
    // The machine stands still in a host wait (as at the debugger's prompt)
    // while wall time goes on by `ns`.
    void StandStill(int64_t ns) {
        std::atomic<bool> waited{false};
        std::thread waker([&] {
            while (!waited.load()) {
                WakeEmulation(m);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        m.host.quitRequested = false;  // the last loop's stop
        int looks = 0;
        WaitForHost(m, [&] {
            if (looks++ == 0) return false;
            pacer.now += ns;
            return true;
        });
        waited = true;
        waker.join();
    }
    FakeWallPacer pacer;
};

TEST_F(PacedMachineTest, AfterAnotherSpeedOrAPauseTheScheduleStartsFromNow) {
    // Each way the machine leaves its paced speed and comes back to it; from
    // then on every slice sleeps its millisecond, no more (the freeze after F5
    // to the highest speed and back) and no less (a burst of speed after a
    // pause, catching up on wall time it stood still for).
    struct Case {
        const char* what;
        std::function<void()> between;
    } cases[] = {
        {"F5 to the highest speed, a loop run there, F5 back",
         [this] {
             SetSpeed(m, kMaxSpeed);
             RunLoop();
             SetSpeed(m, kRealSpeed);
         }},
        {"the debugger held the machine for a second", [this] { StandStill(1'000'000'000); }},
        {"F7 slowed the machine down, then F6 took it back",
         [this] {
             m.timer.slowdownCount = 3;
             RunLoop();
             pacer.now += 1'000'000'000;  // what the slowdown cost in wall time
             m.timer.slowdownCount = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSpeed(m, kRealSpeed);
        StartClock(m);
        RunLoop();
        c.between();
        pacer.sleeps.clear();
        RunLoop();
        ASSERT_GT(pacer.sleeps.size(), 100u);
        // The first sleep is at the change: none, the schedule starting there.
        EXPECT_LE(*std::max_element(pacer.sleeps.begin(), pacer.sleeps.end()), kSliceNs + 3'000);
        EXPECT_GE(*std::min_element(pacer.sleeps.begin() + 1, pacer.sleeps.end()), kSliceNs - 3'000);
    }
}

TEST(WallPacerTest, AQuitEndsALongSleepAtOnce) {
    // An hour's sleep, then a quit request: the sleep ends as the quit comes.
    // Shared with the sleeper, which keeps them should it sleep on.
    auto m = std::make_shared<Machine>();
    auto pacer = std::make_shared<WallPacer>(*m);
    auto woke = std::make_shared<std::promise<std::chrono::steady_clock::time_point>>();
    m->platform.pacer = pacer.get();
    pacer->Pace(0, kRealSpeed);
    std::future<std::chrono::steady_clock::time_point> wokeAt = woke->get_future();
    std::thread sleeper([m, pacer, woke] {
        pacer->Pace(kCpuHz * 3600, kRealSpeed);
        woke->set_value(std::chrono::steady_clock::now());
    });
    // Most likely into its sleep by then; a quit just before it must end it as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto quit = std::chrono::steady_clock::now();
    PostQuit(*m);
    if (wokeAt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        sleeper.detach();
        FAIL() << "the quit did not end the sleep";
    }
    sleeper.join();
    // Woken by the quit, not by the hour ending; how soon (microseconds on a
    // quiet host) is a figure for a benchmark, not for a test on a busy one.
    EXPECT_LT(wokeAt.get() - quit, std::chrono::seconds(1));
}

TEST(WallPacerTest, AnEventBeforeTheSleepEndsItAtOnce) {
    // A quit that comes while the slice still runs, before the machine has seen
    // it: the slice's sleep does not begin.
    Machine m;
    WallPacer pacer(m);
    m.platform.pacer = &pacer;
    pacer.Pace(0, kRealSpeed);
    PostQuit(m);
    auto start = std::chrono::steady_clock::now();
    pacer.Pace(kCpuHz / 2, kRealSpeed);  // half a second ahead
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

}  // namespace
}  // namespace a2
