// The sound chip saves and restores itself: a copy runs on as the chip does.
#include <gtest/gtest.h>

#include <vector>

#include "chips/ay38910/ay38910.h"

namespace a2 {
namespace {

// A tone on A, noise on B, an envelope on C, run part way through a step.
Ay38910 Playing() {
    Ay38910 chip;
    chip.Reset();
    for (auto [reg, value] : std::vector<std::pair<uint8_t, uint8_t>>{
             {0, 0x23}, {1, 0x01}, {6, 0x07}, {7, 0x2E}, {8, 0x0F}, {9, 0x0A}, {10, 0x10}, {11, 0x30}, {13, 0x0E}})
        chip.Write(reg, value);
    chip.Bus(Ay38910::kLatchAddress, 0x09);
    chip.Run(12345);
    return chip;
}

std::vector<uint8_t> Saved(const Ay38910& chip) {
    StateWriter out;
    chip.Save(out);
    return out.Data();
}

TEST(Ay38910State, ARestoredChipSoundsOnAsTheOneSaved) {
    Ay38910 chip = Playing();
    std::vector<uint8_t> bytes = Saved(chip);
    StateReader in(bytes.data(), bytes.size());
    Ay38910 copy;
    copy.Load(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.LatchedAddress(), 9);
    EXPECT_EQ(copy.BusRead(), 0x0A);
    for (uint8_t reg = 0; reg < 16; ++reg) EXPECT_EQ(copy.Register(reg), chip.Register(reg)) << int(reg);
    // 3 of every 8 clocks apart, for a while: the same output, step by step.
    for (int run = 0; run < 2000; ++run) {
        ASSERT_EQ(copy.Run(3 + run % 8), chip.Run(3 + run % 8)) << run;
        ASSERT_EQ(copy.EnvelopeLevel(), chip.EnvelopeLevel());
    }
}

TEST(Ay38910State, RefusesWhatNoChipHolds) {
    const std::vector<uint8_t> good = Saved(Playing());
    // Offsets: 16 registers, the address, selected, 3 x (counter, output), the
    // noise counter, the shift register, envelope counter, step, 3 flags, phase, output.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"a bit register 1 has not", 1, 0x10},
        {"an address above 15", 16, 0x10},
        {"a 13-bit tone counter", 19, 0x10},
        {"a 6-bit noise counter", 27, 0x20},
        {"a shift register of 0", 28, 0x00},
        {"an envelope step of 16", 34, 16},
        {"a phase of 8", 38, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.what == std::string("a shift register of 0")) std::fill(bytes.begin() + 28, bytes.begin() + 32, 0);
        else bytes[c.at] = c.value;
        StateReader in(bytes.data(), bytes.size());
        Ay38910 copy;
        EXPECT_THROW(copy.Load(in), StateError);
    }
    StateReader shortened(good.data(), good.size() - 1);
    Ay38910 copy;
    EXPECT_THROW(copy.Load(shortened), StateError);
}

}  // namespace
}  // namespace a2
