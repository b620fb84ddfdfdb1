// Emulated time: the events the instruction stream meets at cycle counts. The
// instruction loop counts cycles against a deadline (CpuState); when it is
// reached, the dispatcher runs ServiceClock at that instruction boundary.
#pragma once
#include <cstdint>

#include "core/cpu_cycles.h"

namespace a2 {

struct Machine;

struct ClockState {
    bool cycleTicks = false;  // the tick comes from the cycle count, not from the host
    uint64_t nextTick = 0;
};

// Emulation thread, outside the instruction loop or in a handler: the timer
// tick comes from the cycle count from now on (the first one a tick's cycles
// away), or from the host's timer again.
void SetCycleTicks(Machine& m, bool on);

// At an instruction boundary: runs the events that are due and sets the
// deadline to the next one.
void ServiceClock(Machine& m);

}  // namespace a2
