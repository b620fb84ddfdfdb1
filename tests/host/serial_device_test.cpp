// The software 8250 on a host serial device. A pseudo-terminal's slave stands in
// for the device: its line settings can be read back through the master, which
// also carries the bytes of the far end.
#include <asm/termbits.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "host/serial/serial_port_device.h"
#include "host/serial/serial_port_set.h"

namespace a2 {
namespace {

// Holds the master as the far end and opens the slave as COM2. A test that needs a certain host
// speed sets it before Open(), because the UART takes its first divisor from the device.
class SerialDevice : public ::testing::Test {
protected:
    SerialDevice() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        // The slave cannot be opened until unlockpt has succeeded. If any step fails, the path
        // stays empty.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) ::ptsname_r(master_, name, sizeof name);
        path_ = name;
    }
    ~SerialDevice() override {
        // The device side goes first: closing the master before it would hang up a line still in
        // use.
        ports_.reset();
        if (master_ >= 0) ::close(master_);
    }

    void SetHostSpeed(unsigned baud) {
        termios2 t;
        ASSERT_EQ(::ioctl(master_, TCGETS2, &t), 0);
        // BOTHER makes the kernel take the rate from the two speed fields as a plain number. CBAUD
        // is a field of several bits, so the old code must be cleared before.
        t.c_cflag = (t.c_cflag & ~CBAUD) | BOTHER;
        t.c_ispeed = t.c_ospeed = baud;
        ASSERT_EQ(::ioctl(master_, TCSETS2, &t), 0);
    }

    SerialUart& Open() {
        ports_ = std::make_unique<SerialPortSet>(std::array<std::string, 4>{"none", path_, "none", "none"});
        EXPECT_EQ(ports_->Error(), "");
        return *ports_->Port(1);
    }

    termios2 HostSettings() {
        termios2 t{};
        EXPECT_EQ(::ioctl(master_, TCGETS2, &t), 0);
        return t;
    }

    // While the divisor access bit is set, the data and interrupt enable registers hold the
    // divisor's low and high byte: 1048 is 0x0418, so 0x18 and then 0x04 are written. The last
    // write sets the framing and, with bit 7 clear, gives the two registers their usual meaning
    // back.
    void Program(SerialUart& uart, uint16_t divisor, uint8_t lineControl) {
        uart.Write(kUartLineControl, kLcrDivisorAccess, Next());
        uart.Write(kUartData, static_cast<uint8_t>(divisor), Next());
        uart.Write(kUartInterruptEnable, static_cast<uint8_t>(divisor >> 8), Next());
        uart.Write(kUartLineControl, lineControl, Next());
    }

    // The machine's cycle count at each access, a few cycles after the last.
    uint64_t Next() { return cycle_ += 4; }

