#include "chips/disk_drive/head_stepper.h"

namespace a2 {

namespace {

// Phase n's magnets sit at quarter tracks 2n, 2n + 8, 2n + 16, ...
constexpr int kMagnetRepeat = 8;

// The quarter tracks to move by: the mean of the pulls of the magnets that are
// on, each toward its nearest position; a magnet a half turn of the rotor
// away (four quarter tracks) pulls neither way.
int Pull(uint8_t phases, int position) {
    int sum = 0, count = 0;
    for (int phase = 0; phase < 4; ++phase) {
        if (!(phases & (1 << phase))) continue;
        int offset = ((2 * phase - position) % kMagnetRepeat + kMagnetRepeat) % kMagnetRepeat;
        if (offset > 4) offset -= kMagnetRepeat;
        if (offset == 4) continue;
        sum += offset;
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

}  // namespace

bool SetPhase(HeadStepperState& s, int phase, bool on) {
    const auto bit = static_cast<uint8_t>(1 << phase);
    s.phases = static_cast<uint8_t>(on ? s.phases | bit : s.phases & ~bit);
    const int start = s.quarterTrack;
    int position = start;
    // Each pull moves the rotor into reach of magnets that were out of it; it
    // comes to rest within a few.
    for (int i = 0; i < 4; ++i) {
        int pull = Pull(s.phases, position);
        if (pull == 0) break;
        int next = position + pull;
        if (next < 0) next = 0;
        if (next > kQuarterTracks - 1) next = kQuarterTracks - 1;
        if (next == position) break;
        position = next;
    }
    s.quarterTrack = static_cast<uint8_t>(position);
    return position != start;
}

}  // namespace a2
