// The serial card's interrupts through its registers, a pseudo-terminal's far
// end sending: the 6551's command bits enable them (bit 0 DTR for all, bit 1
// clear for receiving, transmitter field 01 for transmitting), the status IRQ
// bit 7 is set by a byte received or the transmit register emptying, and a
// status read clears it together with the slot's interrupt line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cards/serial_card.h"
#include "core/irq_line.h"
#include "tests/cards/serial_card_fixture.h"

namespace a2 {
namespace {

using test::SerialCardMachine;

constexpr int kSlot = 1;
constexpr uint16_t kData = 0xC098;
constexpr uint16_t kStatus = 0xC099;
constexpr uint16_t kCommand = 0xC09A;

constexpr uint8_t kIrq = 0x80, kTransmitEmpty = 0x10, kReceiveFull = 0x08;
constexpr uint64_t kCharacter9600 = 1063;  // 1,020,484 / 9,600 x 10 bits, to the nearest

// Command values: DTR on with receive interrupts (bit 1 clear), transmitter on
// with its interrupt (field 01) or without (10), DTR off.
constexpr uint8_t kReceiveIrq = 0x09, kTransmitIrq = 0x07, kNoIrq = 0x0B, kDtrOff = 0x08;

class SerialInterrupts : public SerialCardMachine {
protected:
    void SetUp() override { ASSERT_TRUE(Configured("[SLOT 1]\nTYPE = SERIAL\nBAUD = 9600\n")); }

    uint64_t LineLowFrom() const { return machine_->irq.from[kSlot]; }

    // The timer ticks, as emulated time goes on, until the card has found
    // what the peer sent (the line falls due) or two seconds have passed.
    bool TickUntilTheLineFallsDue() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (LineLowFrom() == IrqLine::kNever && std::chrono::steady_clock::now() < deadline) {
            Pass(100);
            TickCards(M());
        }
        return LineLowFrom() != IrqLine::kNever;
    }
};

TEST_F(SerialInterrupts, TheDefaultCardIsPolledAndNeverHoldsTheLine) {
    ASSERT_TRUE(Configured(""));
    auto peer = Peer(0);
    peer->Send("A");
    uint8_t status = AwaitStatus(kStatus, kReceiveFull);
    EXPECT_EQ(status & (kIrq | kReceiveFull), kReceiveFull);
    EXPECT_EQ(Read(kData), 'A');
    EXPECT_EQ(M().irq.earliest, IrqLine::kNever);
    EXPECT_EQ(M().slots.tickingSlots, 0);
}

TEST_F(SerialInterrupts, EachByteReceivedSetsTheIrqBitAndTheLineAStatusReadClearsBoth) {
    auto peer = Peer(0);
    Write(kCommand, kReceiveIrq);
    EXPECT_EQ(M().slots.tickingSlots, 1 << kSlot) << "the card looks for bytes on the ticks";
    EXPECT_EQ(LineLowFrom(), IrqLine::kNever);
    peer->Send("AB");
    ASSERT_TRUE(TickUntilTheLineFallsDue());
    uint64_t first = LineLowFrom();
    EXPECT_LE(first, Now());

    EXPECT_EQ(Read(kStatus), kIrq | kReceiveFull | kTransmitEmpty);
    // The read cleared the bit; the line falls again as the second byte comes in.
    EXPECT_EQ(LineLowFrom(), first + kCharacter9600);
    EXPECT_EQ(Read(kStatus), kReceiveFull | kTransmitEmpty);
    EXPECT_EQ(Read(kData), 'A');
    EXPECT_EQ(Read(kStatus), kTransmitEmpty) << "reading the data leaves the bit as it is";

    Pass(first + kCharacter9600 - Now() - 4);  // the next read comes in the byte's cycle
    EXPECT_EQ(Read(kStatus), kIrq | kReceiveFull | kTransmitEmpty);
    EXPECT_EQ(Read(kData), 'B');
    EXPECT_EQ(LineLowFrom(), IrqLine::kNever);
    EXPECT_EQ(Read(kStatus), kTransmitEmpty);

    // Receive interrupts off again: the ticks stop, bytes are polled.
    Write(kCommand, kNoIrq);
    EXPECT_EQ(M().slots.tickingSlots, 0);
}

TEST_F(SerialInterrupts, AByteLeftUnreadKeepsTheLineLowUntilTheStatusIsRead) {
    auto peer = Peer(0);
    Write(kCommand, kReceiveIrq);
    peer->Send("X");
    ASSERT_TRUE(TickUntilTheLineFallsDue());
    uint64_t low = LineLowFrom();
    Pass(10 * kCharacter9600);
    TickCards(M());
    EXPECT_EQ(LineLowFrom(), low);
    EXPECT_EQ(Read(kData), 'X');
    EXPECT_EQ(LineLowFrom(), low);
    EXPECT_EQ(Read(kStatus) & kIrq, kIrq);
    EXPECT_EQ(LineLowFrom(), IrqLine::kNever);
}

TEST_F(SerialInterrupts, WithDtrOffOrReceiveInterruptsOffNothingInterrupts) {
    for (uint8_t command : {kDtrOff, kNoIrq}) {
        SCOPED_TRACE(static_cast<int>(command));
        ASSERT_TRUE(Configured("[SLOT 1]\nTYPE = SERIAL\nBAUD = 9600\n"));
        auto peer = Peer(0);
        Write(kCommand, command);
        peer->Send("Q");
        uint8_t status = AwaitStatus(kStatus, kReceiveFull);
        EXPECT_EQ(status & (kIrq | kReceiveFull), kReceiveFull);
        EXPECT_EQ(M().irq.earliest, IrqLine::kNever);
    }
}

// The transmit register empties as the shift register takes its byte: at once
// on an idle line, a character time after the byte before on a busy one.
TEST_F(SerialInterrupts, TheTransmitRegisterEmptyingInterrupts) {
    auto peer = Peer(0);
    Write(kCommand, kTransmitIrq);  // enabled onto an empty register: at once
    EXPECT_LE(LineLowFrom(), Now());
    EXPECT_EQ(Read(kStatus), kIrq | kTransmitEmpty);
    EXPECT_EQ(Read(kStatus), kTransmitEmpty);
    EXPECT_EQ(LineLowFrom(), IrqLine::kNever);

    Write(kData, 'a');
    uint64_t firstTaken = Now();
    EXPECT_EQ(Read(kStatus), kIrq | kTransmitEmpty);
    Write(kData, 'b');  // waits for 'a' to have had its character time
    EXPECT_EQ(Read(kStatus), 0);
    EXPECT_EQ(LineLowFrom(), firstTaken + kCharacter9600);
    Pass(firstTaken + kCharacter9600 - Now() - 4);
    EXPECT_EQ(Read(kStatus), kIrq | kTransmitEmpty);
    EXPECT_EQ(Read(kStatus), kTransmitEmpty);
    EXPECT_EQ(peer->Receive(2, std::chrono::seconds(2)), "ab");

    // Receive interrupts stay off with field 01: a byte received does not interrupt.
    peer->Send("r");
    uint8_t status = AwaitStatus(kStatus, kReceiveFull);
    EXPECT_EQ(status & kIrq, 0);
    EXPECT_EQ(LineLowFrom(), IrqLine::kNever);
}

}  // namespace
}  // namespace a2