    uint64_t cycle_ = 0;
    int master_ = -1;
    std::string path_;
    std::unique_ptr<SerialPortSet> ports_;
};

TEST_F(SerialDevice, OpensRawAndKeepsTheHostsDivisor) {
    SetHostSpeed(2400);
    SerialUart& uart = Open();
    termios2 t = HostSettings();
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // CLOCAL set and CRTSCTS clear: neither a missing carrier nor hardware flow control on the
    // host may hold up the line.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CRTSCTS | CLOCAL), CS8 | CLOCAL);
    EXPECT_EQ(t.c_ospeed, 2400u);
    // Bit 7 opens the divisor registers; the low bits keep 8 data bits. The divisor is 115200 /
    // 2400 = 48, so the low byte reads 48 and the high byte 0.
    uart.Write(kUartLineControl, 0x83, Next());
    EXPECT_EQ(uart.Read(kUartData, Next()), 48);
    EXPECT_EQ(uart.Read(kUartInterruptEnable, Next()), 0);
}

TEST_F(SerialDevice, DivisorAndLineControlReachTheHost) {
    struct Case {
        uint16_t divisor;
        uint8_t lineControl;
        unsigned baud;
        tcflag_t speedCode;
        tcflag_t framing;  // CSIZE, CSTOPB, PARENB, PARODD, CMSPAR
    };
    // The rate is 115200 divided by the divisor: 12 gives 9600, and 860 gives 133.95, taken as
    // 134. Rates without a constant of their own, such as 3600 and 7200, are expected as BOTHER.
    const Case cases[] = {
        {12, 0x03, 9600, B9600, CS8},
        {1048, 0x02, 110, B110, CS7},  // 109.9 baud is the standard 110
        {860, 0x00, 134, B134, CS5},
        {6, 0x1E, 19200, B19200, CS7 | CSTOPB | PARENB},              // 7E2
        {96, 0x0B, 1200, B1200, CS8 | PARENB | PARODD},               // 8O1
        {32, 0x2B, 3600, BOTHER, CS8 | PARENB | PARODD | CMSPAR},     // mark
        {16, 0x3F, 7200, BOTHER, CS8 | CSTOPB | PARENB | CMSPAR},     // space
        {1, 0x01, 115200, B115200, CS6},
    };
    SerialUart& uart = Open();
    // One UART goes through all cases, so each must also clear what the one before has set, such
    // as the second stop bit of 7E2 before 8O1.
    for (const Case& c : cases) {
        Program(uart, c.divisor, c.lineControl);
        termios2 t = HostSettings();
        EXPECT_EQ(t.c_ospeed, c.baud) << "divisor " << c.divisor;
        EXPECT_EQ(t.c_cflag & CBAUD, c.speedCode) << "divisor " << c.divisor;
        // A pseudo-terminal always keeps 8 bits without parity; the rest shows.
        constexpr tcflag_t kKept = CSTOPB | PARODD | CMSPAR;
        EXPECT_EQ(t.c_cflag & kKept, c.framing & kKept) << "line control " << int(c.lineControl);
    }
}

TEST(SerialDeviceFraming, WordLengthStopBitsAndParityAsTermiosFlags) {
    struct Case {
        LineFormat format;
        tcflag_t flags;
    };
    const Case cases[] = {
        {{12, 5, 1, Parity::None}, CS5},
        {{12, 6, 2, Parity::None}, CS6 | CSTOPB},
        {{12, 7, 1, Parity::Even}, CS7 | PARENB},
        {{12, 8, 1, Parity::Odd}, CS8 | PARENB | PARODD},
        {{12, 8, 2, Parity::Mark}, CS8 | CSTOPB | PARENB | PARODD | CMSPAR},
        {{12, 7, 1, Parity::Space}, CS7 | PARENB | CMSPAR},
    };
    // Checked on the function itself, because a pseudo-terminal would hide the word length and the
    // parity enable flag.
    for (const Case& c : cases) EXPECT_EQ(FramingFlags(c.format), c.flags) << c.format.dataBits << " data bits";
}

TEST_F(SerialDevice, BytesTravelBothWays) {
    SerialUart& uart = Open();
    uart.Write(kUartData, 'K', Next());
    char byte = 0;
    EXPECT_EQ(::read(master_, &byte, 1), 1);
    EXPECT_EQ(byte, 'K');
    ASSERT_EQ(::write(master_, "r", 1), 1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Each status read moves the emulated clock on by 4 cycles, while the host delivers the byte
    // in its own time. The deadline keeps a lost byte from looping for ever.
    while (!(uart.Read(kUartLineStatus, Next()) & kLsrDataReady) && std::chrono::steady_clock::now() < deadline) {
    }
    EXPECT_EQ(uart.Read(kUartData, Next()), 'r');
}

// A pseudo-terminal has no modem lines: a device without them reads as connected.
TEST_F(SerialDevice, DeviceWithoutModemLinesReadsAsConnected) {
    SerialUart& uart = Open();
    uart.Write(kUartModemControl, kMcrDtr | kMcrRts, Next());
    // The upper four bits are the line states: 0xB0 is carrier, data set ready and clear to send,
    // without ring. The mask drops the change bits below them.
    EXPECT_EQ(uart.Read(kUartModemStatus, Next()) & 0xF0, 0xB0);
}

// Its far end gone (a device unplugged), the line drops what the program sends
// instead of holding the transmitter full for ever.
TEST_F(SerialDevice, LineThatWentAwayDoesNotHoldTheTransmitter) {
    SerialUart& uart = Open();
    ::close(master_);
    // Keeps the destructor from closing the descriptor a second time, when its number may already
    // belong to another file.
    master_ = -1;
    for (int i = 0; i < 3; ++i) {
        // Moves the clock past one character time, so that a transmitter still full could only be
        // waiting for the host.
        cycle_ += uart.CharacterCycles();  // the last byte has left the line
        uart.Write(kUartData, 'x', Next());
        EXPECT_TRUE(uart.Read(kUartLineStatus, Next()) & kLsrTransmitHoldingEmpty);
    }
    // The hang-up itself must not look like a received byte.
    EXPECT_FALSE(uart.Read(kUartLineStatus, Next()) & kLsrDataReady);
}

TEST(SerialPortSetChoices, NoneIsAbsentAndAMissingDeviceIsAnError) {
    SerialPortSet none({"none", "none", "none", "none"});
    EXPECT_EQ(none.Error(), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(none.Port(i), nullptr);
    // An index past the fourth port gives null, just as an absent port does.
    EXPECT_EQ(none.Port(4), nullptr);
    EXPECT_EQ(none.PseudoTerminalList(), "");

    SerialPortSet missing({"none", "none", "/nonexistent/ttyS9", "none"});
    EXPECT_NE(missing.Error().find("/nonexistent/ttyS9"), std::string::npos);
    EXPECT_EQ(missing.Port(2), nullptr);

    // /dev/null can be opened but has no line settings, so a successful open alone does not make a
    // serial device.
    SerialPortSet notATerminal({"/dev/null", "none", "none", "none"});
    EXPECT_NE(notATerminal.Error(), "");
}

TEST(SerialPortSetChoices, EveryPseudoTerminalACardTakesIsListedWithItsPort) {
    SerialPortSet ports({"pty", "pty", "pty", "none"});
    ASSERT_NE(ports.Port(1), nullptr);
    // Looking at a port with Port() does not count as taking it; only Claim() puts it on the list.
    EXPECT_EQ(ports.PseudoTerminalList(), "") << "no card has taken a port";
    ASSERT_NE(ports.Claim(0), nullptr);
    ASSERT_NE(ports.Claim(2), nullptr);
    EXPECT_EQ(ports.Claim(3), nullptr);
    // Port 1 exists but was not claimed, so COM2 is missing between the two. Index i is listed as
    // COM i + 1.
    EXPECT_EQ(ports.PseudoTerminalList(),
              "COM1: " + ports.PseudoTerminalPath(0) + "\nCOM3: " + ports.PseudoTerminalPath(2) + "\n");
    EXPECT_NE(ports.PseudoTerminalPath(0), ports.PseudoTerminalPath(2));
}

}  // namespace
}  // namespace a2
