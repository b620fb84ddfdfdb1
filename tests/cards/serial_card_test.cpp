// The serial card in the emulated machine: Apple.INI configures it, the program
// reaches it at $C0n8-$C0nB, and a pseudo-terminal is the host port behind it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "core/startup.h"
#include "tests/cards/serial_card_fixture.h"

namespace a2 {
namespace {

using namespace std::chrono_literals;
using test::SerialCardMachine;
using test::SerialRomImage;

// Each test writes an Apple.INI, lets the configuration code build a new machine from it, and then
// looks at the card from up to three sides. Reads and writes at slot 1's addresses act as the
// program and cost emulated cycles, the UART helpers look at the host port behind the card, and a
// peer holds the far end of the pseudo-terminal. Tests that need a working card assert Configured
// first, since the machine exists only after that call. The error fixtures near the end expect the
// configuration to exit instead, and compare its message.
constexpr uint16_t kData = 0xC098;  // slot 1
constexpr uint16_t kStatus = 0xC099;
constexpr uint16_t kCommand = 0xC09A;
constexpr uint16_t kControl = 0xC09B;

// The two modem bits are inverted: a set bit means the line is inactive, so a zero in bits 5 and 6
// reads as connected.
constexpr uint8_t kStatusOverrun = 0x04;
constexpr uint8_t kStatusReceiveFull = 0x08;
constexpr uint8_t kStatusTransmitEmpty = 0x10;
constexpr uint8_t kStatusDcdInactive = 0x20;
constexpr uint8_t kStatusDsrInactive = 0x40;

using SerialCard = SerialCardMachine;

TEST_F(SerialCard, DefaultCardInSlotOneTakesComOneWithItsDefaults) {
    ASSERT_TRUE(Configured(""));
    std::vector<uint8_t> rom = SerialRomImage();
    EXPECT_EQ(std::memcmp(M().Ram() + 0xC100, rom.data() + 0x700, 256), 0) << "slot ROM: the image's last page";
    EXPECT_EQ(std::memcmp(M().Ram() + 0xC800, rom.data(), 2048), 0) << "the firmware in the expansion space";
    EXPECT_EQ(M().slots.expansionRomOwner, 1);
    // The image's last page starts at 0x700, so $C150 shows byte 0x750: 0x50 ^ (7 * 0x35 & 0xFF) =
    // 0x50 ^ 0x73 = 0x23.
    EXPECT_EQ(Read(0xC150), rom[0x750]);
    EXPECT_EQ(Read(kControl), 0x08);
    // 0x0B is DTR on (bit 0), receive interrupts off (bit 1) and transmitter field 10 in bits 3-2,
    // which is on without its interrupt.
    EXPECT_EQ(Read(kCommand), 0x0B);
    // The divisor is 115200 / baud, here 115200 / 1200 = 96.
    EXPECT_EQ(Divisor(0), 96) << "1200 baud";
    EXPECT_EQ(UartRead(0, kUartLineControl), 0x03) << "8 data bits, 1 stop bit, no parity";
    EXPECT_EQ(UartRead(0, kUartModemControl), kMcrDtr | kMcrRts);
    // No terminal is attached, yet both modem bits are clear: without a PULLUP key the card holds
    // DCD and DSR active.
    EXPECT_EQ(Read(kStatus), kStatusTransmitEmpty);
}

TEST_F(SerialCard, OtherRegistersReadTheirOwnNumberAndIgnoreWrites) {
    ASSERT_TRUE(Configured(""));
    for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 0xC, 0xD, 0xE, 0xF}) EXPECT_EQ(Read(0xC090 + x), x);
    // $8, $A and $B are left out because writes there do take effect: they would send a byte or
    // change the command and control values checked below.
    for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 9, 0xC, 0xD, 0xE, 0xF}) Write(0xC090 + x, 0xFF);  // $9: programmed reset
    Write(0xC800, 0x55);
    Write(0xC100, 0x55);
    EXPECT_EQ(Read(kCommand), 0x0B);
    EXPECT_EQ(Read(kControl), 0x08);
    EXPECT_EQ(Read(0xC800), SerialRomImage()[0]);
    EXPECT_EQ(Read(0xC100), SerialRomImage()[0x700]);
}

