// Holds emulated time to the host's wall time; the host implements it.
#pragma once
#include <cstdint>

namespace a2 {

class Pacer {
public:
    virtual ~Pacer() = default;
    // Emulation thread, at the end of each short slice: the machine has run
    // `cycles` at percent % of the real machine's speed; sleeps until wall time
    // has caught up with it, or until the host has an event for the machine.
    virtual void Pace(uint64_t cycles, unsigned percent) = 0;
    // Emulation thread: the machine changed speed or stood still, so the
    // cycles it ran before say nothing of the wall time now; the schedule
    // starts afresh, with `cycles` due now.
    virtual void Restart(uint64_t cycles) = 0;
};

}  // namespace a2
