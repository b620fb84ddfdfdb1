// The 6522 against its data sheet: ports and directions, timer 1 one-shot and
// free-run (N + 1.5 cycles to the first time-out, N + 2 between them), timer 2
// one-shot, the interrupt flag and enable registers and the IRQ output.
#include "chips/via6522/via6522.h"

#include <gtest/gtest.h>

namespace a2 {
namespace {

using V = Via6522;


TEST(Via6522Ports, OutputBitsFromTheRegisterInputBitsFromThePins) {
    struct Case {
        uint8_t direction, output, pins, readB, readA, drivenB;
    };
    // Port B reads its output register where it drives, the pins elsewhere; port
    // A reads its pins (driven by the chip where it is an output); undriven
    // pins stand high.
    const Case cases[] = {
        {0x00, 0xAA, 0x55, 0x55, 0x55, 0xFF},
        {0xFF, 0xAA, 0x55, 0xAA, 0xAA, 0xAA},
        {0xF0, 0xAA, 0x55, 0xA5, 0xA5, 0xAF},
        {0x0F, 0x00, 0xFF, 0xF0, 0xF0, 0xF0},
    };
    for (const Case& c : cases) {
        V via;
        via.Write(V::kDdrb, c.direction, 1);
        via.Write(V::kDdra, c.direction, 1);
        via.Write(V::kOrb, c.output, 2);
        via.Write(V::kOra, c.output, 2);
        EXPECT_EQ(via.Read(V::kOrb, 3, 0xFF, c.pins), c.readB) << int(c.direction);
        EXPECT_EQ(via.Read(V::kOra, 3, c.pins, 0xFF), c.readA) << int(c.direction);
        EXPECT_EQ(via.Read(V::kOraNoHandshake, 3, c.pins, 0xFF), c.readA) << int(c.direction);
        EXPECT_EQ(via.PortBPins(), c.drivenB) << int(c.direction);
        EXPECT_EQ(via.PortAPins(), c.drivenB) << int(c.direction);
        EXPECT_EQ(via.Read(V::kDdrb, 3), c.direction);
        EXPECT_EQ(via.Read(V::kDdra, 3), c.direction);
    }
}

TEST(Via6522Registers, ControlAndLatchRegistersReadBackWhatWasWritten) {
    V via;
    const uint8_t regs[] = {V::kShift, V::kAuxControl, V::kPeripheralControl};
    for (uint8_t value : {0x00, 0x5A, 0xA5, 0xFF})
        for (uint8_t reg : regs) {
            via.Write(reg, value, 10);
            EXPECT_EQ(via.Read(reg, 11), value) << int(reg);
        }
    via.Write(V::kAuxControl, 0, 12);
    via.Write(V::kT1LatchLow, 0x34, 12);
    via.Write(V::kT1LatchHigh, 0x12, 13);
    EXPECT_EQ(via.Read(V::kT1LatchLow, 14), 0x34);
    EXPECT_EQ(via.Read(V::kT1LatchHigh, 14), 0x12);
    // Writing the counter's low byte writes the latch only.
    via.Write(V::kT1CounterLow, 0x78, 15);
    EXPECT_EQ(via.Read(V::kT1LatchLow, 16), 0x78);
}

// Timer 1 loaded with N = $0010 by the write of its high byte at cycle 100.
V LoadedTimer1(uint8_t auxControl) {
    V via;
    via.Write(V::kAuxControl, auxControl, 90);
    via.Write(V::kT1CounterLow, 0x10, 99);
    via.Write(V::kT1CounterHigh, 0x00, 100);
    return via;
}

TEST(Via6522Timer1, OneShotCountsDownTimesOutOnceAndCountsOn) {
    V via = LoadedTimer1(0x00);
    struct Reading {
        uint64_t cycle;
        uint16_t counter;
        bool flag;
    };
    // The counter holds N from the cycle after the write; the flag rises with
    // the step from $0000 to $FFFF, N + 1.5 cycles after the write.
    const Reading readings[] = {
        {101, 0x0010, false}, {110, 0x0007, false}, {117, 0x0000, false},
        {118, 0xFFFF, true},  {119, 0xFFFE, true},  {118 + 0x10000, 0xFFFF, true},
    };
    for (const Reading& r : readings) {
        uint8_t high = via.Read(V::kT1CounterHigh, r.cycle);
        EXPECT_EQ(high, r.counter >> 8) << r.cycle;
        EXPECT_EQ(via.Read(V::kInterruptFlags, r.cycle) & V::kIrqTimer1, r.flag ? V::kIrqTimer1 : 0) << r.cycle;
    }
    // Reading the low counter byte clears the flag; counting on through $FFFF
    // again does not set it.
    EXPECT_EQ(via.Read(V::kT1CounterLow, 200000), static_cast<uint8_t>(0x10 - (200000 - 101)));
    EXPECT_EQ(via.Read(V::kInterruptFlags, 200001), 0);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 200000 + 3 * 0x10000), 0);
}

