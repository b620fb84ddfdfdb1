/*
 * Writes the stick out as a fixed sequence of bytes and words and reads it back, so both functions
 * must list the fields in the same order.
 */
#include "io/game_port_state.h"

#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

void SaveGamePort(Machine& m, StateWriter& out) {
    const StickState& s = m.stick;
    out.U8(s.flags);
    out.U16(s.x), out.U16(s.y), out.U16(s.xCentre), out.U16(s.yCentre);
    out.U8(s.paddle0Countdown), out.U8(s.paddle1Countdown);
    out.U16(s.xCalibration), out.U16(s.yCalibration);
}

StateApply LoadGamePort(Machine&, StateReader& in) {
    StickState s;
    s.flags = in.U8();
    s.x = in.U16(), s.y = in.U16(), s.xCentre = in.U16(), s.yCentre = in.U16();
    s.paddle0Countdown = in.U8(), s.paddle1Countdown = in.U8();
    s.xCalibration = in.U16(), s.yCalibration = in.U16();
    // The machine's stick changes when this runs, not during reading, and all its fields change
    // together.
    return [s](Machine& m) { m.stick = s; };
}

}  // namespace a2