TEST_F(SerialCard, BytesTravelBetweenTheProgramAndThePeer) {
    ASSERT_TRUE(Configured(""));
    auto peer = Peer(0);
    for (char c : std::string("PR#1\r")) {
        // The wait keeps a byte from being written before the last has left the transmit register.
        // Each poll moves emulated time on by 4 cycles, which is what lets the character time run
        // out. AwaitStatus also returns after two seconds without the bit, so the result has to be
        // tested again.
        ASSERT_TRUE(AwaitStatus(kStatus, kStatusTransmitEmpty) & kStatusTransmitEmpty);
        Write(kData, static_cast<uint8_t>(c));
    }
    EXPECT_EQ(peer->Receive(5), "PR#1\r");

    // 0x8D has its high bit set, which shows that eight bits arrive unchanged.
    peer->Send("ok\x8D");
    for (char c : std::string("ok\x8D")) {
        uint8_t status = AwaitStatus(kStatus, kStatusReceiveFull);
        ASSERT_TRUE(status & kStatusReceiveFull);
        EXPECT_FALSE(status & kStatusOverrun);
        // The cast matters where char is signed: 0x8D would otherwise be compared as -115 with
        // 141.
        EXPECT_EQ(Read(kData), static_cast<uint8_t>(c));
    }
    EXPECT_FALSE(Read(kStatus) & kStatusReceiveFull);
}

TEST_F(SerialCard, ByteLeftUnreadIsOverrunByTheNext) {
    ASSERT_TRUE(Configured("[SLOT 1]\nTYPE = SERIAL\nBAUD = 19200\n"));
    auto peer = Peer(0);
    peer->Send("1");
    // This wait sees the first byte arrive but leaves it in the data register; reading kData here
    // would remove the condition for the overrun.
    ASSERT_TRUE(AwaitStatus(kStatus, kStatusReceiveFull) & kStatusReceiveFull);
    peer->Send("2");
    std::this_thread::sleep_for(20ms);
    uint8_t status = AwaitStatus(kStatus, kStatusOverrun);
    EXPECT_EQ(status & (kStatusOverrun | kStatusReceiveFull), kStatusOverrun | kStatusReceiveFull);
    // The later byte replaces the unread one, and reading it clears overrun and receive full
    // together.
    EXPECT_EQ(Read(kData), '2');
    EXPECT_EQ(Read(kStatus) & (kStatusOverrun | kStatusReceiveFull), 0);
}

// Echo mode with the transmitter off is the UART's loop-back: written bytes come
// back as received and never reach the peer.
TEST_F(SerialCard, EchoWithTransmitterOffLoopsBack) {
    ASSERT_TRUE(Configured(""));
    auto peer = Peer(0);
    // 0x11 is echo (bit 4), transmitter field 00 and DTR (bit 0). RTS follows the transmitter
    // field, so it is off here.
    Write(kCommand, 0x11);
    EXPECT_EQ(UartRead(0, kUartModemControl), kMcrLoopBack | kMcrDtr);
    Write(kData, 'L');
    // A single read is enough: a looped-back byte does not wait for the host, so there is no
    // polling.
    EXPECT_TRUE(Read(kStatus) & kStatusReceiveFull);
    EXPECT_EQ(Read(kData), 'L');
    Write(kData, 'x');
    Write(kData, 'y');
    EXPECT_TRUE(Read(kStatus) & kStatusOverrun);
    EXPECT_EQ(Read(kData), 'y');
    Write(kCommand, 0x19);  // echo with the transmitter on is no loop-back
    EXPECT_EQ(UartRead(0, kUartModemControl), kMcrDtr | kMcrRts);
    Write(kData, 'z');
    // Bytes reach the peer in order, so getting 'z' first also proves that 'L', 'x' and 'y' never
    // left the UART.
    EXPECT_EQ(peer->Receive(1), "z");
}