TEST(Via6522Timer1, FreeRunReloadsTheLatchEveryNPlus2Cycles) {
    V via = LoadedTimer1(V::kAcrT1FreeRun);
    struct Reading {
        uint64_t cycle;
        uint8_t low;
    };
    // 16, 15 ... 0, $FF, then 16 again: 18 cycles from one time-out to the next.
    const Reading readings[] = {{101, 0x10}, {117, 0x00}, {118, 0xFF}, {119, 0x10},
                                {135, 0x00}, {136, 0xFF}, {137, 0x10}, {118 + 18 * 1000, 0xFF}};
    for (const Reading& r : readings) EXPECT_EQ(via.Read(V::kT1CounterLow, r.cycle), r.low) << r.cycle;
}

TEST(Via6522Timer1, FreeRunFlagIsSetAgainAtEveryTimeOut) {
    V via = LoadedTimer1(V::kAcrT1FreeRun);
    for (uint64_t timeOut = 118; timeOut < 118 + 18 * 5; timeOut += 18) {
        EXPECT_EQ(via.Read(V::kInterruptFlags, timeOut - 1), 0) << timeOut;
        EXPECT_EQ(via.Read(V::kInterruptFlags, timeOut), V::kIrqTimer1) << timeOut;
        via.Write(V::kInterruptFlags, V::kIrqTimer1, timeOut + 1);
    }
}

TEST(Via6522Timer1, NewLatchTakesEffectAtTheNextReload) {
    V via = LoadedTimer1(V::kAcrT1FreeRun);
    via.Write(V::kT1LatchLow, 0x20, 105);
    via.Write(V::kT1LatchHigh, 0x00, 106);
    EXPECT_EQ(via.Read(V::kT1CounterLow, 110), 0x07);  // still counting the old N
    EXPECT_EQ(via.Read(V::kT1CounterLow, 119), 0x20);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 118 + 34 - 1), 0);  // cleared at 119; next time-out N + 2 = 34 on
    EXPECT_EQ(via.Read(V::kInterruptFlags, 118 + 34), V::kIrqTimer1);
}

TEST(Via6522Timer2, OneShotTimesOutOnceAfterNPlus1Point5Cycles) {
    V via;
    via.Write(V::kT2Low, 0x00, 10);
    via.Write(V::kT2High, 0x01, 20);  // N = $0100
    EXPECT_EQ(via.Read(V::kT2High, 21), 0x01);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 20 + 0x100 + 1), 0);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 20 + 0x100 + 2), V::kIrqTimer2);
    EXPECT_EQ(via.Read(V::kT2Low, 20 + 0x100 + 3), 0xFE);  // counts on; the read clears the flag
    EXPECT_EQ(via.Read(V::kInterruptFlags, 20 + 0x100 + 4), 0);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 20 + 0x100 + 2 + 0x10000), 0);
    // Writing the high byte again starts another count.
    via.Write(V::kT2High, 0x00, 100000);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 100002), V::kIrqTimer2);  // N = 0: 1.5 cycles
}

