// The system ROM's reset: the cold start, the boot of a disk controller's slot
// and the warm reset through SOFTEV.
#include <gtest/gtest.h>

#include "tests/firmware/firmware_fixture.h"

namespace a2::test {
namespace {

// PlaceDiskController writes these bytes in order from the first address of a slot page; the reset
// tells a bootable slot by them.
constexpr uint8_t kDiskSignature[8] = {0xA2, 0x20, 0xA0, 0x00, 0xA2, 0x03, 0x86, 0x3C};

class MonitorReset : public FirmwareTest {
protected:
    // Nothing runs here, so a test can fill slot pages before it calls PressReset.
    MonitorReset() : FirmwareTest(kNothingRunYet) {}

    // A slot ROM page that starts with the disk controller's signature and
    // stops the run right after it.
    void PlaceDiskController(int slot) {
        // Slot 6 gives $C000 + $600 = $C600.
        uint16_t page = static_cast<uint16_t>(0xC000 + slot * 0x100);
        for (int i = 0; i < 8; ++i) m.Ram()[page + i] = kDiskSignature[i];
        // The run is reported one past the stop byte: a stop at $C608 shows up as $C609.
        m.Ram()[page + 8] = kStop;
    }
};

TEST_F(MonitorReset, ColdStartShowsTheBannerAndWithoutADiskEntersTheMonitor) {
    PressReset();
    EXPECT_TRUE(console.WaitingForKey());
    EXPECT_EQ(Row(0), std::string(16, ' ') + "APPLE ][" + std::string(16, ' '));
    EXPECT_EQ(RowStart(1, 2), "* ");
    EXPECT_EQ(Zp(0x24), 1) << "the cursor waits after the prompt";
}

TEST_F(MonitorReset, ColdStartSetsUpTheZeroPageAndPageThree) {
    PressReset();
    EXPECT_EQ(Word(0x73), 0xC000) << "HIMEM: all 48 KB for programs";
    EXPECT_EQ(Word(0x67), 0x0801) << "an empty BASIC program";
    EXPECT_EQ(Word(0x69), 0x0803);
    EXPECT_EQ(Word(0x6F), 0xC000);
    // The low byte at $20 is the left edge, 0, and the high byte at $21 the width, 40.
    EXPECT_EQ(Word(0x20), 40 << 8) << "a full window";
    EXPECT_EQ(Word(0x22), 24 << 8);
    EXPECT_EQ(Zp(0x32), 0xFF) << "normal text";
    EXPECT_EQ(Word(0x36), 0xFDF0);
    EXPECT_EQ(Word(0x38), 0xFD1B);
    EXPECT_EQ(Word(0x3F2), 0xFF65) << "a warm reset enters the monitor";
    // The check byte is SOFTEV's high byte, $FF, exclusive-ored with $A5. The next reset is a warm
    // one only if the two still agree.
    EXPECT_EQ(m.memory.apple[0x3F4], 0xFF ^ 0xA5);
}

TEST_F(MonitorReset, ColdStartBootsTheHighestSlotWithADiskController) {
    PlaceDiskController(5);
    PlaceDiskController(6);
    PressReset();
    EXPECT_FALSE(console.WaitingForKey());
    EXPECT_EQ(StopAddress(), 0xC609);
    EXPECT_EQ(Row(0).substr(16, 8), "APPLE ][") << "the banner comes first";
}

TEST_F(MonitorReset, ASlotWithPartOfTheSignatureIsNotBooted) {
    PlaceDiskController(4);
    PlaceDiskController(7);
    // One wrong byte in slot 7 is enough to refuse it, and the search goes on down to slot 4.
    m.Ram()[0xC705] = 0x04;
    PressReset();
    EXPECT_EQ(StopAddress(), 0xC409);
}

TEST_F(MonitorReset, WarmResetGoesWhereSoftevPointsWithTheScreenAndKeyboardBack) {
    PressReset();
    Set(0x0340, {kStop});
    Set(0x03F2, {0x40, 0x03, 0x03 ^ 0xA5});
    // A changed output hook and inverse text show that the warm reset restores both before it
    // jumps through SOFTEV.
    Set(0x36, {0x00, 0xC3});
    Zp(0x32) = 0x3F;
    PressReset();
    EXPECT_EQ(StopAddress(), 0x0341);
    EXPECT_EQ(Word(0x36), 0xFDF0);
    EXPECT_EQ(Zp(0x32), 0xFF);
}

TEST_F(MonitorReset, AResetWithoutAValidSoftevStartsColdAgain) {
    PressReset();
    Set(0x0340, {kStop});
    // The check byte for $03 would be $A6, so $00 makes the vector invalid. The disk controller
    // then tells the two paths apart: $C609 is the cold start, $0341 would be the warm one.
    Set(0x03F2, {0x40, 0x03, 0x00});
    PlaceDiskController(6);
    PressReset();
    EXPECT_EQ(StopAddress(), 0xC609);
}

}  // namespace
}  // namespace a2::test
