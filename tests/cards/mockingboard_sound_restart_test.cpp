// A restored state sends the machine's time back: the card's sound forgets the
// writes of the time line it left and plays the ones given after the jump.
#include <gtest/gtest.h>

#include "cards/mockingboard_sound.h"

namespace a2 {
namespace {

// Tone A on chip 0 at full level from this cycle.
void Tone(MockingboardSound& card, uint64_t cycle) {
    card.ChipWrite(cycle, 0, Ay38910::kToneFineA, 0x40);
    card.ChipWrite(cycle, 0, Ay38910::kMixer, 0x3E);
    card.ChipWrite(cycle, 0, Ay38910::kAmplitudeA, 0x0F);
}

double Loudest(MockingboardSound& card, double from, double to) {
    double most = 0;
    for (double at = from; at < to; at += 21) {
        double left = 0, right = 0;
        card.Span(at, at + 21, left, right);
        most = std::max(most, left);
    }
    return most;
}

TEST(MockingboardSoundRestart, TheWritesBeforeTheJumpAreForgotten) {
    MockingboardSound card;
    // Far ahead on the old line: silence, not yet heard.
    card.ChipWrite(2'000'000, 0, Ay38910::kAmplitudeA, 0x00);
    card.Restart(1'000);
    Tone(card, 1'000);
    EXPECT_EQ(Loudest(card, 0, 960), 0.0);  // silent until the write
    EXPECT_GT(Loudest(card, 1'000, 20'000), 0.3);  // then the tone, the old line's write gone
}

TEST(MockingboardSoundRestart, WithoutAJumpTheQueueKeepsItsOrder) {
    MockingboardSound card;
    Tone(card, 1'000);
    card.ChipWrite(10'000, 0, Ay38910::kAmplitudeA, 0x00);
    EXPECT_GT(Loudest(card, 1'000, 9'000), 0.3);
    EXPECT_EQ(Loudest(card, 10'100, 20'000), 0.0);
}

}  // namespace
}  // namespace a2
