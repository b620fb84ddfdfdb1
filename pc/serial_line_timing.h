// The emulated line's timing, in cycles of the machine's 1,020,484 Hz clock, so
// that the serial port behaves alike at every speed, however the host's end of
// the line and the pacing of the emulation share out wall time: a character
// holds the line for its character time (start bit, data bits, parity and stop
// bits at 115,200 / divisor baud), and the next one in the same direction
// follows it no sooner.
#pragma once
#include <algorithm>
#include <cstdint>

#include "pc/serial_port_line.h"

namespace a2 {

// Cycles one character of the format takes, to the nearest.
uint64_t CharacterCycles(const LineFormat& format);

// One direction of the line. A character is taken (into the receive buffer,
// into the transmitter's shift register) once it is ready and the one before
// has had its character time.
class LineDirection {
public:
    // A character ready at `ready` is taken: returns when.
    uint64_t Take(uint64_t ready, uint64_t characterCycles) {
        taken_ = NextTake(ready);
        free_ = taken_ + characterCycles;
        return taken_;
    }
    // The earliest a character ready at `ready` would be taken.
    uint64_t NextTake(uint64_t ready) const { return std::max(ready, free_); }
    uint64_t LastTaken() const { return taken_; }
    // When the last character taken has had its character time.
    uint64_t Free() const { return free_; }

private:
    uint64_t taken_ = 0;
    uint64_t free_ = 0;
};

}  // namespace a2
