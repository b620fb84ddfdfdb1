// The whole machine's cold start without the demo disk: the banner, and the
// monitor when there is nothing to boot.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/firmware/booted_machine.h"

namespace a2::test {
namespace {

// With slots 5 and 6 emptied in the INI, the start finds no disk controller and ends at the
// monitor's prompt. With the default slots and no disk image, it stays in the slot 6 ROM until a
// reset.
TEST(ColdStart, WithoutADiskControllerTheBannerAndTheMonitorShow) {
    TempDirectory dir;
    CopyDemoFiles(dir, false);
    dir.Write("Apple.INI", "[SLOT 5]\nTYPE = EMPTY\n[SLOT 6]\nTYPE = EMPTY\n");
    BootedMachine machine(dir);
    machine.PowerOn();
    ASSERT_TRUE(machine.console.WaitingForKey());
    EXPECT_EQ(machine.console.Row(0), std::string(16, ' ') + "APPLE ][" + std::string(16, ' '));
    EXPECT_EQ(machine.console.RowStart(1, 2), "* ");
}

TEST(ColdStart, AnEmptyDriveKeepsTheBootWaitingUntilResetGivesTheMonitor) {
    TempDirectory dir;
    CopyDemoFiles(dir, false);
    BootedMachine machine(dir);
    // The boot does not ask for a key here, so the time limit is what ends this run.
    machine.console.Resume(std::chrono::milliseconds(100));
    EXPECT_FALSE(machine.console.WaitingForKey()) << "still looking for the disk";
    // Only the page is compared, since the stop can fall anywhere in the search loop.
    EXPECT_EQ(machine.m.cpu.pc & 0xFF00, 0xC600) << "in the controller's ROM";
    EXPECT_EQ(machine.console.Row(0).substr(16, 8), "APPLE ][");
    machine.PressReset();
    ASSERT_TRUE(machine.console.WaitingForKey());
    EXPECT_TRUE(machine.console.ShowsText("*")) << machine.console.Screen();
}

}  // namespace
}  // namespace a2::test
