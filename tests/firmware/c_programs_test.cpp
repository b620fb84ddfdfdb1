// Programs written in C and built with cc65 (cl65 -t apple2) run on the
// project's ROM on the whole machine: loaded into memory and started from the
// monitor, as after BLOAD and 6000G. The compiler's libraries reach the ROM's
// hi-res and lo-res routines, its text routines and its BRK handling; the
// picture is checked pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cards/language_card.h"
#include "io/keyboard.h"
#include "tests/firmware/booted_machine.h"
#include "tests/video/video_fixture.h"
#include "video/video_state.h"

namespace a2::test {
namespace {

constexpr uint16_t kLoadAddress = 0x6000;  // as the build links them
constexpr uint32_t kLoresOrange = 0xFFAA00;  // lo-res colour 9 on an enhanced EGA
constexpr uint8_t kF12 = 0x58;

std::vector<uint8_t> ReadProgram(const std::string& name) {
    std::ifstream in(std::string(APPLE2_BUILD_DIR) + "/firmware/programs/" + name + ".bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// How the machine shows a lit hi-res pixel: by the parity of x and the colour
// group of its byte.
uint32_t LitColour(int x, bool group1) {
    if (group1) return x % 2 ? kYellow : kLightBlue;
    return x % 2 ? kLightGreen : kLightMagenta;
}

class CProgram : public ::testing::Test {
protected:
    CProgram() {
        CopyDemoFiles(dir, false);
        dir.Write("Apple.INI", "[SLOT 5]\nTYPE = EMPTY\n[SLOT 6]\nTYPE = EMPTY\n");  // no disk to wait for
        machine = std::make_unique<BootedMachine>(dir);
        machine->PowerOn();
    }

    // Loads the program and starts it from the monitor; it runs until it waits
    // for a key.
    void Run(const std::string& name) {
        ASSERT_TRUE(Console().WaitingForKey()) << "the cold start should end in the monitor";
        std::vector<uint8_t> program = ReadProgram(name);
        ASSERT_FALSE(program.empty()) << "the build should have compiled " << name;
        std::copy(program.begin(), program.end(), M().Ram() + kLoadAddress);
        Console().Type("6000G\r");
        ASSERT_TRUE(Console().WaitingForKey()) << Console().Screen();
    }

    // The monitor's prompt on the cursor's line, in text mode.
    ::testing::AssertionResult InTheMonitor() {
        if (!Console().WaitingForKey()) return ::testing::AssertionFailure() << "not waiting for a key";
        if (!(M().video.displayState & kText)) return ::testing::AssertionFailure() << "not in text mode";
        if (Console().RowStart(M().memory.apple[0x25], 1) != "*")
            return ::testing::AssertionFailure() << "no prompt:\n" << Console().Screen();
        return ::testing::AssertionSuccess();
    }

    AppleConsole& Console() { return machine->console; }
    Machine& M() { return machine->m; }

    TempDirectory dir;
    std::unique_ptr<BootedMachine> machine;
};

TEST_F(CProgram, HiresLibraryDrawsLinesBarsAndTextInTheirColours) {
    Run("hires_drawing");
    RgbFrame frame = machine->Frame();
    for (int x = 20; x <= 100; ++x) ASSERT_EQ(Hex(frame.At(x, 10)), Hex(LitColour(x, false))) << "white line, x " << x;
    EXPECT_EQ(Hex(frame.At(19, 10)), Hex(kBlack));
    EXPECT_EQ(Hex(frame.At(101, 10)), Hex(kBlack));
    for (int y : {30, 44, 59})
        for (int x = 10; x <= 49; ++x)
            ASSERT_EQ(Hex(frame.At(x, y)), Hex(x % 2 ? kLightGreen : kBlack)) << "green bar, x " << x << " y " << y;
    EXPECT_EQ(Hex(frame.At(11, 29)), Hex(kBlack));
    EXPECT_EQ(Hex(frame.At(11, 60)), Hex(kBlack));
    EXPECT_EQ(Hex(frame.At(51, 44)), Hex(kBlack));
    for (int y = 20; y <= 120; ++y) ASSERT_EQ(Hex(frame.At(201, y)), Hex(kYellow)) << "orange line, y " << y;
    EXPECT_EQ(Hex(frame.At(201, 19)), Hex(kBlack));
    EXPECT_EQ(Hex(frame.At(201, 121)), Hex(kBlack));
    for (int i = 100; i <= 150; i += 2) ASSERT_EQ(Hex(frame.At(i, i)), Hex(kLightBlue)) << "blue diagonal at " << i;
    int letter = 0;
    for (int y = 150; y < 192; ++y)
        for (int x = 220; x < 260; ++x) letter += frame.At(x, y) != kBlack;
    EXPECT_GE(letter, 8) << "the letter's strokes";
    EXPECT_EQ(Console().RowStart(0, 13), "PIXELS 3 3 0 ") << "lit, lit and unlit, read back";
}

TEST_F(CProgram, HiresLibraryDrawsOnPageTwoAndShowsIt) {
    Run("hires_drawing");
    Console().Type(" ");
    ASSERT_TRUE(Console().WaitingForKey());
    RgbFrame frame = machine->Frame();
    for (int y : {60, 79})
        for (int x = 60; x <= 99; ++x)
            ASSERT_EQ(Hex(frame.At(x, y)), Hex(x % 2 ? kBlack : kLightMagenta)) << "violet bar, x " << x << " y " << y;
    EXPECT_EQ(Hex(frame.At(20, 10)), Hex(kBlack)) << "page 1's line is not shown";
    EXPECT_NE(M().memory.apple[0x2000 + 0x400 * 2 + 0x80 + 3], 0) << "but still drawn on page 1";
    Console().Type(" ");
    EXPECT_TRUE(InTheMonitor()) << "the program ended in text mode";
}

TEST_F(CProgram, LoresLibraryDrawsBlocksAndReadsThemBack) {
    Run("lores_drawing");
    auto block = [&](int x, int y) {
        uint8_t cell = Console().ScreenCode(y / 2, x);
        return y % 2 ? cell >> 4 : cell & 0x0F;
    };
    // The library draws this driver's lines up to the point before their end.
    for (int i = 0; i < 39; ++i) ASSERT_EQ(block(i, i), 15) << "white diagonal at " << i;
    for (int y = 20; y <= 30; ++y)
        for (int x = 5; x <= 15; ++x)
            if (x != y) {
                ASSERT_EQ(block(x, y), 9) << "orange bar at " << x << "," << y;
            }
    EXPECT_EQ(block(4, 25), 0);
    EXPECT_EQ(block(16, 25), 0);
    EXPECT_EQ(block(30, 5), 9);
    RgbFrame frame = machine->Frame();
    EXPECT_TRUE(BlocksAre(frame, 12, 10, kLoresOrange, kLoresOrange));
    EXPECT_TRUE(BlocksAre(frame, 0, 0, kWhite, kBlack));
    EXPECT_TRUE(BlocksAre(frame, 0, 1, kBlack, kWhite));
    EXPECT_TRUE(Console().ShowsText("PIXEL 5 BAR 5")) << Console().Screen();
}

TEST_F(CProgram, ConioAndStdioUseTheScreenAndKeyboardAndFindAnAppleIIPlus) {
    Run("text_io");
    EXPECT_EQ(Console().RowStart(1, 15), "  CONIO AT 2,1 ");
    EXPECT_EQ(Console().RowStart(3, 8), "INVERSE ");
    EXPECT_EQ(Console().ScreenCode(3, 0), 0x09) << "an inverse I";
    EXPECT_EQ(Console().RowStart(5, 10), "OSTYPE 11 ") << "get_ostype: Apple ][+";
    EXPECT_EQ(Console().RowStart(6, 6), "NAME? ");
    Console().Type("ADA\r");
    EXPECT_EQ(Console().RowStart(6, 10), "NAME? ADA ");
    EXPECT_EQ(Console().RowStart(7, 10), "HELLO ADA ");
    EXPECT_EQ(Console().RowStart(8, 5), "KEY? ");
    Console().Type("Q");
    EXPECT_EQ(Console().RowStart(8, 11), "KEY? GOT Q ");
    EXPECT_TRUE(InTheMonitor()) << "the program's exit through DOS's warm start";
}

TEST_F(CProgram, BrkHandlerResumesAfterEachBrk) {
    Run("break_handler");
    EXPECT_TRUE(Console().ShowsText("BREAKS 2 A=42 AT BRK 1")) << Console().Screen();
    EXPECT_TRUE(InTheMonitor());
}

TEST_F(CProgram, F12WhileTheLanguageCardsRamIsShownReturnsToTheMonitor) {
    Run("hires_drawing");
    ASSERT_EQ(LanguageCards(M()).mappedCard, 0) << "the program runs with the card's RAM shown";
    KeyboardInterrupt(M(), kF12);
    KeyboardInterrupt(M(), kF12 | 0x80);
    M().cpu.SetAttention();  // as the next timer tick would
    Console().Resume();
    EXPECT_EQ(LanguageCards(M()).mappedCard, kNoLanguageCard);
    EXPECT_TRUE(InTheMonitor()) << "through the program's reset handler and its exit";
}

}  // namespace
}  // namespace a2::test
