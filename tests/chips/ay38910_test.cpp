// The AY-3-8910 against its data sheet: the bus functions, the register
// widths, tone frequency clock / (16 x TP), the noise shift register's
// sequence, the sixteen envelope shapes, the mixer and the converter's levels.
#include "chips/ay38910/ay38910.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace a2 {
namespace {

using Ay = Ay38910;

// Level samples of channel A every `every` clocks.
std::vector<uint8_t> Levels(Ay& ay, int samples, uint32_t every) {
    std::vector<uint8_t> levels;
    for (int i = 0; i < samples; ++i) {
        levels.push_back(ay.ChannelLevel(0));
        ay.Run(every);
    }
    return levels;
}

TEST(Ay38910Bus, LatchWriteAndReadThroughTheBusFunctions) {
    Ay ay;
    ay.Reset();
    EXPECT_FALSE(ay.Bus(Ay::kLatchAddress, Ay::kAmplitudeB));
    EXPECT_FALSE(ay.Bus(Ay::kInactive, 0x0F));  // nothing happens while inactive
    EXPECT_EQ(ay.Register(Ay::kAmplitudeB), 0);
    EXPECT_TRUE(ay.Bus(Ay::kWriteToChip, 0x0C));
    EXPECT_EQ(ay.Register(Ay::kAmplitudeB), 0x0C);
    EXPECT_FALSE(ay.Bus(Ay::kReadFromChip, 0x00));  // a read writes nothing
    EXPECT_EQ(ay.BusRead(), 0x0C);
    // An address whose high nibble is not 0000 deselects the chip.
    ay.Bus(Ay::kLatchAddress, 0x19);
    EXPECT_FALSE(ay.Bus(Ay::kWriteToChip, 0x05));
    EXPECT_EQ(ay.BusRead(), 0xFF);
    EXPECT_EQ(ay.Register(Ay::kAmplitudeB), 0x0C);
    ay.Bus(Ay::kLatchAddress, Ay::kAmplitudeB);
    EXPECT_EQ(ay.BusRead(), 0x0C);
    ay.Reset();
    EXPECT_EQ(ay.Register(Ay::kAmplitudeB), 0);
}

TEST(Ay38910Registers, KeepOnlyTheBitsTheyHave) {
    // Coarse tone 4 bits, noise 5, amplitudes 5, envelope shape 4, the rest 8.
    const uint8_t widths[16] = {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};
    Ay ay;
    for (uint8_t reg = 0; reg < 16; ++reg) {
        ay.Write(reg, 0xFF);
        EXPECT_EQ(ay.Register(reg), widths[reg]) << int(reg);
        ay.Write(reg, 0x00);
        EXPECT_EQ(ay.Register(reg), 0) << int(reg);
    }
}

TEST(Ay38910Levels, ThreeDecibelsAStepFromFullScale) {
    EXPECT_FLOAT_EQ(Ay::kLevels[15], 1.0f);
    EXPECT_NEAR(Ay::kLevels[14], 0.7071, 1e-4);
    EXPECT_FLOAT_EQ(Ay::kLevels[13], 0.5f);
    EXPECT_FLOAT_EQ(Ay::kLevels[11], 0.25f);
    EXPECT_FLOAT_EQ(Ay::kLevels[7], 1.0f / 16);
    EXPECT_FLOAT_EQ(Ay::kLevels[1], 1.0f / 128);
    EXPECT_FLOAT_EQ(Ay::kLevels[0], 0.0f);
}

// Tone only on channel `channel` at full amplitude.
Ay ToneOn(int channel, uint16_t period) {
    Ay ay;
    ay.Reset();
    ay.Write(static_cast<uint8_t>(2 * channel), static_cast<uint8_t>(period));
    ay.Write(static_cast<uint8_t>(2 * channel + 1), static_cast<uint8_t>(period >> 8));
    ay.Write(Ay::kMixer, static_cast<uint8_t>(0x3F & ~(1u << channel)));
    ay.Write(static_cast<uint8_t>(Ay::kAmplitudeA + channel), 15);
    return ay;
}

TEST(Ay38910Tone, EachChannelFlipsEvery8TimesItsPeriodInClocks) {
    for (int channel = 0; channel < 3; ++channel)
        for (uint16_t period : {1, 2, 100, 0x0FFF}) {
            Ay ay = ToneOn(channel, period);
            uint8_t last = ay.ChannelLevel(channel);
            std::vector<uint64_t> flips;
            for (uint64_t clock = 1; flips.size() < 5 && clock < 1'000'000; ++clock) {
                ay.Run(1);
                if (ay.ChannelLevel(channel) != last) flips.push_back(clock), last = ay.ChannelLevel(channel);
            }
            ASSERT_EQ(flips.size(), 5u);
            for (size_t i = 1; i < flips.size(); ++i)
                EXPECT_EQ(flips[i] - flips[i - 1], 8u * period) << channel << " " << period;
            // The other channels stay silent.
            for (int other = 0; other < 3; ++other) {
                if (other == channel) continue;
                EXPECT_EQ(ay.ChannelLevel(other), 0);
            }
        }
}

TEST(Ay38910Tone, PeriodZeroSoundsAsPeriodOne) {
    Ay zero = ToneOn(1, 0), one = ToneOn(1, 1);
    EXPECT_EQ(Levels(zero, 64, 1), Levels(one, 64, 1));
}

TEST(Ay38910Tone, RunSumsTheOutputOverTheClocks) {
    Ay ay = ToneOn(0, 100);  // half periods of 800 clocks
    double first = ay.Run(800), second = ay.Run(800);
    EXPECT_DOUBLE_EQ(first + second, 800.0);  // one half period at full scale
    EXPECT_TRUE(first == 0 || second == 0);
}

TEST(Ay38910Noise, SeventeenBitShiftRegisterRepeatsAfter131071Shifts) {
    Ay ay;
    ay.Reset();
    ay.Write(Ay::kNoisePeriod, 1);   // a shift every 16 clocks
    ay.Write(Ay::kMixer, 0x3F & ~0x08);  // noise alone on channel A
    ay.Write(Ay::kAmplitudeA, 15);
    constexpr int kPeriod = 131071;  // 2^17 - 1, a prime: no shorter period
    std::vector<uint8_t> bits;
    for (int i = 0; i < 2 * kPeriod; ++i) {
        bits.push_back(ay.ChannelLevel(0) != 0);
        ay.Run(16);
    }
    int ones = 0;
    for (int i = 0; i < kPeriod; ++i) {
        ones += bits[i];
        ASSERT_EQ(bits[i], bits[i + kPeriod]) << i;
    }
    // A maximal-length sequence holds 2^16 ones and 2^16 - 1 zeros a period.
    EXPECT_EQ(ones, 65536);
}

TEST(Ay38910Noise, NoisePeriodSetsTheShiftRate) {
    // Period 31: a shift only every 16 x 31 clocks.
    Ay ay;
    ay.Reset();
    ay.Write(Ay::kNoisePeriod, 31);
    ay.Write(Ay::kMixer, 0x3F & ~0x08);
    ay.Write(Ay::kAmplitudeA, 15);
    std::vector<uint8_t> levels = Levels(ay, 4000, 16);
    int changes = 0;
    for (size_t i = 1; i < levels.size(); ++i) {
        if (levels[i] == levels[i - 1]) continue;
        ++changes;
        EXPECT_EQ(i % 31, 0u) << i;
    }
    EXPECT_GT(changes, 20);
}

TEST(Ay38910Mixer, ToneAndNoiseGateTheChannelTogether) {
    // Both disabled: the channel sounds its amplitude all the time.
    Ay ay;
    ay.Reset();
    ay.Write(Ay::kMixer, 0x3F);
    ay.Write(Ay::kAmplitudeC, 9);
    EXPECT_EQ(ay.ChannelLevel(2), 9);
    EXPECT_DOUBLE_EQ(ay.Run(1000), 1000 * double{Ay::kLevels[9]});
    // An amplitude of 0 is silent whatever the mixer says.
    ay.Write(Ay::kAmplitudeC, 0);
    EXPECT_EQ(ay.Run(1000), 0.0);
}

struct Shape {
    uint8_t shape;
    const char* ramps;  // the level at each step, in hex, for three ramps of 16
};

// The data sheet's drawings: \ a ramp down, / up, _ held at 0, - held at 15.
const Shape kShapes[] = {
    {0x0, "FEDCBA9876543210" "0000000000000000" "0000000000000000"},  // \___
    {0x3, "FEDCBA9876543210" "0000000000000000" "0000000000000000"},
    {0x4, "0123456789ABCDEF" "0000000000000000" "0000000000000000"},  // /___
    {0x7, "0123456789ABCDEF" "0000000000000000" "0000000000000000"},
    {0x8, "FEDCBA9876543210" "FEDCBA9876543210" "FEDCBA9876543210"},  // \\\\ .
    {0x9, "FEDCBA9876543210" "0000000000000000" "0000000000000000"},  // \___
    {0xA, "FEDCBA9876543210" "0123456789ABCDEF" "FEDCBA9876543210"},  // \/\/
    {0xB, "FEDCBA9876543210" "FFFFFFFFFFFFFFFF" "FFFFFFFFFFFFFFFF"},  // \---
    {0xC, "0123456789ABCDEF" "0123456789ABCDEF" "0123456789ABCDEF"},  // ////
    {0xD, "0123456789ABCDEF" "FFFFFFFFFFFFFFFF" "FFFFFFFFFFFFFFFF"},  // /---
    {0xE, "0123456789ABCDEF" "FEDCBA9876543210" "0123456789ABCDEF"},  // /\/\ .
    {0xF, "0123456789ABCDEF" "0000000000000000" "0000000000000000"},  // /___
};

TEST(Ay38910Envelope, EverySixteenShapesFollowsItsDrawing) {
    for (const Shape& s : kShapes) {
        Ay ay;
        ay.Reset();
        ay.Write(Ay::kMixer, 0x3F);
        ay.Write(Ay::kAmplitudeA, Ay::kAmplitudeUsesEnvelope);
        ay.Write(Ay::kEnvelopeFine, 2);  // a step every 16 x 2 clocks
        ay.Write(Ay::kEnvelopeShape, s.shape);
        std::string seen;
        for (uint8_t level : Levels(ay, 48, 32)) seen += "0123456789ABCDEF"[level];
        EXPECT_EQ(seen, s.ramps) << "shape " << int(s.shape);
    }
}

TEST(Ay38910Envelope, WritingTheShapeRestartsIt) {
    Ay ay;
    ay.Reset();
    ay.Write(Ay::kEnvelopeFine, 1);
    ay.Write(Ay::kEnvelopeShape, 0xC);
    ay.Run(16 * 7);
    EXPECT_EQ(ay.EnvelopeLevel(), 7);
    ay.Write(Ay::kEnvelopeShape, 0xC);
    EXPECT_EQ(ay.EnvelopeLevel(), 0);
}

TEST(Ay38910Envelope, PeriodSetsTheStepRate) {
    // Envelope frequency clock / (256 x EP): a whole ramp of 16 steps.
    Ay ay;
    ay.Reset();
    ay.Write(Ay::kEnvelopeFine, 0x00);
    ay.Write(Ay::kEnvelopeCoarse, 0x01);  // EP = 256
    ay.Write(Ay::kEnvelopeShape, 0xC);
    ay.Run(256 * 256 - 1);
    EXPECT_EQ(ay.EnvelopeLevel(), 15);
    ay.Run(1);
    EXPECT_EQ(ay.EnvelopeLevel(), 0);
}

}  // namespace
}  // namespace a2