// Loop-back connects DSR to DTR and DCD to OUT2, which the card never sets: the
// pull-ups decide which of the two status bits follow those lines.
TEST_F(SerialCard, PullUpsHoldTheirStatusBitsActive) {
    struct Case {
        const char* pullUp;
        uint8_t command;
        uint8_t status;  // bits 6-5
    };
    // Commands 0x10 and 0x11 both select loop-back and differ only in DTR, so DSR alone changes
    // between them. CTS has no bit in this status and changes nothing. Names may be in either case
    // and be separated by commas, blanks or plus signs, and text after a semicolon is ignored. The
    // last row is outside loop-back, with no terminal attached.
    const Case cases[] = {
        {"", 0x10, kStatusDcdInactive | kStatusDsrInactive},
        {"", 0x11, kStatusDcdInactive},
        {"DSR", 0x10, kStatusDcdInactive},
        {"DCD", 0x10, kStatusDsrInactive},
        {"DCD", 0x11, 0},
        {"CTS", 0x10, kStatusDcdInactive | kStatusDsrInactive},
        {"dcd, dsr", 0x10, 0},
        {"CTS+DSR DCD ; all three", 0x10, 0},
        {"DCD DSR CTS", 0x09, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Configured(std::string("[SLOT 1]\nTYPE = SERIAL\nPULLUP = ") + c.pullUp + "\n"));
        Write(kCommand, c.command);
        EXPECT_EQ(Read(kStatus) & (kStatusDcdInactive | kStatusDsrInactive), c.status)
            << "PULLUP = " << c.pullUp << ", command " << int(c.command);
    }
}

TEST_F(SerialCard, WithoutPullUpsThePseudoTerminalReadsConnectedWhileATerminalHasIt) {
    // An empty PULLUP is valid and removes the default pull-ups; leaving the key out would hold
    // both bits active and hide the terminal's coming and going.
    ASSERT_TRUE(Configured("[SLOT 1]\nTYPE = SERIAL\nPULLUP =\n"));
    EXPECT_EQ(Read(kStatus) & (kStatusDcdInactive | kStatusDsrInactive), kStatusDcdInactive | kStatusDsrInactive);
    {
        // The peer lives only in this block, so its destruction is what disconnects the terminal
        // before the last check.
        std::unique_ptr<test::SerialPeer> terminal = Peer(0);
        EXPECT_EQ(Read(kStatus) & (kStatusDcdInactive | kStatusDsrInactive), 0);
    }
    EXPECT_EQ(Read(kStatus) & (kStatusDcdInactive | kStatusDsrInactive), kStatusDcdInactive | kStatusDsrInactive)
        << "the terminal has gone";
}

TEST_F(SerialCard, EveryBaudValueProgramsItsDivisor) {
    struct Case {
        const char* baud;
        uint8_t control;
        uint16_t divisor;
    };
    // Divisors are 115200 / baud, rounded up where that is not whole: 110 gives 1047.3, so 1048,
    // and 134 gives 859.7, so 860. The control value's low four bits number the rates from 1 to
    // 15. 192000 passes as 19200 because only five characters are compared.
    const Case cases[] = {
        {"50", 0x01, 2304},   {"75", 0x02, 1536},   {"110", 0x03, 1048},  {"134", 0x04, 860},
        {"150", 0x05, 768},   {"300", 0x06, 384},   {"600", 0x07, 192},   {"1200", 0x08, 96},
        {"1800", 0x09, 64},   {"2400", 0x0A, 48},   {"3600", 0x0B, 32},   {"4800", 0x0C, 24},
        {"7200", 0x0D, 16},   {"9600", 0x0E, 12},   {"19200", 0x0F, 6},   {"192000", 0x0F, 6},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Configured(std::string("[SLOT 1]\nTYPE = SERIAL\nBAUD = ") + c.baud + "\n"));
        EXPECT_EQ(Divisor(0), c.divisor) << "BAUD = " << c.baud;
        EXPECT_EQ(Read(kControl), c.control) << "BAUD = " << c.baud;
    }
}

TEST_F(SerialCard, ExternalClockLeavesTheDivisorAsTheHostHadIt) {
    // These writes come before there is a machine, so they stand for a setting the host already
    // had. 0x83 opens the divisor latch, the next two writes store low byte 0x34 and high byte
    // 0x12, and 0x03 closes it again.
    UartWrite(0, kUartLineControl, 0x83);
    UartWrite(0, kUartData, 0x34);
    UartWrite(0, kUartInterruptEnable, 0x12);
    UartWrite(0, kUartLineControl, 0x03);
    ASSERT_TRUE(Configured("[SLOT 1]\nTYPE = SERIAL\nBAUD = EXT\nLENGTH = 7\n"));
    EXPECT_EQ(Divisor(0), 0x1234);
    // The rate field stays 0 for the external clock, and 0x20 is the code for 7 data bits.
    EXPECT_EQ(Read(kControl), 0x20);
    EXPECT_EQ(UartRead(0, kUartLineControl), 0x02);
}

