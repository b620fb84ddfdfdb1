// The keypad joystick driven as a user would: the real program, a program of
// our own that times paddle 0 the Apple way and shows it, and scripted keys.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

// $0300: text mode; then forever: trigger the paddles, count the reads of
// $C064 with bit 7 set (at most 255) and show count / 16 as a letter from '@'
// at the top left, and button 0 as 'P' (pressed) or 'R' beside it.
const std::vector<uint8_t> kPaddleProgram = {
    0xAD, 0x51, 0xC0,        // LDA $C051
    0xAD, 0x70, 0xC0,        // LDA $C070
    0xA2, 0x00,              // LDX #0
    0xAD, 0x64, 0xC0,        // LDA $C064
    0x10, 0x04,              // BPL +4
    0xE8,                    // INX
    0xD0, 0xF8,              // BNE -8
    0xCA,                    // DEX
    0x8A,                    // TXA
    0x4A, 0x4A, 0x4A, 0x4A,  // LSR x 4
    0x09, 0xC0,              // ORA #$C0
    0x8D, 0x00, 0x04,        // STA $0400
    0xA9, 0xD2,              // LDA #'R'
    0x2C, 0x61, 0xC0,        // BIT $C061
    0x10, 0x02,              // BPL +2
    0xA9, 0xD0,              // LDA #'P'
    0x8D, 0x01, 0x04,        // STA $0401
    0x4C, 0x03, 0x03,        // JMP $0303
};

TEST(GamePortProgram, TheKeypadMovesThePaddleTheAppleTimes) {
    test::TempDirectory dir;
    std::vector<uint8_t> rom(0x3000, 0xEA);
    rom[0x2FFC] = 0x00, rom[0x2FFD] = 0xFF;
    rom[0x2F00] = 0x4C, rom[0x2F01] = 0x00, rom[0x2F02] = 0xFF;
    dir.Write("Apple.ROM", rom);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
    dir.Write("paddle.bin", kPaddleProgram);
    dir.Write("steps.script",
              "wait-screen @R 5000\n"              // joystick mode off: the paddle reads 0 at once
              "key NUMLOCK\n"                      // on, with the snap option
              "key KP6\n"                          // snapped full right: 255
              "wait-screen OR 5000\n"
              "key CTRL+ALT+SHIFT+NUMLOCK\n"       // the stick reset: 127
              "wait-screen GR 5000\n"
              "quit\n");
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --no-audio --com1 none --joystick none --load paddle.bin@300 --run 300"
                          " --timeout 20 --script steps.script >out.txt 2>err.txt </dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("err.txt");
    EXPECT_EQ(dir.Read("err.txt"), "");
}

}  // namespace
}  // namespace a2
