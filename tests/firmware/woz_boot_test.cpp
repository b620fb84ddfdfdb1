// The demo disk as a WOZ image, made by the converter tool itself: the open
// boot ROM boots it from a disk that turns in time, into the same menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/firmware/booted_machine.h"

namespace a2::test {
namespace {

class WozBoot : public ::testing::Test {
protected:
    WozBoot() {
        CopyDemoFiles(dir);
        const std::string in = (dir.path() / "Floppy6A.dsk").string(), out = (dir.path() / "demo.woz").string();
        EXPECT_EQ(std::system((std::string(WOZ_CONVERT_BINARY) + " " + in + " " + out).c_str()), 0);
        dir.Write("Apple.INI", "[SLOT 6]\nTYPE = FLOPPY\nA = demo.woz\n");
    }
    TempDirectory dir;
};

TEST_F(WozBoot, BootsIntoTheMenuAndItsItemsRun) {
    BootedMachine machine(dir);
    machine.PowerOn();
    ASSERT_TRUE(machine.console.WaitingForKey()) << machine.console.Screen();
    EXPECT_EQ(machine.console.Row(0), std::string(8, ' ') + "APPLE ][ DEMO DISK MENU" + std::string(9, ' '));
    EXPECT_EQ(machine.console.RowStart(2, 32), "BOOTED FROM THE DISK IN SLOT 6. ");
    machine.console.Type("1");
    ASSERT_TRUE(machine.console.WaitingForKey());
    EXPECT_EQ(machine.console.RowStart(0, 12), "NORMAL TEXT ");
}

}  // namespace
}  // namespace a2::test