TEST_F(SerialCard, LengthStopAndParityProgramTheLineControl) {
    struct Case {
        const char* keys;
        uint8_t control;
        uint8_t command;
        uint8_t lineControl;
    };
    // The first row: control 0xA8 is 0x80 for two stop bits, 0x20 for 7 data bits and 0x08 for
    // 1200 baud; command 0x6B is even parity 0x60 over the default 0x0B; line control 0x1E is 0x02
    // + 0x04 + 0x08 + 0x10 for 7 bits, two stops, parity on and even. The length codes run in
    // opposite directions, 8 bits being 0 in the control register and 3 in the line control. Keys
    // may be shortened, and the last of a repeated key wins.
    const Case cases[] = {
        {"LENGTH = 7\nSTOP = 2\nPARITY = EVEN\n", 0xA8, 0x6B, 0x1E},
        {"LENGTH = 5\n", 0x68, 0x0B, 0x00},
        {"LENGTH = 6\nSTOP = 1\n", 0x48, 0x0B, 0x01},
        {"L=8\nS=2\n", 0x88, 0x0B, 0x07},
        {"PARITY = ODD\n", 0x08, 0x2B, 0x0B},
        {"PA = M\n", 0x08, 0xAB, 0x2B},
        {"PARITY = SPACE\n", 0x08, 0xEB, 0x3B},
        {"PARITY = EVEN\nPARITY = N\n", 0x08, 0x0B, 0x03},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Configured(std::string("[SLOT 1]\nTYPE = SERIAL\n") + c.keys));
        EXPECT_EQ(Read(kControl), c.control) << c.keys;
        EXPECT_EQ(Read(kCommand), c.command) << c.keys;
        EXPECT_EQ(UartRead(0, kUartLineControl), c.lineControl) << c.keys;
    }
}

// The command's transmitter field 11 holds a break on the line; a pseudo-
// terminal's peer reads it as one NUL byte.
TEST_F(SerialCard, TransmitterCodeElevenSendsABreak) {
    ASSERT_TRUE(Configured(""));
    auto peer = Peer(0);
    // 0x0D is transmitter field 11 with DTR on. The 0x09 written later changes the field to 10,
    // which ends the break but keeps RTS on.
    Write(kCommand, 0x0D);
    EXPECT_EQ(UartRead(0, kUartLineControl) & kLcrBreak, kLcrBreak);
    EXPECT_EQ(UartRead(0, kUartModemControl), kMcrDtr | kMcrRts);
    Write(kCommand, 0x09);
    EXPECT_EQ(UartRead(0, kUartLineControl) & kLcrBreak, 0);
    EXPECT_EQ(peer->Drain(), std::string(1, '\0'));
}

// DTR follows command bit 0, RTS the transmitter field; OUT1 and OUT2 stay.
TEST_F(SerialCard, CommandDrivesDtrRtsAndLoopBackAndKeepsTheOtherModemBits) {
    ASSERT_TRUE(Configured(""));
    struct Case {
        uint8_t command;
        uint8_t modemControl;
    };
    // Loop-back (0x10) needs echo together with field 00: 0x10 and 0x13 give it, while 0x14 and
    // 0x1F have echo with another field and only raise RTS. 0xE9 shows that the parity bits leave
    // the modem lines alone.
    const Case cases[] = {
        {0x00, 0x00}, {0x01, 0x01}, {0x04, 0x02}, {0x05, 0x03}, {0x08, 0x02}, {0x0B, 0x03},
        {0x0E, 0x02}, {0x10, 0x10}, {0x13, 0x11}, {0x14, 0x02}, {0x1F, 0x03}, {0xE9, 0x03},
    };
    // Set straight at the UART, since the card has no register for these two bits; a command write
    // that did not preserve them would fail each row below.
    UartWrite(0, kUartModemControl, kMcrOut1 | kMcrOut2);
    for (const Case& c : cases) {
        Write(kCommand, c.command);
        EXPECT_EQ(UartRead(0, kUartModemControl), c.modemControl | kMcrOut1 | kMcrOut2) << int(c.command);
        EXPECT_EQ(Read(kCommand), c.command);
    }
}

// Cards take the host ports in the order they are configured: SLOT sections in
// file order, then the default cards in slot order.
TEST_F(SerialCard, TwoCardsTakeComOneAndComTwoInConfigurationOrder) {
    // Slot 3 has a section and so takes COM1; slot 1 gets its default card afterwards and is left
    // with COM2.
    ASSERT_TRUE(Configured("[SLOT 3]\nTYPE = SERIAL\n"));
    auto com1 = Peer(0);
    auto com2 = Peer(1);
    Write(0xC0B8, '3');
    Write(0xC098, '1');
    EXPECT_EQ(com1->Receive(1), "3");
    EXPECT_EQ(com2->Receive(1), "1");
    // The last register access was the write to slot 1 at $C098, so its firmware holds the
    // expansion space.
    EXPECT_EQ(M().slots.expansionRomOwner, 1);
    EXPECT_EQ(Read(0xC300), SerialRomImage()[0x700]);
}

