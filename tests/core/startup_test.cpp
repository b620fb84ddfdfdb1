/*
 * Exercises start-up from inside and from outside. The in-process tests put a configuration and
 * usually a ROM image into a temporary directory, point a fresh Machine at it and call StartUp.
 * Calls that may end the process go through RunCapturingExit, so the exit code and the error text
 * can be compared afterwards. The last test runs the built binary through the shell and reads its
 * redirected output back from the same directory.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/machine.h"
#include "tests/support/capture_stderr.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::RunCapturingExit;
using test::TempDirectory;

// Slots whose default devices need files of their own are made empty.
constexpr char kQuietConfiguration[] =
    "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n[SLOT 7]\nTYPE=EMPTY\n";

// Byte i holds i * 7 + 1 modulo 256: 1, 8, 15, and at i = 37 it wraps from 260 to 4. As 7 is odd,
// the 256 bytes of a page all differ, so an image shifted within a page fails the comparison.
std::vector<uint8_t> RomOfSize(size_t size) {
    std::vector<uint8_t> rom(size);
    for (size_t i = 0; i < size; ++i) rom[i] = static_cast<uint8_t>(i * 7 + 1);
    return rom;
}

TEST(StartUp, SystemRomSizes) {
    // An absent file and an empty one give different errors. 12287 is one byte short of the 0x3000
    // that fill $D000-$FFFF.
    struct Case {
        bool present;
        size_t size;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {false, 0, "Missing system ROM file\r\n"},
        {true, 0, "Bad system ROM image\r\n"},
        {true, 12287, "Bad system ROM image\r\n"},
        {true, 12288, nullptr},
        {true, 16384, nullptr},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        dir.Write("Apple.INI", kQuietConfiguration);
        if (c.present) dir.Write("Apple.ROM", RomOfSize(c.size));
        Machine m;
        m.directory = dir.path();
        auto outcome = RunCapturingExit([&] { StartUp(m); });
        SCOPED_TRACE(c.size);
        if (c.error) {
            EXPECT_TRUE(outcome.exited);
            EXPECT_EQ(outcome.code, kExitFatalError);
            EXPECT_EQ(outcome.standardError, c.error);
            EXPECT_FALSE(m.run.videoInitialised) << "a start-up error leaves the display alone";
        } else {
            // Fatal here, because memory says nothing about loading if start-up gave up.
            ASSERT_FALSE(outcome.exited) << outcome.standardError;
            auto rom = RomOfSize(c.size);
            // The length is fixed at 0x3000: comparing all 16384 bytes would run from $D000 past
            // $FFFF.
            EXPECT_TRUE(std::equal(rom.begin(), rom.begin() + 0x3000, m.Ram() + 0xD000))
                << "only the first 12,288 bytes appear at $D000-$FFFF";
        }
    }
}

TEST(StartUp, ClearsRamAndResetsFromTheRomVector) {
    TempDirectory dir;
    dir.Write("Apple.INI", kQuietConfiguration);
    auto rom = RomOfSize(0x3000);
    // The image starts at $D000, so offset 0x2FFC is $FFFC; the low byte comes first.
    rom[0x2FFC] = 0x00, rom[0x2FFD] = 0xE0;  // reset vector $E000
    dir.Write("Apple.ROM", rom);
    Machine m;
    m.directory = dir.path();
    StartUp(m);
    for (int address = 0; address < 0xC000; ++address) ASSERT_EQ(m.Ram()[address], 0) << address;
    EXPECT_EQ(m.cpu.pc, 0xE000);
    EXPECT_EQ(m.cpu.s, 0xFF);
    EXPECT_TRUE(m.run.vectorsHooked);
    EXPECT_TRUE(m.run.videoInitialised);
}

TEST(FatalError, WritesTheStoredTextAndExitsWithThree) {
    // The index is the error number, so the order matters: 1 and 3 are the texts SystemRomSizes
    // expects.
    const char* texts[32] = {"Not enough memory for emulator", "Missing system ROM file", "Bad system ROM file",
                             "Bad system ROM image", "Color graphics adapter required", "Configuration file error",
                             "Parameter outside of section error", "Invalid section error", "Invalid parameter error",
                             "Parameter assignment error", "No parameters allowed", "Invalid CPU type value",
                             "Invalid CPU mode value", "Invalid device type", "Slot type must be defined",
                             "Invalid slot number", "Missing file name", "Missing floppy controller ROM file",
                             "Bad floppy controller ROM file", "Bad floppy controller ROM image",
                             "Missing serial controller ROM file", "Bad serial controller ROM file",
                             "Bad serial controller ROM image", "No serial port present", "Invalid serial port value",
                             "Invalid serial baud rate value", "Invalid serial stop bits value",
                             "Invalid serial data length value", "Invalid parity value", "Invalid pullup signal value",
                             "Illegal color value", "Bad or missing color scheme file"};
    for (int number = 0; number < 32; ++number) {
        Machine m;
        auto outcome = RunCapturingExit([&] { FatalError(m, number); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, kExitFatalError);
        EXPECT_EQ(outcome.standardError, std::string(texts[number]) + "\r\n");
    }
}

// The program run in an empty directory reports the missing ROM and fails, also
// in a scripted run, so that a CI job with a missing ROM fails.
TEST(StartUpProgram, MissingSystemRomInEmptyDirectory) {
    for (const char* options : {"", " --headless --script steps.script --timeout 20"}) {
        SCOPED_TRACE(options);
        TempDirectory dir;
        dir.Write("steps.script", "quit\n");
        // The shell changes directory first, so the output files land in the temporary one and a
        // relative binary path would be resolved there.
        std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY "'" + options +
                              " >out.txt 2>err.txt </dev/null";
        int status = std::system(command.c_str());
        // WEXITSTATUS has meaning only after a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitFatalError);
        // rfind from position 0 is a prefix test; what follows the comma is left open.
        EXPECT_EQ(dir.Read("err.txt").rfind("Missing system ROM file\r\napple2: Apple.ROM not found in ., ", 0), 0u)
            << dir.Read("err.txt");
        EXPECT_EQ(dir.Read("out.txt"), "");
    }
}

}  // namespace
}  // namespace a2
