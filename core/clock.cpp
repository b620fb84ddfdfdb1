#include "core/clock.h"

#include <algorithm>

#include "core/machine.h"
#include "io/timer.h"

namespace a2 {

namespace {

// The host bit is looked at on every deadline, so one is never more than a
// tick's cycles away.
void ArmDeadline(Machine& m) {
    uint64_t next = m.cpu.Cycles() + kCyclesPerTick;
    if (m.clock.cycleTicks) next = std::min(next, m.clock.nextTick);
    m.cpu.SetDeadline(next);
}

// As a tick of the host's timer that finds the processor in the instruction stream.
void TickAtBoundary(Machine& m) {
    bool wasAtBoundary = m.host.atInstructionBoundary;
    m.host.atInstructionBoundary = true;
    TimerInterrupt(m);
    m.host.atInstructionBoundary = wasAtBoundary;
}

}  // namespace

void SetCycleTicks(Machine& m, bool on) {
    m.clock.cycleTicks = on;
    m.clock.nextTick = m.cpu.Cycles() + kCyclesPerTick;
    ArmDeadline(m);
}

void ServiceClock(Machine& m) {
    uint64_t now = m.cpu.Cycles();
    if (m.clock.cycleTicks && now >= m.clock.nextTick) {
        TickAtBoundary(m);
        m.clock.nextTick += kCyclesPerTick;
    }
    ArmDeadline(m);
}

}  // namespace a2