TEST_F(SerialCard, PortKeyChoosesTheHostPort) {
    // Without the key the only card would take COM1, so a byte arriving at the second port proves
    // that the value was used.
    for (const char* value : {"COM2", "2", "b"}) {
        ASSERT_TRUE(Configured(std::string("[SLOT 1]\nTYPE = SERIAL\nPORT = ") + value + "\n"));
        auto com2 = Peer(1);
        Write(kData, 'p');
        EXPECT_EQ(com2->Receive(1), "p") << "PORT = " << value;
    }
}

TEST_F(SerialCard, LongerRomFileIsCutToItsFirstTwoKilobytes) {
    std::vector<uint8_t> rom = SerialRomImage(3000);
    // Byte 2047 ends both the expansion space and the slot page once the image is cut. Had the
    // slot page come from the end of the 3000-byte file, $C1FF would read 0xF0, its byte 2999.
    rom[2047] = 0xA5;
    dir_.Write("Serial.ROM", rom);
    ASSERT_TRUE(Configured(""));
    EXPECT_EQ(Read(0xCFFF), 0xA5);
    EXPECT_EQ(Read(0xC1FF), 0xA5);
}

// Any register access puts the firmware back into $C800-$CFFF; the cartridge
// then copies its bank back on its next access.
TEST_F(SerialCard, FirmwareAndCartridgeTakeTheExpansionSpaceInTurn) {
    std::string cartridge(32768, '\0');
    // Each 2048-byte bank starts with 0xB0 plus its number, so one read at $C800 tells which bank
    // is there, or that the firmware is.
    for (int bank = 0; bank < 16; ++bank) cartridge[bank * 2048] = static_cast<char>(0xB0 + bank);
    dir_.Write("GAME.CRT", cartridge);
    ASSERT_TRUE(Configured("[SLOT 4]\nTYPE = CARTRIDGE\nCART = GAME.CRT\n"));
    // Offset 3 of slot 4's registers selects bank 3, hence 0xB3.
    Read(0xC0C3);
    EXPECT_EQ(Read(0xC800), 0xB3);
    // $C090 and $C09F are outside the four 6551 registers, yet claim the space as well. The
    // explicit uint16_t keeps the list to one type, without which it would not compile.
    for (uint16_t address : {kData, kStatus, kCommand, kControl, uint16_t{0xC090}, uint16_t{0xC09F}}) {
        Read(address);
        EXPECT_EQ(Read(0xC800), SerialRomImage()[0]) << std::hex << address;
        EXPECT_EQ(M().slots.expansionRomOwner, 1);
        Read(0xC0C3);
        EXPECT_EQ(Read(0xC800), 0xB3);
    }
    Write(kCommand, 0x09);
    EXPECT_EQ(Read(0xC800), SerialRomImage()[0]);
}

// Calls Configure rather than Configured, because here the exit is the expected result and not a
// failure. The inherited constructor lets the fixtures below pass their own set of host ports.
class SerialCardErrors : public SerialCardMachine {
protected:
    using SerialCardMachine::SerialCardMachine;
    void ExpectError(const std::string& sections, int number) {
        test::ExitOutcome outcome = Configure(sections);
        EXPECT_TRUE(outcome.exited) << sections;
        // The whole of standard error is compared, so additional output fails the test too.
        EXPECT_EQ(outcome.standardError, MessageText(number)) << sections;
    }
};

TEST_F(SerialCardErrors, RomFileMissingUnreadableOrShort) {
    std::filesystem::remove(dir_.path() / "Serial.ROM");
    ExpectError("", kMissingSerialRom);
    std::filesystem::create_directory(dir_.path() / "Serial.ROM");  // not a regular file
    ExpectError("", kMissingSerialRom);
    std::filesystem::remove(dir_.path() / "Serial.ROM");
    // A regular file that opens, but whose first read fails (EIO).
    std::filesystem::create_symlink("/proc/self/mem", dir_.path() / "Serial.ROM");
    ExpectError("", kBadSerialRomFile);
    // The link has to go before the next Write, which would otherwise open its target instead of
    // creating a new file.
    std::filesystem::remove(dir_.path() / "Serial.ROM");
    // One byte short of the 2048 the card needs; a longer file is accepted and cut.
    dir_.Write("Serial.ROM", SerialRomImage(2047));
    ExpectError("", kBadSerialRomImage);
}

