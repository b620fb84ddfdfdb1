// The MOCKINGBOARD device, a sound card: two 6522 VIAs in the slot's ROM page,
// the first at $Cn00-$Cn7F, the second at $Cn80-$CnFF (each register repeated
// every 16 bytes), each driving an AY-3-8910 through its ports: port A is the
// chip's data bus, port B bits 0-2 its BC1, BDIR and /RESET. The first chip is
// the left channel, the second the right. Both VIAs' IRQ outputs pull the
// interrupt line.
#pragma once
#include "chips/ay38910/ay38910.h"
#include "chips/via6522/via6522.h"
#include "core/slots.h"

namespace a2 {

struct Machine;

struct MockingboardState : CardState {
    Via6522 via[2];
    Ay38910 ay[2];  // the register side: what the bus writes and reads back
    bool resetHeld[2] = {};  // /RESET low: the chip stays cleared
};

MockingboardState& Mockingboard(Machine& m, int slot);

}  // namespace a2
