// Holds emulated time to the host's wall time; the host implements it.
#pragma once
#include <cstdint>

namespace a2 {

class Pacer {
public:
    virtual ~Pacer() = default;
    // Emulation thread, at the end of each short slice: the machine has run
    // `cycles` at percent % of the real machine's speed; sleeps until wall time
    // has caught up with it. A new percent starts the schedule afresh.
    virtual void Pace(uint64_t cycles, unsigned percent) = 0;
};

}  // namespace a2