TEST_F(SerialCardErrors, EveryBadValueHasItsNumber) {
    struct Case {
        const char* keys;
        int error;
    };
    // The first row shows that a valid PORT does not excuse a later bad one, and that COM3 is an
    // invalid value rather than an absent port. An empty value is an error for these keys, unlike
    // for PULLUP, whether or not a newline follows it. Abbreviated values such as EX and DC are
    // refused.
    const Case cases[] = {
        {"PORT = COM2\nPORT = COM3\n", kInvalidSerialPort},
        {"PORT = COM\n", kInvalidSerialPort},
        {"PORT =\n", kInvalidSerialPort},
        {"PORT =", kInvalidSerialPort},
        {"BAUD = 19\n", kInvalidBaudRate},
        {"BAUD = EX\n", kInvalidBaudRate},
        {"BAUD = 96000\n", kInvalidBaudRate},  // its fifth character meets the blank after 9600
        {"BAUD =\n", kInvalidBaudRate},
        {"STOP = 3\n", kInvalidStopBits},
        {"STOP = ,\n", kInvalidStopBits},
        {"LENGTH = 9\n", kInvalidDataLength},
        {"LENGTH = 4\n", kInvalidDataLength},
        {"PARITY = X\n", kInvalidParity},
        {"PARITY =\n", kInvalidParity},
        {"PULLUP = DCD RTS\n", kInvalidPullup},
        {"PULLUP = DC\n", kInvalidPullup},
        {"SPEED = 9600\n", kInvalidParameter},
        {"P = COM1\n", kInvalidParameter},  // PORT, PARITY and PULLUP need two letters
        {"BAUD 9600\n", kParameterAssignment},
    };
    for (const Case& c : cases) ExpectError(std::string("[SLOT 1]\nTYPE = SERIAL\n") + c.keys, c.error);
}

class SerialCardWithoutPorts : public SerialCardErrors {
protected:
    SerialCardWithoutPorts() : SerialCardErrors({"none", "none", "none", "none"}) {}
};

// The default card is not quietly left out when it has no port: an Apple.INI that names no serial
// card still ends the program.
TEST_F(SerialCardWithoutPorts, DefaultCardOnAHostWithoutPortsStops) { ExpectError("", kNoSerialPort); }

class SerialCardOnComTwoOnly : public SerialCardErrors {
protected:
    SerialCardOnComTwoOnly() : SerialCardErrors({"none", "pty", "none", "none"}) {}
};

// The port whose turn it is must be present even when PORT names another.
TEST_F(SerialCardOnComTwoOnly, TurnOnAnAbsentPortStopsBeforeTheKeys) {
    ExpectError("[SLOT 1]\nTYPE = SERIAL\nPORT = COM2\n", kNoSerialPort);
}

class SerialCardOnComOneOnly : public SerialCardErrors {
protected:
    SerialCardOnComOneOnly() : SerialCardErrors({"pty", "none", "none", "none"}) {}
};

TEST_F(SerialCardOnComOneOnly, PortKeyNamingAnAbsentPortStops) {
    // B is a valid name for COM2, so the error is the missing port and not kInvalidSerialPort.
    ExpectError("[SLOT 1]\nTYPE = SERIAL\nPORT = B\n", kNoSerialPort);
}

class SerialCardOnFourPorts : public SerialCardErrors {
protected:
    SerialCardOnFourPorts() : SerialCardErrors({"pty", "pty", "pty", "pty"}) {}
};

TEST_F(SerialCardOnFourPorts, FifthCardFindsNoPortLeft) {
    // The four sections use up the four ports, and the fifth card is slot 1's default one,
    // configured last. Slot 5 is first declared empty by the fixture's own text; the later section
    // here replaces that.
    ExpectError("[SLOT 2]\nTYPE = SERIAL\n[SLOT 3]\nTYPE = SERIAL\n[SLOT 4]\nTYPE = SERIAL\n[SLOT 5]\nTYPE = SERIAL\n",
                kNoSerialPort);
}

}  // namespace
}  // namespace a2
