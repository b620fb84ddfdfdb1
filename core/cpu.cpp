#include "core/cpu.h"

#include "core/machine.h"

namespace a2 {

void CpuReset(Machine& m) {
    auto& c = m.cpu;
    c.a = c.x = c.y = 0;
    c.s = 0xFF;
    c.p = 0;
    c.attention.fetch_and(static_cast<uint8_t>(~kCpuAttention));
    c.pc = static_cast<uint16_t>(m.memory.apple[0xFFFC] | (m.memory.apple[0xFFFD] << 8));
}

void FetchNextInstruction(Machine& m) {
    m.cpu.opcode = m.memory.apple[m.cpu.pc];
    m.cpu.pc = static_cast<uint16_t>(m.cpu.pc + 1);
}

void SetProgramCounter(Machine& m, uint16_t target) {
    m.cpu.pc = target;
    FetchNextInstruction(m);
}

// Replaced by the instruction set.
void RunInstructions(Machine&) {}

}  // namespace a2
