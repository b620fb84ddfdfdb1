// The sound card as wiring: its two VIAs in the slot's ROM page, each driving
// its AY-3-8910 through port A (data) and port B (BC1, BDIR, /RESET), the
// writes reaching the host's sound with their cycles, and both VIAs' IRQ
// outputs on the slot's interrupt source.
#include "cards/mockingboard.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/irq_line.h"
#include "core/slot_routing.h"
#include "core/sound_chip_sink.h"
#include "tests/support/configured_machine.h"

namespace a2 {
namespace {

using test::ConfiguredMachine;

struct RecordingChips : SoundChipSink {
    using Event = std::tuple<uint64_t, int, int, int>;  // cycle, chip, register (-1: reset), value
    std::vector<Event> events;
    void ChipWrite(uint64_t cycle, uint8_t chip, uint8_t reg, uint8_t value) override {
        events.emplace_back(cycle, chip, reg, value);
    }
    void ChipReset(uint64_t cycle, uint8_t chip) override { events.emplace_back(cycle, chip, -1, 0); }
};

class MockingboardTest : public ::testing::Test {
protected:
    MockingboardTest() {
        auto outcome = run.Read("[SLOT 4]\nTYPE=MOCKINGBOARD\n");
        EXPECT_FALSE(outcome.exited) << outcome.standardError;
        m.platform.soundChips = &chips;
    }
    // The usual sequence: the register number latched, then the value written.
    void WriteChip(uint16_t via, uint8_t reg, uint8_t value) {
        WriteMemory(m, via + 1, reg);
        WriteMemory(m, via + 0, 0x07);  // latch address
        WriteMemory(m, via + 0, 0x04);  // inactive
        WriteMemory(m, via + 1, value);
        WriteMemory(m, via + 0, 0x06);  // write
        WriteMemory(m, via + 0, 0x04);
    }
    void SetUpPorts(uint16_t via) {
        WriteMemory(m, via + 3, 0xFF);  // port A out
        WriteMemory(m, via + 2, 0x07);  // port B bits 0-2 out
        WriteMemory(m, via + 0, 0x00);  // /RESET low
        WriteMemory(m, via + 0, 0x04);
    }

    ConfiguredMachine run;
    Machine& m = run.m;
    RecordingChips chips;
};

TEST_F(MockingboardTest, InstalledByItsKeywordAndNoneByDefault) {
    EXPECT_TRUE(run.Holds(4, kDeviceMockingboard));
    ConfiguredMachine plain;
    ASSERT_FALSE(plain.ReadWithoutFile().exited);
    for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(plain.Holds(slot, kDeviceMockingboard)) << slot;
}

TEST_F(MockingboardTest, TwoViasInTheRomPageEachRegisterRepeatedEvery16Bytes) {
    WriteMemory(m, 0xC403, 0x5A);  // first VIA's DDRA
    WriteMemory(m, 0xC483, 0xA5);  // second VIA's
    for (uint16_t at = 0xC403; at < 0xC480; at += 16) EXPECT_EQ(ReadMemory(m, at), 0x5A) << std::hex << at;
    for (uint16_t at = 0xC483; at < 0xC500; at += 16) EXPECT_EQ(ReadMemory(m, at), 0xA5) << std::hex << at;
    EXPECT_EQ(m.Ram()[0xC403], 0);  // nothing stored into memory
}

TEST_F(MockingboardTest, BusProtocolWritesEachViasOwnChipAtTheWritesCycle) {
    SetUpPorts(0xC400);
    SetUpPorts(0xC480);
    uint64_t start = m.cpu.Cycles();
    WriteChip(0xC400, Ay38910::kAmplitudeA, 0x0F);
    WriteChip(0xC480, Ay38910::kToneFineC, 0x42);
    EXPECT_EQ(Mockingboard(m, 4).ay[0].Register(Ay38910::kAmplitudeA), 0x0F);
    EXPECT_EQ(Mockingboard(m, 4).ay[1].Register(Ay38910::kToneFineC), 0x42);
    EXPECT_EQ(Mockingboard(m, 4).ay[1].Register(Ay38910::kAmplitudeA), 0);
    const std::vector<RecordingChips::Event> expected = {
        {start, 0, -1, 0}, {start, 1, -1, 0}, {start, 0, Ay38910::kAmplitudeA, 0x0F}, {start, 1, Ay38910::kToneFineC, 0x42}};
    EXPECT_EQ(chips.events, expected);
}

TEST_F(MockingboardTest, WritesOnlyInTheWriteFunctionAndResetsWithResetLow) {
    SetUpPorts(0xC400);
    WriteMemory(m, 0xC401, Ay38910::kAmplitudeB);
    WriteMemory(m, 0xC400, 0x07);
    WriteMemory(m, 0xC401, 0x0C);  // still latching: this is an address, not a value
    WriteMemory(m, 0xC400, 0x04);
    WriteMemory(m, 0xC401, 0x09);  // inactive: nothing
    WriteMemory(m, 0xC400, 0x05);  // read function: nothing written
    EXPECT_EQ(chips.events.size(), 1u);  // the reset only
    WriteChip(0xC400, Ay38910::kAmplitudeB, 0x0A);
    EXPECT_EQ(Mockingboard(m, 4).ay[0].Register(Ay38910::kAmplitudeB), 0x0A);
    WriteMemory(m, 0xC400, 0x00);
    EXPECT_EQ(Mockingboard(m, 4).ay[0].Register(Ay38910::kAmplitudeB), 0);
    EXPECT_EQ(std::get<2>(chips.events.back()), -1);
}

TEST_F(MockingboardTest, ReadFunctionPutsTheLatchedRegisterOnPortA) {
    SetUpPorts(0xC480);
    WriteChip(0xC480, Ay38910::kEnvelopeFine, 0x9C);
    WriteMemory(m, 0xC481, Ay38910::kEnvelopeFine);
    WriteMemory(m, 0xC480, 0x07);
    WriteMemory(m, 0xC480, 0x04);
    WriteMemory(m, 0xC483, 0x00);  // port A in
    EXPECT_EQ(ReadMemory(m, 0xC481), 0xFF);  // inactive: the pull-ups
    WriteMemory(m, 0xC480, 0x05);  // read function
    EXPECT_EQ(ReadMemory(m, 0xC481), 0x9C);
    EXPECT_EQ(ReadMemory(m, 0xC48F), 0x9C);
}

TEST_F(MockingboardTest, EitherViasTimerHoldsTheSlotsInterruptSource) {
    uint64_t now = m.cpu.Cycles();
    EXPECT_EQ(m.irq.from[4], IrqLine::kNever);
    WriteMemory(m, 0xC48E, 0xC0);  // second VIA: timer 1 interrupts on
    WriteMemory(m, 0xC484, 0x00);
    WriteMemory(m, 0xC485, 0x10);  // N = $1000
    EXPECT_EQ(m.irq.from[4], now + 0x1000 + 2);
    WriteMemory(m, 0xC40E, 0xA0);  // first VIA: timer 2 interrupts on
    WriteMemory(m, 0xC408, 0x00);
    WriteMemory(m, 0xC409, 0x01);  // N = $0100, sooner
    EXPECT_EQ(m.irq.from[4], now + 0x100 + 2);
    ResetSlots(m);
    EXPECT_EQ(m.irq.from[4], IrqLine::kNever);
    EXPECT_EQ(m.irq.earliest, IrqLine::kNever);
}

}  // namespace
}  // namespace a2
