// The software 8250 behind a pseudo-terminal, driven register by register with
// a terminal program's end of the pseudo-terminal as the far end of the line.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "host/serial/serial_port_set.h"
#include "tests/support/serial_peer.h"

namespace a2 {
namespace {

using namespace std::chrono_literals;
using test::SerialPeer;

class PseudoTerminalUart : public ::testing::Test {
protected:
    PseudoTerminalUart() : ports_({"pty", "none", "none", "none"}), uart_(*ports_.Port(0)), peer_(ports_.PseudoTerminalPath(0)) {}

    // Polls the line status as a program does until data is ready.
    uint8_t AwaitData() {
        auto deadline = std::chrono::steady_clock::now() + 2s;
        uint8_t status;
        while (!((status = uart_.Read(kUartLineStatus)) & kLsrDataReady) && std::chrono::steady_clock::now() < deadline) {
        }
        return status;
    }

    void SetDivisor(uint16_t divisor) {
        uint8_t lineControl = uart_.Read(kUartLineControl);
        uart_.Write(kUartLineControl, lineControl | kLcrDivisorAccess);
        uart_.Write(kUartData, static_cast<uint8_t>(divisor));
        uart_.Write(kUartInterruptEnable, static_cast<uint8_t>(divisor >> 8));
        uart_.Write(kUartLineControl, lineControl);
    }

