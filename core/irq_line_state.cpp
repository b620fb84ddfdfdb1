/*
 * Writes the interrupt line's fields to a saved state and reads them back. Values are told apart
 * by position alone, so both functions must keep the same order.
 */
#include "core/irq_line.h"
#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

// The cycles are the machine's own count, which the state restores too.
void SaveIrqLine(Machine& m, StateWriter& out) {
    const IrqLine& irq = m.irq;
    for (uint64_t from : irq.from) out.U64(from);
    out.U64(irq.earliest);
    out.U64(irq.watchFrom);
    out.Bool(irq.watching);
    out.U8(irq.ranOpcode);
    out.U8(irq.ranStatus);
    out.U64(irq.ranFrom);
    out.U64(irq.taken);
}

StateApply LoadIrqLine(Machine&, StateReader& in) {
    IrqLine irq;
    for (uint64_t& from : irq.from) from = in.U64();
    irq.earliest = in.U64();
    irq.watchFrom = in.U64();
    irq.watching = in.Bool();
    irq.ranOpcode = in.U8();
    irq.ranStatus = in.U8();
    irq.ranFrom = in.U64();
    irq.taken = in.U64();
    // The values sit in a copy until this runs, so reading the state leaves the machine's line
    // untouched.
    return [irq](Machine& m) { m.irq = irq; };
}

}  // namespace a2
