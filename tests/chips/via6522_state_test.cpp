// The VIA saves and restores itself: a copy counts, reads and interrupts as the chip does.
#include <gtest/gtest.h>

#include <vector>

#include "chips/via6522/via6522.h"

namespace a2 {
namespace {

std::vector<uint8_t> Saved(const Via6522& via) {
    StateWriter out;
    via.Save(out);
    return out.Data();
}

TEST(Via6522State, ARestoredChipCountsAndInterruptsAsTheOneSaved) {
    Via6522 via;
    via.Reset(0);
    via.Write(Via6522::kDdra, 0xF0, 1);
    via.Write(Via6522::kOra, 0xA5, 2);
    via.Write(Via6522::kAuxControl, Via6522::kAcrT1FreeRun, 3);
    via.Write(Via6522::kInterruptEnable, 0x80 | Via6522::kIrqTimer1 | Via6522::kIrqTimer2, 4);
    via.Write(Via6522::kT1CounterLow, 0x00, 5);
    via.Write(Via6522::kT1CounterHigh, 0x01, 6);  // $0100, loaded at cycle 7
    via.Write(Via6522::kT2Low, 0x80, 7);
    via.Write(Via6522::kT2High, 0x00, 8);  // $0080, one-shot
    (void)via.Read(Via6522::kT1CounterHigh, 100);
    std::vector<uint8_t> bytes = Saved(via);
    StateReader in(bytes.data(), bytes.size());
    Via6522 copy;
    copy.Load(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.PortAPins(), 0xAF);  // high nibble out $A, low nibble pulled up
    EXPECT_EQ(copy.IrqFrom(), via.IrqFrom());
    // Timer 1 times out at 7 + $100 + 1 = 264 and every $102 after; both copies alike.
    for (uint64_t cycle = 101; cycle < 1500; cycle += 37)
        for (uint8_t reg : {Via6522::kT1CounterLow, Via6522::kT2Low, Via6522::kInterruptFlags})
            ASSERT_EQ(copy.Read(reg, cycle), via.Read(reg, cycle)) << cycle << " " << int(reg);
}

TEST(Via6522State, RefusesWhatNoChipHolds) {
    Via6522 via;
    via.Reset(0);
    const std::vector<uint8_t> good = Saved(via);
    // Offsets: nine registers (IFR at 7, IER at 8), the IRQ output and its
    // cycle, then timer 1: its count (8 bytes) from 18.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"bit 7 in the interrupt flags", 7, 0x80},
        {"bit 7 in the interrupt enable", 8, 0x80},
        {"a count above $FFFF", 20, 0x01},
        {"an IRQ output neither high nor low", 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        StateReader in(bytes.data(), bytes.size());
        Via6522 copy;
        EXPECT_THROW(copy.Load(in), StateError);
    }
    StateReader shortened(good.data(), good.size() - 1);
    Via6522 copy;
    EXPECT_THROW(copy.Load(shortened), StateError);
}

}  // namespace
}  // namespace a2
