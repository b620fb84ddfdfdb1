/*
 * Checks the timer tick from its source to its effects. A tick is posted to the machine, run when
 * host interrupts are serviced, and there may raise the CPU's attention bit for a pending event.
 * The first tests post ticks or call the handler by hand; the TickSource tests use real time, with
 * a loop standing in for the CPU that enters the dispatcher when attention is set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/attention.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "io/timer.h"
#include "keyboard_fixture.h"
#include "host/tick_source.h"

namespace a2 {
namespace {

using namespace pc;

TEST(TimerTick, PassesOnTheTicksOfTheHostTimerOnItsOwnSchedule) {
    Machine m;
    std::vector<int> passOns;
    for (int tick = 1; tick <= 3601; ++tick) {
        uint32_t before = m.timer.biosPassOns;
        TimerInterrupt(m);
        if (m.timer.biosPassOns != before) passOns.push_back(tick);
    }
    ASSERT_EQ(passOns.size(), 512u) << "256 of every 1,800 ticks; the 512th at 3,601";
    // The expected ticks fit floor(n * 1800 / 256) + 1, a step of 7.03125: n = 1 gives 8, n = 4
    // gives 29, n = 255 gives 1793 and n = 256 gives 1801. Hence gaps of 7, with an occasional 8.
    EXPECT_EQ(std::vector<int>(passOns.begin(), passOns.begin() + 4), (std::vector<int>{8, 15, 22, 29}));
    EXPECT_EQ(passOns[254], 1793);
    EXPECT_EQ(passOns[255], 1801);
    for (size_t i = 1; i < passOns.size(); ++i) {
        int gap = passOns[i] - passOns[i - 1];
        EXPECT_TRUE(gap == 7 || gap == 8) << "gap " << gap << " before pass-on " << i;
    }
}

TEST(TimerTick, DeliversAttentionOnlyAtAnInstructionBoundary) {
    Machine m;
    m.attention.flags = kEventDebugger;
    PostTick(m);
    // The second argument says whether the CPU is at an instruction boundary. With false the event
    // stays pending, and the next tick serviced with true delivers it.
    ServiceHostInterrupts(m, false);  // the debugger waiting, a handler running
    EXPECT_EQ(m.cpu.attention.load() & kCpuAttention, 0);
    EXPECT_EQ(m.timer.ticks, 1u) << "the tick ran all the same";
    PostTick(m);
    ServiceHostInterrupts(m, true);
    EXPECT_EQ(m.cpu.attention.load() & kCpuAttention, kCpuAttention);
}

TEST(TimerTick, RaisesNothingWithoutAPendingEvent) {
    Machine m;
    PostTick(m);
    ServiceHostInterrupts(m, true);
    EXPECT_EQ(m.cpu.attention.load() & kCpuAttention, 0);
}

TEST(TimerTick, NeverDeliversWhileTheDebuggerWaitsForAKey) {
    Machine m;
    m.attention.flags = kEventExit;
    PostTick(m);
    PostTick(m);
    // The wait itself runs the posted ticks; otherwise its condition could not come true.
    EXPECT_TRUE(WaitForHost(m, [&] { return m.timer.ticks == 2; }));
    EXPECT_EQ(m.timer.ticks, 2u);
    EXPECT_EQ(m.cpu.attention.load() & kCpuAttention, 0);
}

TEST_F(KeyboardTest, ASlowdownCountMakesEveryTickWait) {
    Tap(kF7);
    ASSERT_EQ(m.timer.slowdownCount.load(), 2);
    auto start = std::chrono::steady_clock::now();
    TimerInterrupt(m);
    // One tap of F7 gives two steps of at least 75 microseconds each, so 150 in all.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * std::chrono::microseconds(75));
}

TEST(TimerTick, TheLongestWaitLeavesTheMachineRunning) {
    Machine m;
    m.timer.slowdownCount = 0xFFFF;  // 65,535 steps would be five seconds a tick
    auto start = std::chrono::steady_clock::now();
    TimerInterrupt(m);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "at most one tick's time";
}

// A machine that counts the reserved event 3 as "delivered".
class TickSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handler 3 serves flag bit 3, $08. It must clear that bit, since RunUntilDelivered takes
        // a cleared bit as proof of delivery.
        m.attention.handlers[3] = [](Machine& machine) { machine.attention.flags.fetch_and(~0x08); };
        m.clock.wallTicksAtMax = true;  // a window's machine at the highest speed
    }
    // Stands in for the instruction stream: spins until the host bit is set,
    // then enters the dispatcher at the boundary, as the instruction tail does.
    bool RunUntilDelivered(std::chrono::seconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (m.cpu.attention.load() != 0) AttentionDispatcher(m);
            if ((m.attention.flags.load() & 0x08) == 0) return true;
            std::this_thread::yield();
        }
        return false;
    }
    Machine m;
    // Declared after the machine so that it is destroyed first, as a test may end with the source
    // still hooked.
    TickSource source;
};

TEST_F(TickSourceTest, TicksOnlyWhileTheFastTimerIsSet) {
    source.Hook(m);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(m.host.pendingTicks.load(), 0u) << "hooked, but at the host's own rate";
    source.SetFastTimer();
    RaiseEvent(m, 0x08);
    EXPECT_TRUE(RunUntilDelivered(std::chrono::seconds(5)));
    EXPECT_GE(m.timer.ticks, 1u);
    source.SetNormalTimer();
    // Pending plus executed ticks counts every tick posted, whether serviced or not. Nothing
    // services them during the sleep, so growth can only come from the source.
    uint32_t ticks = m.host.pendingTicks.load() + m.timer.ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_LE(m.host.pendingTicks.load() + m.timer.ticks, ticks + 1) << "at most one tick in flight";
    source.Unhook();
}

TEST_F(TickSourceTest, PostsNothingWhileTheMachineTicksFromItsCycles) {
    // Overrides the highest-speed setup: at this speed even a hooked source with the fast timer
    // set must stay quiet.
    m.clock.speed = kRealSpeed;
    source.Hook(m);
    source.SetFastTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(m.host.pendingTicks.load(), 0u);
    source.Unhook();
}

TEST_F(TickSourceTest, ForwardsScanCodesOnlyWhileHooked) {
    source.PostScanCode(0x1E);
    EXPECT_EQ(m.host.queueHead.load(), 0u);
    source.Hook(m);
    source.PostScanCode(0x1E);
    EXPECT_EQ(m.host.queueHead.load(), 1u);
    source.Unhook();
    source.PostScanCode(0x1E);
    EXPECT_EQ(m.host.queueHead.load(), 1u);
    // The code queued before Unhook is still serviced: key $1E is 'A', $41, latched with bit 7 as
    // $C1.
    ServiceHostInterrupts(m, true);
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0xC1);
}

TEST_F(TickSourceTest, CanBeHookedAgainAfterUnhooking) {
    source.Hook(m);
    source.SetFastTimer();
    source.Unhook();
    source.Hook(m);
    // SetFastTimer is not called again after the second Hook, so delivery here also shows that the
    // fast setting outlasts Unhook.
    RaiseEvent(m, 0x08);
    EXPECT_TRUE(RunUntilDelivered(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace a2
