// The demo disk on the whole machine: the boot from slot 6, the menu and its
// items, the boot counter on the disk and the reset back to the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/firmware/booted_machine.h"
#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

// Boots a fresh copy of the demo disk for each test and works its menu with typed keys, then
// checks screen codes, memory, the drawn frame, the speaker's clicks or the image file. The
// fixture has already booted once when a test body begins, so the disk's counter then stands at 1.
// The directory outlives any one machine, which lets a second machine carry on from the first
// one's count.
constexpr int kCounterOffset = 15 * 256;  // physical sector 15 of track 0, image sector 15

class DemoDisk : public ::testing::Test {
protected:
    // The files must be in place before the machine is made, because its constructor runs StartUp
    // on that directory.
    DemoDisk() {
        CopyDemoFiles(dir);
        machine = std::make_unique<BootedMachine>(dir);
        machine->PowerOn();
    }
    AppleConsole& Console() { return machine->console; }
    Machine& M() { return machine->m; }
    uint8_t Memory(uint16_t address) { return M().memory.apple[address]; }
    // Reads the image file rather than the machine's memory, so it shows that the count was
    // written out. The low byte comes first: 02 00 gives 2. The casts keep a byte of $80 or more
    // from being extended as a negative char.
    int BootCountOnDisk() const {
        std::string image = dir.Read("Floppy6A.dsk");
        return static_cast<uint8_t>(image[kCounterOffset + 8]) | static_cast<uint8_t>(image[kCounterOffset + 9]) << 8;
    }

    // Declared before the machine so that it is destroyed after it.
    TempDirectory dir;
    std::unique_ptr<BootedMachine> machine;
};

TEST_F(DemoDisk, BootsFromSlotSixIntoItsMenu) {
    ASSERT_TRUE(Console().WaitingForKey()) << Console().Screen();
    EXPECT_EQ(Console().Row(0), std::string(8, ' ') + "APPLE ][ DEMO DISK MENU" + std::string(9, ' '));
    EXPECT_EQ(Console().RowStart(2, 32), "BOOTED FROM THE DISK IN SLOT 6. ");
    EXPECT_TRUE(Console().ShowsText("THIS DISK HAS BEEN STARTED 1 TIME.")) << Console().Screen();
    EXPECT_TRUE(Console().ShowsText("3  HI-RES PICTURE"));
    EXPECT_EQ(Memory(0x2B), 0x60) << "booted by the controller in slot 6";
}

TEST_F(DemoDisk, TheBootCountGrowsOnTheDiskFromRunToRun) {
    EXPECT_EQ(BootCountOnDisk(), 1);
    // The old machine must go first: assigning straight away would build the new one while the old
    // one still had the same directory.
    machine.reset();
    machine = std::make_unique<BootedMachine>(dir);
    machine->PowerOn();
    EXPECT_TRUE(Console().ShowsText("STARTED 2 TIMES.")) << Console().Screen();
    EXPECT_EQ(BootCountOnDisk(), 2);
}

TEST_F(DemoDisk, TextItemShowsNormalInverseAndFlashingText) {
    Console().Type("1");
    ASSERT_TRUE(Console().WaitingForKey());
    EXPECT_EQ(Console().RowStart(0, 12), "NORMAL TEXT ");
    // The top bits of a screen code choose the style: 'N' is $4E, or $CE with bit 7 set for
    // normal; $00-$3F is inverse and $40-$7F flashing.
    EXPECT_EQ(Console().ScreenCode(0, 0), 0xCE) << "normal N";
    EXPECT_EQ(Console().ScreenCode(2, 0), 0x09) << "inverse I";
    EXPECT_EQ(Console().ScreenCode(2, 7), 0x20) << "inverse space";
    EXPECT_EQ(Console().ScreenCode(4, 0), 0x46) << "flashing F";
    EXPECT_EQ(Console().ScreenCode(4, 8), 0xA0) << "a normal space between the flashing words";
    EXPECT_EQ(Console().ScreenCode(6, 0), 0xE1) << "lower-case a";
    RgbFrame frame = machine->Frame();
    EXPECT_TRUE(CellIs(frame, 0, 0, 'N', kLightGrey, kBlack));
    EXPECT_TRUE(CellIs(frame, 2, 0, 'I', kBlack, kLightGrey));
    Console().Type(" ");
    EXPECT_TRUE(Console().ShowsText("DEMO DISK MENU")) << "any key goes back";
}