TEST(Via6522Interrupts, FlagRegisterBit7AndIrqFollowTheEnabledFlags) {
    V via = LoadedTimer1(0x00);
    EXPECT_EQ(via.Read(V::kInterruptEnable, 101), 0x80);
    EXPECT_EQ(via.IrqFrom(), V::kNever);  // nothing enabled
    EXPECT_EQ(via.Read(V::kInterruptFlags, 118), V::kIrqTimer1);  // flag, but no bit 7
    EXPECT_EQ(via.IrqFrom(), V::kNever);
    via.Write(V::kInterruptEnable, 0x80 | V::kIrqTimer1, 130);  // set
    EXPECT_EQ(via.Read(V::kInterruptEnable, 131), 0x80 | V::kIrqTimer1);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 131), V::kIrqAny | V::kIrqTimer1);
    EXPECT_EQ(via.IrqFrom(), 130u);  // low from the enabling write
    via.Write(V::kInterruptEnable, V::kIrqTimer1, 140);  // bit 7 clear: clear
    EXPECT_EQ(via.Read(V::kInterruptEnable, 141), 0x80);
    EXPECT_EQ(via.IrqFrom(), V::kNever);
    via.Write(V::kInterruptEnable, 0xFF, 150);
    EXPECT_EQ(via.Read(V::kInterruptEnable, 151), 0xFF);
    // Writing ones to the flag register clears those flags, zeros leave them.
    via.Write(V::kInterruptFlags, 0x80 | V::kIrqTimer2, 160);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 161), V::kIrqAny | V::kIrqTimer1);
    via.Write(V::kInterruptFlags, V::kIrqTimer1, 170);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 171), 0);
    EXPECT_EQ(via.IrqFrom(), V::kNever);
}

TEST(Via6522Interrupts, IrqFromForetellsTheNextTimeOutOfAnEnabledTimer) {
    V via;
    via.Write(V::kInterruptEnable, 0x80 | V::kIrqTimer1 | V::kIrqTimer2, 1);
    via.Write(V::kAuxControl, V::kAcrT1FreeRun, 1);
    via.Write(V::kT1CounterLow, 0xE8, 2);
    via.Write(V::kT1CounterHigh, 0x03, 10);  // N = 1000
    EXPECT_EQ(via.IrqFrom(), 10u + 1002);
    via.Write(V::kT2Low, 0x64, 20);
    via.Write(V::kT2High, 0x00, 20);  // N = 100: earlier
    EXPECT_EQ(via.IrqFrom(), 20u + 102);
    EXPECT_EQ(via.Read(V::kInterruptFlags, 500), V::kIrqAny | V::kIrqTimer2);
    EXPECT_EQ(via.IrqFrom(), 122u);  // low since the time-out
    via.Read(V::kT2Low, 501);
    EXPECT_EQ(via.IrqFrom(), 1012u);
    via.Read(V::kT1CounterLow, 1012 + 1002 * 3 + 5);  // clears what the time-outs set
    EXPECT_EQ(via.IrqFrom(), 1012u + 1002 * 4);
}

TEST(Via6522Reset, ClearsPortsControlAndInterruptRegistersButNotTheTimers) {
    V via = LoadedTimer1(V::kAcrT1FreeRun);
    via.Write(V::kDdra, 0xFF, 101);
    via.Write(V::kOra, 0x12, 101);
    via.Write(V::kInterruptEnable, 0xFF, 101);
    via.Reset(105);
    EXPECT_EQ(via.Read(V::kDdra, 106), 0);
    EXPECT_EQ(via.Read(V::kInterruptEnable, 106), 0x80);
    EXPECT_EQ(via.Read(V::kAuxControl, 106), 0);
    EXPECT_EQ(via.Read(V::kT1LatchLow, 106), 0x10);
    EXPECT_EQ(via.Read(V::kT1CounterLow, 106), 0x10 - 5);
    EXPECT_EQ(via.IrqFrom(), V::kNever);
}

}  // namespace
}  // namespace a2
