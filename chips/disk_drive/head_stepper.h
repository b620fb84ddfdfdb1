// The Disk II head's stepper motor: four phase magnets, each repeating every
// whole track, a half track apart from the next. A phase switched on pulls the
// rotor to its nearest magnet position (less than a whole track's half away);
// two adjacent phases on hold it between their positions, on a quarter track.
// The head moves at once to where the phases that are on hold it, and stops at
// track 0 and at quarter track 159 (track 39.75).
#pragma once
#include <cstdint>

namespace a2 {

inline constexpr int kQuarterTracks = 160;

struct HeadStepperState {
    uint8_t phases = 0;        // bit n: phase n on
    uint8_t quarterTrack = 0;  // 0-159
};

// Switches phase (0-3) on or off; returns whether the head moved.
bool SetPhase(HeadStepperState& s, int phase, bool on);

}  // namespace a2
