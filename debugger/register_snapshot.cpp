/*
 * Copies registers between the CPU and the debugger's snapshot, and converts the status between
 * the form kept there and P's own layout through two lookup tables. TakeSnapshot must run first,
 * since GiveBackSnapshot overwrites the same seven fields of the CPU.
 */
#include "debugger/register_snapshot.h"

#include "core/cpu/cpu_state.h"
#include "core/machine.h"
#include "core/cpu/status_tables.h"

namespace a2 {

void TakeSnapshot(Machine& m) {
    const CpuState& c = m.cpu;
    RegisterSnapshot& r = m.debugger.snapshot;
    r.fetchPosition = c.pc;
    r.opcode = c.opcode;
    r.a = c.a;
    r.x = c.x;
    r.y = c.y;
    r.status = c.StatusWithAttention();
    r.s = c.s;
}

void GiveBackSnapshot(Machine& m) {
    CpuState& c = m.cpu;
    const RegisterSnapshot& r = m.debugger.snapshot;
    c.pc = r.fetchPosition;
    c.opcode = r.opcode;
    c.a = r.a;
    c.x = r.x;
    c.y = r.y;
    c.SetStatusWithAttention(r.status);
    c.s = r.s;
}

void SetSnapshotPc(Machine& m, uint16_t address) {
    RegisterSnapshot& r = m.debugger.snapshot;
    r.opcode = m.Ram()[address];
    // fetchPosition lies one past the opcode: address FFFF stores 0000, and SnapshotPc's minus one
    // gives FFFF again.
    r.fetchPosition = static_cast<uint16_t>(address + 1);
}

uint8_t ArchitecturalStatus(const RegisterSnapshot& r) { return StatusOutTable[r.status | kAttentionBit]; }

void SetArchitecturalStatus(RegisterSnapshot& r, uint8_t value) {
    r.status = static_cast<uint8_t>(StatusInTable[value] & ~kAttentionBit);
}

}  // namespace a2
