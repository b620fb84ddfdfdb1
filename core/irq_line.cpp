#include "core/irq_line.h"

#include <algorithm>

#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "core/cpu/status_tables.h"

namespace a2 {

namespace {

constexpr uint8_t kCli = 0x58, kSei = 0x78, kPlp = 0x28;
constexpr uint64_t kInterruptCycles = 7;

bool IsBranch(uint8_t opcode) { return opcode == 0x80 || (opcode & 0x1F) == 0x10; }

void LowerDeadline(Machine& m, uint64_t cycle) {
    if (cycle < m.cpu.deadline) m.cpu.SetDeadline(cycle);
}

void Watch(Machine& m, uint8_t opcode, uint8_t status, uint64_t from) {
    IrqLine& q = m.irq;
    q.watching = true;
    q.ranOpcode = opcode;
    q.ranStatus = status;
    q.ranFrom = from;
    q.watchFrom = from;
    LowerDeadline(m, from);
}

// As the chip does it: the return address and P with B = 0 pushed, I set (D
// cleared too where the chip chosen does so), on through the vector at $FFFE.
void TakeInterrupt(Machine& m) {
    m.irq.watchFrom = IrqLine::kNever;  // I is set now: masked
    CpuState& c = m.cpu;
    uint8_t* mem = m.Ram();
    auto push = [&](uint8_t value) {
        mem[0x100 + c.s] = value;
        c.s = static_cast<uint8_t>(c.s - 1);
    };
    uint16_t resume = static_cast<uint16_t>(c.pc - 1);  // pc stands past the next opcode
    push(static_cast<uint8_t>(resume >> 8));
    push(static_cast<uint8_t>(resume));
    push(StatusOutTable[static_cast<uint8_t>((c.p & ~kFlagB) | kAttentionBit)]);
    c.p |= kFlagI;
    if (m.run.cpuChip == CpuChip::W65C02) c.p &= static_cast<uint8_t>(~kFlagD);
    SetProgramCounter(m, static_cast<uint16_t>(mem[0xFFFE] | (mem[0xFFFF] << 8)));
    c.budget -= kInterruptCycles;
    ++m.irq.taken;
    // A jump into a page the breakpoint check watches: it looks at the handler's
    // first instruction, as the loop has it look after any transfer there.
    if (m.memory.codeWatch[CurrentInstructionAddress(c.pc) >> 8]) c.SetAttention();
}

}  // namespace

void SetIrqSource(Machine& m, int slot, uint64_t cycle) {
    IrqLine& q = m.irq;
    if (q.from[slot] == cycle) return;
    q.from[slot] = cycle;
    q.earliest = *std::min_element(std::begin(q.from), std::end(q.from));
    if (q.earliest == IrqLine::kNever) return;
    q.watchFrom = q.earliest > kIrqWatchAhead ? q.earliest - kIrqWatchAhead : 0;
    LowerDeadline(m, q.watchFrom);
}

// The line is sampled at the end of every cycle and acted on in the last cycle
// of an instruction: low by the end of its last but one. A taken branch that
// stays in its page looks in its second cycle only, one earlier. CLI, SEI and
// PLP change I after the look, so it sees I as it was before them.
void ServiceIrq(Machine& m) {
    // A processor stopped by STP or JAM takes no interrupt.
    if (m.cpu.stopped.load(std::memory_order_relaxed)) return;
    IrqLine& q = m.irq;
    bool watched = q.watching;
    q.watching = false;
    // A WAI looks at the line itself, and the interrupt comes after it.
    if (m.cpu.waiting) return;
    if (q.earliest == IrqLine::kNever) {
        q.watchFrom = IrqLine::kNever;
        return;
    }
    uint64_t now = m.cpu.Cycles();
    uint8_t p = m.cpu.p;
    if (watched) {
        uint8_t ran = q.ranOpcode;
        bool maskedBefore = ran == kCli || ran == kSei || ran == kPlp;
        bool masked = ((maskedBefore ? q.ranStatus : p) & kFlagI) != 0;
        uint64_t lookedAt = now - ((IsBranch(ran) && now - q.ranFrom == 3) ? 3 : 2);
        if (!masked && q.earliest <= lookedAt) {
            TakeInterrupt(m);
            return;
        }
    } else if (!(p & kFlagI) && q.earliest + 2 <= now) {
        // Low for a while already: nothing to know of the instruction that ran.
        TakeInterrupt(m);
        return;
    }
    if (p & kFlagI) {
        q.watchFrom = IrqLine::kNever;  // masked: CLI, PLP or RTI looks again
        return;
    }
    if (q.earliest > now + kIrqWatchAhead) {
        q.watchFrom = q.earliest - kIrqWatchAhead;
        LowerDeadline(m, q.watchFrom);
        return;
    }
    Watch(m, m.cpu.opcode, p, now);
}

void IrqMaskChanged(Machine& m, uint8_t opcode, uint8_t before, uint64_t start) {
    if (m.irq.earliest == IrqLine::kNever || m.irq.watching) return;
    Watch(m, opcode, before, start);
}

uint8_t IrqSourcesAt(const Machine& m, uint64_t cycle) {
    uint8_t sources = 0;
    for (int slot = 0; slot < 8; ++slot)
        if (m.irq.from[slot] <= cycle) sources |= static_cast<uint8_t>(1u << slot);
    return sources;
}

}  // namespace a2
