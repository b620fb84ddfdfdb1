// The timer tick: attention delivery, the slowdown wait, the joystick poll and
// the pass-on schedule of the host's own timer.
#pragma once

namespace a2 {

struct Machine;

void TimerInterrupt(Machine& m);

}  // namespace a2