TEST_F(DemoDisk, LoresItemShowsSixteenColourBars) {
    Console().Type("2");
    ASSERT_TRUE(Console().WaitingForKey());
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        for (int row : {0, 11, 23}) {
            // Multiplying by $11 puts the colour in both halves of the cell: colour 9 gives $99,
            // in columns 22 and 23. The bars fill columns 4 to 35.
            EXPECT_EQ(Console().ScreenCode(row, 4 + 2 * colour), colour * 0x11);
            EXPECT_EQ(Console().ScreenCode(row, 5 + 2 * colour), colour * 0x11);
        }
    }
    EXPECT_EQ(Console().ScreenCode(5, 3), 0x00);
    EXPECT_EQ(Console().ScreenCode(5, 36), 0x00);
    RgbFrame frame = machine->Frame();
    EXPECT_TRUE(BlocksAre(frame, 10, 4 + 2 * 15, kWhite, kWhite));
    EXPECT_TRUE(BlocksAre(frame, 10, 2, kBlack, kBlack));
}

TEST_F(DemoDisk, HiresItemDrawsBandsInAFrame) {
    Console().Type("3");
    ASSERT_TRUE(Console().WaitingForKey());
    // Column 10 starts at x 70, so $55 (bits 0, 2, 4, 6) lights even x. Column 11 starts at the
    // odd x 77 and needs $2A (bits 1, 3, 5) to light even x too.
    EXPECT_EQ(Memory(0x2000 + 0x400 + 10), 0x55) << "row 1, column 10: violet, even column";
    EXPECT_EQ(Memory(0x2000 + 0x400 + 11), 0x2A);
    EXPECT_EQ(Memory(0x2000 + 0x400 + 0), 0x57) << "the frame's left edge";
    EXPECT_EQ(Memory(0x2000 + 39), 0x7F) << "the frame's top line";
    RgbFrame frame = machine->Frame();
    EXPECT_EQ(Hex(frame.At(70, 10)), Hex(kLightMagenta)) << "violet band, even x";
    EXPECT_EQ(Hex(frame.At(71, 10)), Hex(kBlack));
    EXPECT_EQ(Hex(frame.At(71, 40)), Hex(kLightGreen)) << "green band, odd x";
    EXPECT_EQ(Hex(frame.At(70, 72)), Hex(kLightBlue)) << "blue band, even x";
    EXPECT_EQ(Hex(frame.At(70, 180)), Hex(kBlack)) << "the black band";
}

TEST_F(DemoDisk, EchoItemShowsWhatIsTypedUntilEscape) {
    Console().Type("4HELLO");
    EXPECT_EQ(Console().RowStart(2, 6), "HELLO ");
    Console().Type("\x1B");
    EXPECT_TRUE(Console().ShowsText("DEMO DISK MENU"));
}

// The screen says "A TONE OF ABOUT 440 HZ": 880 half periods on the real clock.
TEST_F(DemoDisk, ToneItemClicksTheSpeakerAt440Hertz) {
    // The speaker counts from power-on, so only the difference belongs to the tone.
    int before = machine->speaker.clicks;
    Console().Type("5");
    ASSERT_EQ(machine->speaker.clicks - before, 880);
    const std::vector<uint64_t>& cycles = machine->speaker.clickCycles;
    // The 880 clicks enclose 879 intervals. The count asserted above also keeps the index in
    // range. Two half periods make one wave, and the tolerance of 4.4 Hz is 1%.
    double halfPeriods = static_cast<double>(cycles.back() - cycles[cycles.size() - 880]) / 879;
    EXPECT_NEAR(static_cast<double>(kCpuHz) / 2 / halfPeriods, 440, 4.4);
    EXPECT_TRUE(Console().ShowsText("DEMO DISK MENU"));
}

TEST_F(DemoDisk, TheMonitorItemGivesThePrompt) {
    Console().Type("M");
    EXPECT_EQ(Console().RowStart(0, 2), "* ") << Console().Screen();
}

TEST_F(DemoDisk, ResetComesBackToTheMenuWithoutCountingABoot) {
    Console().Type("4AB");
    machine->PressReset();
    EXPECT_TRUE(Console().ShowsText("DEMO DISK MENU")) << Console().Screen();
    EXPECT_TRUE(Console().ShowsText("STARTED 1 TIME."));
    // Another boot from the disk would have made this 2.
    EXPECT_EQ(BootCountOnDisk(), 1);
}

}  // namespace
}  // namespace a2::test
