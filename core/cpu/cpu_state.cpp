/*
 * Saves the processor's registers, cycle count and stop and wait flags, and reads them back in the
 * same order; loading parses and checks everything first, and only the function it returns changes
 * the machine.
 */
#include "core/cpu/cpu_state.h"

#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

void SaveProcessor(Machine& m, StateWriter& out) {
    const CpuState& c = m.cpu;
    out.U8(c.a), out.U8(c.x), out.U8(c.y), out.U8(c.s);
    out.U8(c.StatusWithAttention());
    out.U16(c.pc);
    out.U8(c.opcode);
    out.U64(c.Cycles());
    out.Bool(c.stopped.load());
    out.Bool(c.waiting.load());
}

StateApply LoadProcessor(Machine&, StateReader& in) {
    struct Registers {
        uint8_t a, x, y, s, p;
        uint16_t pc;
        uint8_t opcode;
        uint64_t cycles;
        bool stopped, waiting;
    } r{};
    r.a = in.U8(), r.x = in.U8(), r.y = in.U8(), r.s = in.U8(), r.p = in.U8();
    r.pc = in.U16();
    r.opcode = in.U8();
    r.cycles = in.U64();
    r.stopped = in.Bool();
    r.waiting = in.Bool();
    // The bound keeps the count, and the deadline made from it, well inside the budget's signed
    // 64-bit range.
    if (r.cycles >= (uint64_t{1} << 62)) throw StateError{"the state file is damaged (a cycle count of " + std::to_string(r.cycles) + ")"};
    return [r](Machine& m) {
        CpuState& c = m.cpu;
        c.a = r.a, c.x = r.x, c.y = r.y, c.s = r.s;
        c.pc = r.pc;
        c.opcode = r.opcode;
        // The count itself; the clock's part sets the deadline from it.
        c.deadline = r.cycles + 1;
        c.budget = 0;
        // Must follow deadline and budget, since a set attention bit moves the deadline to
        // Cycles(), computed from both: a count of 100 ends with deadline 100, budget -1.
        c.SetStatusWithAttention(r.p);
        c.stopped.store(r.stopped);
        c.waiting.store(r.waiting);
    };
}

}  // namespace a2
