// The emulator program with its serial card on a pseudo-terminal: the path goes
// to standard error once start-up succeeded, an emulated program talks to
// whatever terminal opens it, and while none does, what it sends is dropped.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/startup.h"
#include "tests/cards/serial_card_fixture.h"
#include "tests/firmware/booted_machine.h"
#include "tests/support/program_process.h"

namespace a2 {
namespace {

using test::ProgramProcess;
using test::TestPipe;

// A ROM whose reset vector is $D000, with program there.
std::vector<uint8_t> RomRunning(const std::vector<uint8_t>& program) {
    std::vector<uint8_t> rom(0x3000, 0x00);
    std::copy(program.begin(), program.end(), rom.begin());
    rom[0x2FFC] = 0x00;
    rom[0x2FFD] = 0xD0;
    return rom;
}

// $D000: wait for a received byte, send it back, again.
const std::vector<uint8_t> kEcho = {
    0xAD, 0x99, 0xC0,  // LDA $C099   status
    0x29, 0x08,        // AND #$08    receive register full
    0xF0, 0xF9,        // BEQ $D000
    0xAD, 0x98, 0xC0,  // LDA $C098
    0x8D, 0x98, 0xC0,  // STA $C098
    0x4C, 0x00, 0xD0,  // JMP $D000
};

// $D000: send 40 KB, each byte once the transmitter is empty, then end the run.
const std::vector<uint8_t> kSendFortyKilobytes = {
    0xA0, 0x00,        // LDY #0
    0xA2, 0xA0,        // LDX #160
    0xAD, 0x99, 0xC0,  // LDA $C099   status
    0x29, 0x10,        // AND #$10    transmit register empty
    0xF0, 0xF9,        // BEQ $D004
    0xA9, 'A',         // LDA #'A'
    0x8D, 0x98, 0xC0,  // STA $C098
    0x88,              // DEY
    0xD0, 0xF1,        // BNE $D004
    0xCA,              // DEX
    0xD0, 0xEE,        // BNE $D004
    0x42, 0x01,        // end the run
};

class SerialProgram : public ::testing::Test {
protected:
    SerialProgram() {
        dir_.Write("Serial.ROM", test::SerialRomImage());
        dir_.Write("Apple.INI", std::string(test::kOtherSlotsEmpty) + "[CPU]\nTYPE = MIXED\n");
    }
    std::string Command(const std::string& more) const {
        return "exec " + test::kApple2 + " --headless --no-audio " + more;
    }
    test::TempDirectory dir_;
};

TEST_F(SerialProgram, NamesThePseudoTerminalOnStandardErrorAndEchoesThroughIt) {
    dir_.Write("Apple.ROM", RomRunning(kEcho));
    TestPipe notices;
    ProgramProcess program(dir_.path(), Command(notices.Redirect("2>") + " >out.txt"));
    notices.CloseWriteEnd();
    std::string line = notices.ReadLine(std::chrono::seconds(20));
    ASSERT_EQ(line.rfind("COM1: /dev/pts/", 0), 0u) << line;
    ASSERT_EQ(line.back(), '\n');
    test::SerialPeer peer(line.substr(6, line.size() - 7));
    ASSERT_TRUE(peer.IsOpen());
    peer.Send("Hello, Apple\r");
    EXPECT_EQ(peer.Receive(13), "Hello, Apple\r");
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(std::chrono::seconds(10)));
    EXPECT_EQ(program.Status(), 0);
    EXPECT_EQ(dir_.Read("out.txt"), "") << "standard output carries only the Apple's own output";
}

TEST_F(SerialProgram, WhatIsSentWithNoTerminalAttachedIsDropped) {
    // The host's buffer of a pseudo-terminal nobody has open takes about 20 KB;
    // beyond it the transmitter would never empty again. At 19,200 baud the
    // 40 KB take 21 million cycles.
    dir_.Write("Apple.INI", std::string(test::kOtherSlotsEmpty) + "[CPU]\nTYPE = MIXED\n[SLOT 1]\nTYPE = SERIAL\nBAUD = 19200\n");
    dir_.Write("Apple.ROM", RomRunning(kSendFortyKilobytes));
    ProgramProcess program(dir_.path(), Command(">out.txt 2>err.txt"));
    ASSERT_TRUE(program.Wait(std::chrono::seconds(30))) << "the transmitter stays full";
    EXPECT_EQ(program.Status(), 0);
}

TEST_F(SerialProgram, PseudoTerminalsOfPortsNoCardUsesAreNotNamed) {
    dir_.Write("Apple.ROM", RomRunning({0x42, 0x01}));  // end the run at once
    ProgramProcess program(dir_.path(), Command("--com2 pty >out.txt 2>err.txt"));
    ASSERT_TRUE(program.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(program.Status(), 0);
    std::string notices = dir_.Read("err.txt");
    EXPECT_EQ(notices.rfind("COM1: /dev/pts/", 0), 0u) << notices;
    EXPECT_EQ(notices.find("COM2"), std::string::npos) << notices;
}

TEST_F(SerialProgram, CardOnAnAbsentPortStopsWithoutListingAnything) {
    dir_.Write("Apple.ROM", RomRunning(kEcho));
    ProgramProcess program(dir_.path(), Command("--com1 none --com2 pty >out.txt 2>err.txt"));
    ASSERT_TRUE(program.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(program.Status(), kExitFatalError);
    EXPECT_EQ(dir_.Read("err.txt"), "No serial port present\r\n");
    EXPECT_EQ(dir_.Read("out.txt"), "");
}

// The machine of the default slots (no Apple.INI): its serial card on COM1 is
// named once it starts, --com1 none stops it as a host without the port would,
// and --slot1 empty runs it without the card and without a word, unless
// Apple.INI names a card for the slot.
TEST(SerialDefaultMachine, TheSerialCardLeftOutRunsQuietly) {
    struct Case {
        const char* options;
        const char* ini;  // "" for none
        int status;
        const char* notices;  // the start of standard error
    } cases[] = {
        {"", "", 0, "COM1: /dev/pts/"},
        {"--com1 none", "", kExitFatalError, "No serial port present\r\n"},
        {"--slot1 empty", "", 0, ""},
        {"--com1 none --slot1 empty", "", 0, ""},
        {"--slot1 empty", "[SLOT 1]\nTYPE = SERIAL\n", 0, "COM1: /dev/pts/"},
    };
    for (const Case& c : cases) {
        test::TempDirectory dir;
        test::CopyDemoFiles(dir);
        if (*c.ini) dir.Write("Apple.INI", c.ini);
        dir.Write("quit.script", "wait 100\nquit\n");
        ProgramProcess program(dir.path(), "exec " + test::kApple2 + " --headless --no-audio --script quit.script --timeout 20 " +
                                                c.options + " >out.txt 2>err.txt");
        ASSERT_TRUE(program.Wait(std::chrono::seconds(20))) << c.options;
        EXPECT_EQ(program.Status(), c.status) << c.options;
        std::string notices = dir.Read("err.txt");
        if (*c.notices) EXPECT_EQ(notices.rfind(c.notices, 0), 0u) << c.options << ": " << notices;
        else EXPECT_EQ(notices, "") << c.options;
    }
}

TEST_F(SerialProgram, DeviceThatCannotBeOpenedIsAnOptionError) {
    dir_.Write("Apple.ROM", RomRunning(kEcho));
    ProgramProcess program(dir_.path(), Command("--com2 /nonexistent/ttyS7 >out.txt 2>err.txt"));
    ASSERT_TRUE(program.Wait(std::chrono::seconds(20)));
    EXPECT_EQ(program.Status(), kExitBadOption);
    EXPECT_EQ(dir_.Read("err.txt"), "apple2: cannot open serial device /nonexistent/ttyS7: No such file or directory\n");
    EXPECT_EQ(dir_.Read("out.txt"), "");
}

}  // namespace
}  // namespace a2
