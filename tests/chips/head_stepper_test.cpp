// The head's stepper motor alone: phases on and off as seek routines switch
// them, and where the head comes to rest.
#include "chips/disk_drive/head_stepper.h"

#include <gtest/gtest.h>

#include <vector>

namespace a2 {
namespace {

// One call to SetPhase; order matters, as the head may move at each switch.
struct Switch {
    int phase;
    bool on;
};

// Position and phases are set directly, so only the listed switches can move the head.
// Intermediate stops are not checked.
int QuarterTrackAfter(int start, uint8_t phases, const std::vector<Switch>& switches) {
    HeadStepperState s;
    s.quarterTrack = static_cast<uint8_t>(start);
    s.phases = phases;
    for (const Switch& sw : switches) SetPhase(s, sw.phase, sw.on);
    return s.quarterTrack;
}

TEST(HeadStepper, WherePhasesLeaveTheHead) {
    // Phase n holds the head at quarter tracks 2n, 2n + 8 and so on. From 8, phase 3 beside phase
    // 0 gives 7, and phase 3 alone gives 6.
    struct Case {
        const char* name;
        int start;
        // Phases already on at the start, bit n for phase n: 0x08 is phase 3, which holds quarter
        // track 158.
        uint8_t phases;
        std::vector<Switch> switches;
        int quarterTrack;
    } cases[] = {
        {"DOS's step up: next phase on, the old one off", 0, 0x01, {{1, true}, {0, false}}, 2},
        {"two half steps make a track", 0, 0x01, {{1, true}, {0, false}, {2, true}, {1, false}}, 4},
        {"step down", 8, 0x01, {{3, true}, {0, false}}, 6},
        {"two adjacent phases hold the head between them", 0, 0x01, {{1, true}}, 1},
        {"and a quarter track on from there", 0, 0x01, {{1, true}, {0, false}, {2, true}}, 3},
        {"the same phase twice moves nothing", 4, 0x04, {{2, true}, {2, true}}, 4},
        {"a phase switched off moves nothing", 4, 0x04, {{2, false}}, 4},
        {"the opposite phase pulls neither way", 4, 0x04, {{2, false}, {0, true}}, 4},
        {"track 0 stops the head", 0, 0x01, {{3, true}, {0, false}, {2, true}, {3, false}}, 0},
        {"so does quarter track 159", 158, 0x08, {{0, true}, {3, false}, {1, true}, {0, false}}, 159},
        {"three phases on: the middle one holds", 2, 0x02, {{0, true}, {2, true}}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(QuarterTrackAfter(c.start, c.phases, c.switches), c.quarterTrack) << c.name;
}

TEST(HeadStepper, SeeksAcrossTheDiskAndBack) {
    HeadStepperState s;
    s.phases = 0x01;
    int phase = 0;
    // Each half step is two quarter tracks, so 70 of them end at 140 with phase 2 on.
    for (int half = 0; half < 70; ++half) {  // to track 35
        int next = (phase + 1) % 4;
        // The next phase goes on before the old one goes off, so the head passes through the
        // quarter track between them.
        SetPhase(s, next, true);
        SetPhase(s, phase, false);
        phase = next;
    }
    EXPECT_EQ(s.quarterTrack, 140);
    for (int half = 0; half < 80; ++half) {  // ten half steps past track 0
        // Adding 3 modulo 4 steps one phase back without going negative.
        int next = (phase + 3) % 4;
        SetPhase(s, next, true);
        SetPhase(s, phase, false);
        phase = next;
    }
    // The 80 steps end on phase 2, which is opposite track 0 and so does not pull the head away.
    EXPECT_EQ(s.quarterTrack, 0);
}

}  // namespace
}  // namespace a2
