// The serial card's firmware on the whole machine: PR#1 and IN#1 typed at the
// monitor, with a terminal program at the far end of COM1's pseudo-terminal.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/firmware/booted_machine.h"
#include "tests/support/serial_peer.h"

namespace a2::test {
namespace {

class SerialFirmware : public ::testing::Test {
protected:
    SerialFirmware() {
        CopyDemoFiles(dir);
        machine = std::make_unique<BootedMachine>(dir);
        terminal = std::make_unique<SerialPeer>(machine->ports.PseudoTerminalPath(0));
        machine->PowerOn();
        machine->console.Type("M");
        for (int i = 0; i < 16; ++i) machine->m.Ram()[0x0300 + i] = static_cast<uint8_t>(0xC0 + i);
    }
    AppleConsole& Console() { return machine->console; }

    TempDirectory dir;
    std::unique_ptr<BootedMachine> machine;
    std::unique_ptr<SerialPeer> terminal;
};

TEST_F(SerialFirmware, PrOneSendsTheOutputToTheTerminalAndTheScreen) {
    ASSERT_TRUE(terminal->IsOpen());
    Console().Type("1\x10\r");
    Console().Type("300.303\r");
    const std::string expected = "*300.303\r\n0300- C0 C1 C2 C3\r\n*";
    EXPECT_EQ(terminal->Receive(expected.size(), std::chrono::milliseconds(300)), expected)
        << "the prompt, the line typed and the bytes, each line ended by CR LF";
    EXPECT_TRUE(Console().ShowsText("0300- C0 C1 C2 C3")) << Console().Screen();
}

TEST_F(SerialFirmware, PrZeroStopsTheOutput) {
    Console().Type("1\x10\r0\x10\r");
    terminal->Drain();
    Console().Type("300\r");
    EXPECT_EQ(terminal->Drain(), "");
    EXPECT_TRUE(Console().ShowsText("0300- C0"));
}

TEST_F(SerialFirmware, InOneReadsLinesFromTheTerminalAsWellAsTheKeyboard) {
    Console().Type("1\x0B\r");
    terminal->Send("301\r");
    // The firmware polls the card and the keyboard in turn; the keyboard read
    // between polls ends each run of a few dozen cycles, and the line brings a
    // character every 8,504 cycles (1,200 baud), so many runs carry it through.
    for (int i = 0; i < 20'000 && !Console().ShowsText("0301- C1"); ++i) Console().Resume();
    EXPECT_TRUE(Console().ShowsText("0301- C1")) << Console().Screen();
    Console().Type("302\r");
    EXPECT_TRUE(Console().ShowsText("0302- C2")) << Console().Screen();
}

TEST_F(SerialFirmware, ACallStraightToTheSlotPagePrintsAAndLeavesTheHooksAlone) {
    Console().Type("C100G\r");
    ASSERT_TRUE(Console().WaitingForKey());
    EXPECT_EQ(machine->m.memory.apple[0x36] | machine->m.memory.apple[0x37] << 8, 0xFDF0);
    EXPECT_EQ(machine->m.memory.apple[0x38] | machine->m.memory.apple[0x39] << 8, 0xFD1B);
    EXPECT_EQ(terminal->Receive(1, std::chrono::milliseconds(300)).size(), 1u);
}

// A driver's view: the card's identification bytes in its slot page, then its
// protocol routines called as the protocol calls them (X = $Cn, Y = $n0).
TEST_F(SerialFirmware, DriversFindASerialCardAndUseItsProtocolRoutines) {
    Machine& m = machine->m;
    EXPECT_EQ(ReadMemory(m, 0xC105), 0x38);
    EXPECT_EQ(ReadMemory(m, 0xC107), 0x18);
    EXPECT_EQ(ReadMemory(m, 0xC10B), 0x01) << "the firmware protocol";
    EXPECT_EQ(ReadMemory(m, 0xC10C), 0x31) << "a serial card";
    uint8_t init = ReadMemory(m, 0xC10D), read = ReadMemory(m, 0xC10E), write = ReadMemory(m, 0xC10F),
            status = ReadMemory(m, 0xC110);
    auto call = [](uint8_t entry) { return std::vector<uint8_t>{0xA2, 0xC1, 0xA0, 0x10, 0x20, entry, 0xC1}; };
    auto place = [&](uint16_t at, std::initializer_list<std::vector<uint8_t>> pieces) {
        for (const auto& piece : pieces)
            for (uint8_t b : piece) m.Ram()[at++] = b;
    };
    const std::vector<uint8_t> kRolFlags = {0x2E, 0x41, 0x03};  // ROL $0341: the carry kept
    place(0x0380, {call(init), {0x8E, 0x40, 0x03},               // STX $0340: the error code
                   {0xA9, 0x48}, call(write),                    // 'H' to the terminal
                   {0xA9, 0x00}, call(status), kRolFlags,        // can one be sent?
                   {0xA9, 0x01}, call(status), kRolFlags,        // has one arrived?
                   {0x60}});
    m.Ram()[0x0340] = 0xFF;
    m.Ram()[0x0341] = 0;
    Console().Type("380G\r");
    ASSERT_TRUE(Console().WaitingForKey()) << Console().Screen();
    EXPECT_EQ(m.memory.apple[0x0340], 0);
    EXPECT_EQ(m.memory.apple[0x0341], 0b10) << "ready to send, nothing arrived";
    EXPECT_EQ(terminal->Receive(1, std::chrono::milliseconds(300)), "H");

    terminal->Send("Z");
    place(0x03A0, {call(read), {0x8D, 0x42, 0x03},  // STA $0342
                   {0xA9, 0x01}, call(status), {0x2E, 0x43, 0x03}, {0x60}});
    m.Ram()[0x0343] = 0;
    Console().Type("3A0G\r");
    ASSERT_TRUE(Console().WaitingForKey()) << Console().Screen();
    EXPECT_EQ(m.memory.apple[0x0342], 'Z');
    EXPECT_EQ(m.memory.apple[0x0343], 0) << "the character was taken";
}

}  // namespace
}  // namespace a2::test
