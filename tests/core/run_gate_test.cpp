// Steps of emulated time for the automation: the machine, on a thread of its
// own, stops at the end of each step granted and while it waits for input with
// nothing to do; between steps it stands still and takes keys.
#include <thread>

#include "core/clock.h"
#include "core/host_interrupts.h"
#include "core/run_gate.h"
#include "io/keyboard.h"
#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

class RunGateTest : public CpuTest {
protected:
    RunGateTest() { m.clock.gate.enabled = true; }
    ~RunGateTest() override {
        PostQuit(m);
        if (machine_.joinable()) machine_.join();
    }
    // JMP * forever, on the machine's thread.
    void StartLoop() {
        Place(0x0300, {0x4C, 0x00, 0x03});
        StartMachine([this] {
            SetProgramCounter(m, 0x0300);
            StartClock(m);
            RunInstructions(m);
        });
    }
    template <typename Run>
    void StartMachine(Run run) {
        machine_ = std::thread([this, run] {
            run();
            CloseGate(m);
        });
        AwaitFirstStop(m);
    }
    std::thread machine_;
};

TEST_F(RunGateTest, TheMachineStopsAtTheEndOfEveryStep) {
    StartLoop();
    uint64_t stop = m.cpu.Cycles();
    EXPECT_LE(stop, 3u) << "the first stop is at the first boundary";
    for (uint64_t length : {1000u, 1u, 7973u, 100000u}) {
        RunStep(m, length);
        uint64_t now = m.cpu.Cycles();
        EXPECT_GE(now, stop + length);
        EXPECT_LT(now, stop + length + 3) << "JMP takes 3 cycles";
        stop = now;
    }
    EXPECT_EQ(m.cpu.Cycles(), stop) << "and stands still between steps";
}

TEST_F(RunGateTest, KeysPostedBetweenStepsAreTakenAtTheStartOfTheNext) {
    StartLoop();
    PostScanCode(m, 0x1E);  // A
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0) << "the machine stands still";
    uint64_t stop = m.cpu.Cycles();
    RunStep(m, 3);
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0xC1);
    EXPECT_LT(m.cpu.Cycles(), stop + 6);
}

TEST_F(RunGateTest, AMachineWaitingForInputEndsEveryStepAtOnce) {
    // The debugger's wait for a key: no instruction runs, yet every step ends.
    StartMachine([this] { WaitForHost(m, [this] { return HostKeyWaiting(m); }); });
    for (int n = 0; n < 3; ++n) RunStep(m, 10'000'000);
    EXPECT_EQ(m.cpu.Cycles(), 0u);
    // A key posted before a step is taken within it.
    PostScanCode(m, 0x1E);
    PostScanCode(m, 0x9E);
    RunStep(m, 10'000'000);
    machine_.join();
    EXPECT_TRUE(HostKeyWaiting(m)) << "the wait saw the key";
}

TEST_F(RunGateTest, TheHostEndsAStoppedMachine) {
    StartLoop();
    PostQuit(m);
    machine_.join();
    RunStep(m, 1000);  // returns: no stop will ever come again
    SUCCEED();
}

TEST_F(RunGateTest, ReleasedItRunsOnWithoutStoppingAgain) {
    // Released while it waits for a key, it then runs on after the key too.
    StartMachine([this] {
        WaitForHost(m, [this] { return HostKeyWaiting(m); });
        SetProgramCounter(m, 0x0300);
        RunInstructions(m);
    });
    Place(0x0300, {0x4C, 0x00, 0x03});
    ReleaseGate(m);
    PostScanCode(m, 0x1E);
    while (m.clock.cycles.load() < 1'000'000) std::this_thread::yield();
    EXPECT_EQ(m.clock.gate.stopped.load(), 1u);
}

}  // namespace
}  // namespace a2::test
