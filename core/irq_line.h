// The processor's interrupt request line. Any card pulls it low, from a cycle
// it names (which may lie ahead: a timer's next time-out), and lets it go; the
// processor takes the interrupt at an instruction boundary when I is clear,
// with a 65C02's latency. Nothing of it runs while no card holds the line: the
// clock's deadline comes a few cycles before the line goes low, and from there
// the dispatcher looks at every boundary until the interrupt is taken or found
// masked. CLI, PLP and RTI, which can unmask a line already low, look at it
// themselves. Emulation thread only.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

struct IrqLine {
    static constexpr uint64_t kNever = ~uint64_t{0};
    // One source per slot: the cycle from which its card holds the line low.
    uint64_t from[8] = {kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever};
    uint64_t earliest = kNever;  // the line: low from this cycle
    uint64_t watchFrom = kNever;  // the clock's deadline for the line

    // The boundary before the one being looked at, while the line is watched.
    bool watching = false;
    uint8_t ranOpcode = 0;   // the instruction that ran from there
    uint8_t ranStatus = 0;   // P before it (internal layout)
    uint64_t ranFrom = 0;    // its first cycle

    uint64_t taken = 0;  // interrupts taken since power-on
};

// The instructions that run longest (8 cycles): watching starts this far
// ahead of the line, so that the boundary before the interrupt is seen.
inline constexpr uint64_t kIrqWatchAhead = 8;

// A card holds the line low from `cycle` on (kNever: it lets it go). Also from
// inside a page routine.
void SetIrqSource(Machine& m, int slot, uint64_t cycle);
inline void ReleaseIrqSource(Machine& m, int slot) { SetIrqSource(m, slot, IrqLine::kNever); }

// At an instruction boundary, from the dispatcher: takes the interrupt when
// it is due, or keeps looking at the boundaries that come.
void ServiceIrq(Machine& m);

// From CLI, PLP and RTI while the line is held (registers stored): the
// instruction starting at cycle `start` with status `before` may unmask it.
void IrqMaskChanged(Machine& m, uint8_t opcode, uint8_t before, uint64_t start);

// The slots that hold the line low at this cycle, one bit each.
uint8_t IrqSourcesAt(const Machine& m, uint64_t cycle);

}  // namespace a2