    SerialPortSet ports_;
    SerialUart& uart_;
    SerialPeer peer_;
};

TEST_F(PseudoTerminalUart, TransmittedBytesReachThePeerInOrder) {
    ASSERT_TRUE(peer_.IsOpen());
    for (char c : std::string("Hello\r\n\x00\xFF", 9)) {
        ASSERT_TRUE(uart_.Read(kUartLineStatus) & kLsrTransmitHoldingEmpty);
        uart_.Write(kUartData, static_cast<uint8_t>(c));
    }
    EXPECT_EQ(peer_.Receive(9), std::string("Hello\r\n\x00\xFF", 9));
}

TEST_F(PseudoTerminalUart, BytesFromThePeerAreReadOneByOneWithDataReady) {
    EXPECT_FALSE(uart_.Read(kUartLineStatus) & kLsrDataReady);
    peer_.Send("ab\xFF");
    for (char expected : std::string("ab\xFF")) {
        uint8_t status = AwaitData();
        ASSERT_TRUE(status & kLsrDataReady);
        EXPECT_FALSE(status & kLsrOverrun);
        EXPECT_EQ(uart_.Read(kUartData), static_cast<uint8_t>(expected));
    }
    EXPECT_FALSE(uart_.Read(kUartLineStatus) & kLsrDataReady);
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
    while (!((status = uart_.Read(kUartLineStatus)) & kLsrOverrun) && std::chrono::steady_clock::now() < deadline) {
    }
    EXPECT_EQ(status & (kLsrOverrun | kLsrDataReady), kLsrOverrun | kLsrDataReady);
    EXPECT_EQ(uart_.Read(kUartData), 'B');
    EXPECT_FALSE(uart_.Read(kUartLineStatus) & (kLsrOverrun | kLsrDataReady));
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
        received.push_back(static_cast<char>(uart_.Read(kUartData)));
    }
    EXPECT_EQ(received, burst);
}

TEST_F(PseudoTerminalUart, LoopBackReturnsWrittenBytesAndKeepsThemFromTheLine) {
    uart_.Write(kUartModemControl, kMcrLoopBack);
    uart_.Write(kUartData, 'Q');
    uint8_t status = uart_.Read(kUartLineStatus);
    EXPECT_TRUE(status & kLsrDataReady);
    EXPECT_TRUE(status & kLsrTransmitHoldingEmpty);
    EXPECT_EQ(uart_.Read(kUartData), 'Q');
    uart_.Write(kUartData, '1');
    uart_.Write(kUartData, '2');
    EXPECT_EQ(uart_.Read(kUartLineStatus) & (kLsrOverrun | kLsrDataReady), kLsrOverrun | kLsrDataReady);
    EXPECT_EQ(uart_.Read(kUartData), '2');
    EXPECT_EQ(peer_.Drain(), "");

    // The line's input waits while the loop is closed.
    peer_.Send("z");
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(uart_.Read(kUartLineStatus) & kLsrDataReady);
    uart_.Write(kUartModemControl, 0);
    ASSERT_TRUE(AwaitData() & kLsrDataReady);
    EXPECT_EQ(uart_.Read(kUartData), 'z');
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
    EXPECT_EQ(uart_.Read(kUartModemStatus) & 0xF0, 0xB0);  // a pty reads as connected
    for (const Case& c : cases) {
        uart_.Write(kUartModemControl, c.modemControl);
        EXPECT_EQ(uart_.Read(kUartModemStatus), c.modemStatus) << "modem control " << int(c.modemControl);
    }
}

TEST_F(PseudoTerminalUart, WordLengthMasksBothDirections) {
    uart_.Write(kUartLineControl, 0x02);  // 7 data bits
    uart_.Write(kUartData, 0xC1);
    EXPECT_EQ(peer_.Receive(1), "\x41");
    peer_.Send("\xFF");
    ASSERT_TRUE(AwaitData() & kLsrDataReady);
    EXPECT_EQ(uart_.Read(kUartData), 0x7F);
}

TEST_F(PseudoTerminalUart, BreakReachesThePeerAsANulByte) {
    uart_.Write(kUartLineControl, 0x03 | kLcrBreak);
    uart_.Write(kUartLineControl, 0x03 | kLcrBreak);  // still on: no second break
    uart_.Write(kUartLineControl, 0x03);
    EXPECT_EQ(peer_.Drain(), std::string(1, '\0'));
}

TEST_F(PseudoTerminalUart, DivisorLatchSharesTheFirstTwoOffsets) {
    uart_.Write(kUartInterruptEnable, 0x05);
    SetDivisor(0x1234);
    EXPECT_EQ(uart_.Read(kUartInterruptEnable), 0x05);
    uart_.Write(kUartLineControl, 0x83);
    EXPECT_EQ(uart_.Read(kUartData), 0x34);
    EXPECT_EQ(uart_.Read(kUartInterruptEnable), 0x12);
    uart_.Write(kUartLineControl, 0x03);
    EXPECT_EQ(uart_.Read(kUartInterruptId), 0x01);  // never an interrupt pending
    uart_.Write(kUartScratch, 0x5A);
    EXPECT_EQ(uart_.Read(kUartScratch), 0x5A);
}

TEST_F(PseudoTerminalUart, CharacterTimeFollowsDivisorAndFrame) {
    SetDivisor(12);
    uart_.Write(kUartLineControl, 0x03);  // 8N1: 10 bits at 9,600 baud
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(uart_.CharacterTime()).count(), 1041);
    uart_.Write(kUartLineControl, 0x1F);  // 8E2: 12 bits
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(uart_.CharacterTime()).count(), 1250);
}

// While the peer reads nothing the host fills up; the transmit holding register
// then stays full instead of dropping bytes, and empties once the peer reads.
TEST_F(PseudoTerminalUart, FullHostHoldsTheTransmitterWithoutLosingBytes) {
    std::string sent;
    while (uart_.Read(kUartLineStatus) & kLsrTransmitHoldingEmpty) {
        sent.push_back(static_cast<char>('a' + sent.size() % 26));
        uart_.Write(kUartData, static_cast<uint8_t>(sent.back()));
        ASSERT_LT(sent.size(), 16u << 20) << "the host never filled up";
    }
    std::string received = peer_.Receive(sent.size() - 1, 200ms);
    while (!(uart_.Read(kUartLineStatus) & kLsrTransmitHoldingEmpty)) received += peer_.Drain();
    received += peer_.Receive(sent.size() - received.size());
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace a2
