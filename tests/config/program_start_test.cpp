// The program itself, started in a directory holding a system ROM of our own
// and an Apple.INI that empties the slots whose devices need further files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

// $D000-$FFFF: a routine at $F000 that shows text page 1, puts "HELLO ROM"
// on it and then loops; the reset vector points at it.
std::vector<uint8_t> GreetingRom() {
    std::vector<uint8_t> rom(0x3000, 0x00);
    const std::vector<uint8_t> code = {
        0x2C, 0x51, 0xC0,  // F000  BIT $C051   text mode
        0x2C, 0x54, 0xC0,  // F003  BIT $C054   page 1
        0xA2, 0x00,        // F006  LDX #$00
        0xBD, 0x20, 0xF0,  // F008  LDA $F020,X
        0xF0, 0x06,        // F00B  BEQ $F013
        0x9D, 0x00, 0x04,  // F00D  STA $0400,X
        0xE8,              // F010  INX
        0xD0, 0xF5,        // F011  BNE $F008
        0x4C, 0x13, 0xF0,  // F013  JMP $F013
    };
    const std::string message = "HELLO ROM";
    std::copy(code.begin(), code.end(), rom.begin() + 0x2000);
    for (size_t i = 0; i < message.size(); ++i) rom[0x2020 + i] = static_cast<uint8_t>(message[i] | 0x80);
    rom[0x2FFC] = 0x00, rom[0x2FFD] = 0xF0;
    return rom;
}

TEST(ProgramStart, RunsItsRomWithSlotsEmptiedByApple_ini) {
    test::TempDirectory dir;
    dir.Write("Apple.ROM", GreetingRom());
    dir.Write("Apple.INI",
              "; no serial card and no floppy controllers\r\n"
              "[SLOT 1]\r\nTYPE=EMPTY\r\n"
              "[SLOT 5]\r\nTYPE=EMPTY\r\n"
              "[SLOT 6]\r\nTYPE=EMPTY\r\n");
    dir.Write("check.script", "wait-screen \"HELLO ROM\" 5000\nquit\n");
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --no-audio --script check.script --timeout 20 >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("err.txt");
    EXPECT_EQ(dir.Read("err.txt"), "");
}

}  // namespace
}  // namespace a2
