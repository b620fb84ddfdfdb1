// The power switch turned off and on again: memory as start-up leaves it, the
// disks written back and still in their drives, and the machine started from
// the reset vector, so a disk put in meanwhile boots.
#pragma once

namespace a2 {

struct Machine;

// Emulation thread, between two instructions (a host task): asks for the
// power cycle, which the reset event then performs. False while the debugger
// has control, which drops it as it drops a reset.
bool RequestPowerCycle(Machine& m);

// Run by the reset event when a power cycle was asked for, before the reset.
void PowerOn(Machine& m);

}  // namespace a2
