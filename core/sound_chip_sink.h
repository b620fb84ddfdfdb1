// The host's sound for the sound chips of a card: every register write reaches
// it with the cycle at which it happened, on the same clock as the speaker's
// toggles, so that both are heard in time with each other.
#pragma once
#include <cstdint>

namespace a2 {

class SoundChipSink {
public:
    virtual ~SoundChipSink() = default;
    // Emulation thread, in increasing cycle order: chip 0 is heard on the left,
    // chip 1 on the right.
    virtual void ChipWrite(uint64_t cycle, uint8_t chip, uint8_t reg, uint8_t value) = 0;
    virtual void ChipReset(uint64_t cycle, uint8_t chip) = 0;
    // Emulation thread: the machine's time jumped to this cycle (a state was
    // restored); the writes given so far are forgotten.
    virtual void Restart(uint64_t cycle) { (void)cycle; }
};

}  // namespace a2
