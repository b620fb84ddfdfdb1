// The rewind buffer keeps a state a second of emulated time for the last
// minute and steps back one at a time, each time to the machine as it was then.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/host_interrupts.h"
#include "core/startup.h"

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
    // Second n of emulated time leaves n at $0300, a state at its end as the clock takes them.
    for (int second = 0; second < 75; ++second) {
        m.Ram()[0x0300] = static_cast<uint8_t>(second);
        m.cpu.budget -= static_cast<int64_t>(kCpuHz);
        rewind.Tick(m);
    }
    EXPECT_GE(rewind.Count(), RewindBuffer::kSeconds);
    EXPECT_LT(rewind.Count(), RewindBuffer::kSeconds + RewindBuffer::kWholeEvery);
    // A minute of a machine that changes a byte a second costs little.
    EXPECT_LT(rewind.Bytes(), 2u << 20);

    // A second after the last state: the first press goes back to it.
    m.cpu.budget -= static_cast<int64_t>(kCpuHz);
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

// The clock asks for a state at the end of each second of emulated time, at
// whatever speed it passes: here as fast as the host goes, many emulated
// seconds to one of wall time.
TEST(Rewind, AStateEverySecondOfEmulatedTime) {
    TempDirectory dir;
    dir.Write("Apple.ROM", std::vector<uint8_t>(0x3000, 0xEA));
    std::string ini;
    for (int slot = 0; slot < 8; ++slot) ini += "[SLOT " + std::to_string(slot) + "]\nTYPE=EMPTY\n";
    dir.Write("Apple.INI", ini);
    Machine m;
    m.directory = dir.path();
    // Counts flat out at $0400.
    m.hostStart.loads.push_back({0x0300, {0xEE, 0x00, 0x04, 0x4C, 0x00, 0x03}});
    m.hostStart.runAddress = 0x0300;
    RewindBuffer rewind;
    std::vector<uint64_t> taken;
    m.clock.everySecond = [&](Machine& machine) {
        rewind.Tick(machine);
        taken.push_back(machine.cpu.Cycles());
        if (taken.size() == 70) PostQuit(machine);
    };
    std::thread emulation([&m] {
        try {
            RunProgram(m);
        } catch (const ProgramExit&) {
        }
    });
    emulation.join();
    ASSERT_GE(taken.size(), 70u);
    // The first a second after the start, each a second after the one before,
    // to within the instruction and the attention pass that end it.
    EXPECT_NEAR(static_cast<double>(taken[0]), static_cast<double>(kCpuHz), 64);
    for (size_t i = 1; i < taken.size(); ++i)
        EXPECT_NEAR(static_cast<double>(taken[i] - taken[i - 1]), static_cast<double>(kCpuHz), 64) << i;
    EXPECT_GE(rewind.Count(), RewindBuffer::kSeconds);
    EXPECT_LT(rewind.Count(), RewindBuffer::kSeconds + RewindBuffer::kWholeEvery);
    EXPECT_LT(rewind.Bytes(), RewindBuffer::kMostBytes);
}

}  // namespace
}  // namespace a2::test
