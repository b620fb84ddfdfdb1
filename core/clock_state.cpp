#include "core/clock.h"
#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

// The phase of the tick, as the cycles to the next one, is what a run from
// the cycle count needs; a run ticked by the host's timer starts its own.
void SaveClock(Machine& m, StateWriter& out) {
    const ClockState& c = m.clock;
    uint64_t now = m.cpu.Cycles();
    out.U32(c.cycleTicks && c.nextTick > now ? static_cast<uint32_t>(c.nextTick - now) : kCyclesPerTick);
}

StateApply LoadClock(Machine&, StateReader& in) {
    uint32_t toTick = in.U32();
    if (toTick == 0 || toTick > kCyclesPerTick) throw StateError{"the state file is damaged (a tick " + std::to_string(toTick) + " cycles away)"};
    return [toTick](Machine& m) { RestoreClock(m, toTick); };
}

}  // namespace a2
