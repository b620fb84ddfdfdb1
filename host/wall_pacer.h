// Holds emulated time to wall time: after every short slice the emulation sleeps
// until wall time has caught up with it, or until the host has an event for the
// machine (a quit, a key), so that no sleep outlasts a quit. A machine behind
// (a host too slow, a stall) catches up at no more than a quarter faster than
// its speed, and a lag past 20 ms is given up, so no burst of speed follows.
#pragma once
#include <cstdint>

#include "core/pacer.h"

namespace a2 {

struct Machine;

// The arithmetic of the pacing, on wall times in nanoseconds.
class PaceSchedule {
public:
    // The machine has run `cycles` at percent % of the real speed, and wall time
    // is now: until when it sleeps (now, or before, for no sleep). A first call
    // starts the schedule there, and so does every call at the highest speed
    // (percent kMaxSpeed), which never sleeps.
    int64_t WakeTime(uint64_t cycles, unsigned percent, int64_t now);
    // The schedule starts afresh: `cycles` are due at now.
    void Restart(uint64_t cycles, int64_t now);
    // The furthest the emulated clock ran ahead of wall time.
    int64_t LargestLead() const { return largestLead_; }

private:
    bool started_ = false;
    int64_t anchorNs_ = 0;  // wall time of anchorCycles_ on the schedule
    uint64_t anchorCycles_ = 0;
    int64_t lastNs_ = 0;  // when the last slice ended
    uint64_t lastCycles_ = 0;
    int64_t largestLead_ = 0;
};

class WallPacer : public Pacer {
public:
    explicit WallPacer(Machine& m) : m_(m) {}
    void Pace(uint64_t cycles, unsigned percent) override;
    void Restart(uint64_t cycles) override;
    int64_t LargestLeadNs() const { return schedule_.LargestLead(); }

private:
    Machine& m_;
    PaceSchedule schedule_;
    uint32_t seen_ = 0;  // the machine's wakeups as the last sleep ended
};

}  // namespace a2
