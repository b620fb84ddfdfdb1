// The rewind buffer keeps a state a second for the last minute and steps back
// one at a time, each time to the machine as it was then.
#include <gtest/gtest.h>

#include "core/cpu/cpu_cycles.h"
#include "core/machine.h"
#include "state/rewind.h"
#include "tests/firmware/booted_machine.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

TEST(Rewind, KeepsTheLastMinuteAndStepsBackASecondAtATime) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
    BootedMachine machine(dir);
    Machine& m = machine.m;
    RewindBuffer rewind;
    // Second n of emulated time leaves n at $0300; a tick in between takes nothing.
    for (int second = 0; second < 75; ++second) {
        m.Ram()[0x0300] = static_cast<uint8_t>(second);
        rewind.Tick(m);
        m.cpu.budget -= static_cast<int64_t>(kCpuHz / 2);
        rewind.Tick(m);
        m.cpu.budget -= static_cast<int64_t>(kCpuHz / 2);
    }
    EXPECT_GE(rewind.Count(), RewindBuffer::kSeconds);
    EXPECT_LT(rewind.Count(), RewindBuffer::kSeconds + RewindBuffer::kWholeEvery);
    // A minute of a machine that changes a byte a second costs little.
    EXPECT_LT(rewind.Bytes(), 2u << 20);

    // A second after the last state: the first press goes back to it.
    std::string error;
    for (int expected : {74, 73, 72}) {
        ASSERT_TRUE(rewind.StepBack(m, error)) << error;
        EXPECT_EQ(m.Ram()[0x0300], expected);
    }
    // Back as far as it goes, the oldest second kept first.
    const size_t left = rewind.Count();
    for (size_t i = 0; i < left; ++i) ASSERT_TRUE(rewind.StepBack(m, error)) << error;
    EXPECT_EQ(m.Ram()[0x0300], 72 - static_cast<int>(left));
    EXPECT_FALSE(rewind.StepBack(m, error));
    EXPECT_EQ(error, "nothing to go back to");
}

}  // namespace
}  // namespace a2::test
