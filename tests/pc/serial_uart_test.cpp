// The software 8250 behind a pseudo-terminal, driven register by register with
// a terminal program's end of the pseudo-terminal as the far end of the line.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/serial/serial_port_set.h"
#include "tests/support/serial_peer.h"

namespace a2 {
namespace {

using namespace std::chrono_literals;
using test::SerialPeer;

class PseudoTerminalUart : public ::testing::Test {
protected:
    static constexpr uint64_t kAccessCycles = 4;  // an absolute LDA or STA

    PseudoTerminalUart() : ports_({"pty", "none", "none", "none"}), uart_(*ports_.Port(0)), peer_(ports_.PseudoTerminalPath(0)) {}

    // Register accesses of a program, each a few cycles after the last.
    uint8_t Read(int offset) { return uart_.Read(offset, cycle_ += kAccessCycles); }
    void Write(int offset, uint8_t value) { uart_.Write(offset, value, cycle_ += kAccessCycles); }

    // Polls the line status as a program does until the bits show.
    uint8_t Await(uint8_t bits) {
        auto deadline = std::chrono::steady_clock::now() + 2s;
        uint8_t status;
        while (((status = Read(kUartLineStatus)) & bits) != bits && std::chrono::steady_clock::now() < deadline) {
        }
        return status;
    }
    uint8_t AwaitData() { return Await(kLsrDataReady); }

    void SetDivisor(uint16_t divisor) {
        uint8_t lineControl = Read(kUartLineControl);
        Write(kUartLineControl, lineControl | kLcrDivisorAccess);
        Write(kUartData, static_cast<uint8_t>(divisor));
        Write(kUartInterruptEnable, static_cast<uint8_t>(divisor >> 8));
        Write(kUartLineControl, lineControl);
    }

