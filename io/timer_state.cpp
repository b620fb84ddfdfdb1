#include "io/timer_state.h"

#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

// The slowdown count is the user's choice of speed, not the machine's.
void SaveTimer(Machine& m, StateWriter& out) {
    out.U16(m.timer.biosTickCountdown);
    out.U32(m.timer.biosPassOns);
    out.U32(m.timer.ticks);
}

StateApply LoadTimer(Machine&, StateReader& in) {
    uint16_t countdown = in.U16();
    uint32_t passOns = in.U32(), ticks = in.U32();
    return [=](Machine& m) {
        m.timer.biosTickCountdown = countdown;
        m.timer.biosPassOns = passOns;
        m.timer.ticks = ticks;
    };
}

}  // namespace a2
