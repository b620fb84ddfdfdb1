// The serial card's firmware on the whole machine: PR#1 and IN#1 typed at the
// monitor, with a terminal program at the far end of COM1's pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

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
    // between polls ends each run, so a few empty runs carry the line through.
    for (int i = 0; i < 200 && !Console().ShowsText("0301- C1"); ++i) Console().Resume();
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

}  // namespace
}  // namespace a2::test