    SerialPortSet ports_;
    SerialUart& uart_;
    SerialPeer peer_;
    uint64_t cycle_ = 0;  // the machine's cycle count
};

TEST_F(PseudoTerminalUart, TransmittedBytesReachThePeerInOrder) {
    ASSERT_TRUE(peer_.IsOpen());
    for (char c : std::string("Hello\r\n\x00\xFF", 9)) {
        ASSERT_TRUE(Await(kLsrTransmitHoldingEmpty) & kLsrTransmitHoldingEmpty);
        Write(kUartData, static_cast<uint8_t>(c));
    }
    EXPECT_EQ(peer_.Receive(9), std::string("Hello\r\n\x00\xFF", 9));
}

TEST_F(PseudoTerminalUart, BytesFromThePeerAreReadOneByOneWithDataReady) {
    EXPECT_FALSE(Read(kUartLineStatus) & kLsrDataReady);
    peer_.Send("ab\xFF");
    for (char expected : std::string("ab\xFF")) {
        uint8_t status = AwaitData();
        ASSERT_TRUE(status & kLsrDataReady);
        EXPECT_FALSE(status & kLsrOverrun);
        EXPECT_EQ(Read(kUartData), static_cast<uint8_t>(expected));
    }
    EXPECT_FALSE(Read(kUartLineStatus) & kLsrDataReady);
}

// A byte left unread longer than a character time is overwritten by the next:
// the status then reports the overrun once.
TEST_F(PseudoTerminalUart, SecondByteBeforeTheFirstIsReadIsAnOverrun) {
    SetDivisor(6);  // 19,200 baud: about half a millisecond a character
    peer_.Send("A");
    ASSERT_TRUE(AwaitData() & kLsrDataReady);
    peer_.Send("B");
    std::this_thread::sleep_for(20ms);
    uint8_t status = 0;
    auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!((status = Read(kUartLineStatus)) & kLsrOverrun) && std::chrono::steady_clock::now() < deadline) {
    }
    EXPECT_EQ(status & (kLsrOverrun | kLsrDataReady), kLsrOverrun | kLsrDataReady);
    EXPECT_EQ(Read(kUartData), 'B');
    EXPECT_FALSE(Read(kUartLineStatus) & (kLsrOverrun | kLsrDataReady));
}

// Read promptly, a burst far larger than the UART's one-byte buffer arrives whole.
TEST_F(PseudoTerminalUart, PromptReaderLosesNothingOfABurst) {
    std::string burst;
    for (int i = 0; i < 3000; ++i) burst.push_back(static_cast<char>(i * 7));
    peer_.Send(burst);
    std::string received;
    while (received.size() < burst.size()) {
        uint8_t status = AwaitData();
        if (!(status & kLsrDataReady)) break;
        ASSERT_FALSE(status & kLsrOverrun);
        received.push_back(static_cast<char>(Read(kUartData)));
    }
    EXPECT_EQ(received, burst);
}

TEST_F(PseudoTerminalUart, LoopBackReturnsWrittenBytesAndKeepsThemFromTheLine) {
    Write(kUartModemControl, kMcrLoopBack);
    Write(kUartData, 'Q');
    uint8_t status = Read(kUartLineStatus);
    EXPECT_TRUE(status & kLsrDataReady);
    EXPECT_TRUE(status & kLsrTransmitHoldingEmpty);
    EXPECT_EQ(Read(kUartData), 'Q');
    Write(kUartData, '1');
    Write(kUartData, '2');
    EXPECT_EQ(Read(kUartLineStatus) & (kLsrOverrun | kLsrDataReady), kLsrOverrun | kLsrDataReady);
    EXPECT_EQ(Read(kUartData), '2');
    EXPECT_EQ(peer_.Drain(), "");

    // The line's input waits while the loop is closed.
    peer_.Send("z");
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(Read(kUartLineStatus) & kLsrDataReady);
    Write(kUartModemControl, 0);
    ASSERT_TRUE(AwaitData() & kLsrDataReady);
    EXPECT_EQ(Read(kUartData), 'z');
}

// In loop-back the modem inputs are the UART's own outputs; each change shows
// once in the delta bits, RI's only when it goes inactive.
TEST_F(PseudoTerminalUart, LoopBackModemStatusFollowsModemControl) {
    struct Case {
        uint8_t modemControl;
        uint8_t modemStatus;
    };
    const Case cases[] = {
        {kMcrLoopBack, 0x0B},  // the pty's DCD, DSR and CTS went inactive: three deltas
        {kMcrLoopBack | kMcrDtr, 0x22},
        {kMcrLoopBack | kMcrDtr | kMcrRts, 0x31},
        {kMcrLoopBack | kMcrOut1, 0x43},
        {kMcrLoopBack | kMcrOut2, 0x8C},
        {kMcrLoopBack | kMcrOut2, 0x80},
    };
    EXPECT_EQ(Read(kUartModemStatus) & 0xF0, 0xB0);  // a pty reads as connected
    for (const Case& c : cases) {
        Write(kUartModemControl, c.modemControl);
        EXPECT_EQ(Read(kUartModemStatus), c.modemStatus) << "modem control " << int(c.modemControl);
    }
}

TEST_F(PseudoTerminalUart, WordLengthMasksBothDirections) {
    Write(kUartLineControl, 0x02);  // 7 data bits
    Write(kUartData, 0xC1);
    EXPECT_EQ(peer_.Receive(1), "\x41");
    peer_.Send("\xFF");
    ASSERT_TRUE(AwaitData() & kLsrDataReady);
    EXPECT_EQ(Read(kUartData), 0x7F);
}

TEST_F(PseudoTerminalUart, BreakReachesThePeerAsANulByte) {
    Write(kUartLineControl, 0x03 | kLcrBreak);
    Write(kUartLineControl, 0x03 | kLcrBreak);  // still on: no second break
    Write(kUartLineControl, 0x03);
    EXPECT_EQ(peer_.Drain(), std::string(1, '\0'));
}

TEST_F(PseudoTerminalUart, DivisorLatchSharesTheFirstTwoOffsets) {
    Write(kUartInterruptEnable, 0x05);
    SetDivisor(0x1234);
    EXPECT_EQ(Read(kUartInterruptEnable), 0x05);
    Write(kUartLineControl, 0x83);
    EXPECT_EQ(Read(kUartData), 0x34);
    EXPECT_EQ(Read(kUartInterruptEnable), 0x12);
    Write(kUartLineControl, 0x03);
    EXPECT_EQ(Read(kUartInterruptId), 0x01);  // never an interrupt pending
    Write(kUartScratch, 0x5A);
    EXPECT_EQ(Read(kUartScratch), 0x5A);
}

TEST_F(PseudoTerminalUart, CharacterTimeFollowsDivisorAndFrame) {
    // 1,020,484 Hz over the baud rate, times the bits of a character.
    struct Case {
        uint16_t divisor;
        uint8_t lineControl;
        uint64_t cycles;
    } cases[] = {
        {12, 0x03, 1063},  // 8N1, 10 bits at 9,600 baud: 1,063.0
        {12, 0x1F, 1276},  // 8E2, 12 bits: 1,275.6
        {6, 0x03, 532},    // 19,200 baud: 531.5
        {96, 0x00, 5953},  // 5N1, 7 bits at 1,200 baud: 5,952.8
    };
    for (const Case& c : cases) {
        SetDivisor(c.divisor);
        Write(kUartLineControl, c.lineControl);
        EXPECT_EQ(uart_.CharacterCycles(), c.cycles) << "divisor " << c.divisor << ", line control " << int(c.lineControl);
    }
}

// The line takes the bytes that wait on the host one a character time, in
// emulated cycles: however soon the program looks, the next is there no sooner.
TEST_F(PseudoTerminalUart, ReceivedBytesFollowEachOtherACharacterTimeApart) {
    SetDivisor(6);  // 19,200 baud, 8N1: 532 cycles a character
    peer_.Send("abc");
    std::this_thread::sleep_for(20ms);  // all three wait on the host
    std::vector<uint64_t> readyAt;
    std::string received;
    for (int polls = 0; received.size() < 3 && polls < 10'000; ++polls) {
        if (!(Read(kUartLineStatus) & kLsrDataReady)) continue;
        readyAt.push_back(cycle_);
        received.push_back(static_cast<char>(Read(kUartData)));
    }
    ASSERT_EQ(received, "abc");
    // The polls fall on every fourth cycle, so on the very cycle each is taken.
    EXPECT_EQ(readyAt[1] - readyAt[0], 532u);
    EXPECT_EQ(readyAt[2] - readyAt[1], 532u);
}

// The holding register empties as the shift register takes its byte; the
// shift register holds each for a character time.
TEST_F(PseudoTerminalUart, TheTransmitterTakesAByteACharacterTime) {
    SetDivisor(6);  // 532 cycles a character
    cycle_ = 10'000;
    Write(kUartData, 'x');  // at 10,004: straight into the idle shift register
    EXPECT_EQ(uart_.Read(kUartLineStatus, 10'004) & (kLsrTransmitHoldingEmpty | kLsrTransmitterEmpty),
              kLsrTransmitHoldingEmpty);
    uart_.Write(kUartData, 'y', 10'100);  // waits in the holding register until 10,536
    struct Look {
        uint64_t cycle;
        uint8_t status;
    } looks[] = {
        {10'101, 0},
        {10'535, 0},
        {10'536, kLsrTransmitHoldingEmpty},
        {11'067, kLsrTransmitHoldingEmpty},
        {11'068, kLsrTransmitHoldingEmpty | kLsrTransmitterEmpty},
    };
    for (const Look& look : looks)
        EXPECT_EQ(uart_.Read(kUartLineStatus, look.cycle) & (kLsrTransmitHoldingEmpty | kLsrTransmitterEmpty),
                  look.status)
            << "at cycle " << look.cycle;
    EXPECT_EQ(peer_.Receive(2), "xy") << "the host has each byte as it is written";
}

// While the peer reads nothing the host fills up; the transmit holding register
// then stays full instead of dropping bytes, and empties once the peer reads.
TEST_F(PseudoTerminalUart, FullHostHoldsTheTransmitterWithoutLosingBytes) {
    std::string sent;
    while (Read(kUartLineStatus) & kLsrTransmitHoldingEmpty) {
        sent.push_back(static_cast<char>('a' + sent.size() % 26));
        Write(kUartData, static_cast<uint8_t>(sent.back()));
        cycle_ += uart_.CharacterCycles();  // the next byte is due once this one has gone
        ASSERT_LT(sent.size(), 16u << 20) << "the host never filled up";
    }
    std::string received = peer_.Receive(sent.size() - 1, 200ms);
    while (!(Read(kUartLineStatus) & kLsrTransmitHoldingEmpty)) received += peer_.Drain();
    received += peer_.Receive(sent.size() - received.size());
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace a2
