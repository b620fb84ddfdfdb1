// The debugger's copy of the live registers and the rules for changing it.
#pragma once
#include <cstdint>

#include "debugger/debugger_state.h"

namespace a2 {

struct Machine;

void TakeSnapshot(Machine& m);
void GiveBackSnapshot(Machine& m);

inline uint16_t SnapshotPc(const RegisterSnapshot& r) { return static_cast<uint16_t>(r.fetchPosition - 1); }
// Continues at address: its opcode is fetched again straight from AppleMemory,
// as the instruction tail would, so the new instruction runs and not the old one.
void SetSnapshotPc(Machine& m, uint16_t address);

inline uint16_t StackAddress(const RegisterSnapshot& r) { return static_cast<uint16_t>(0x0100 + r.s); }
// P in the 65C02's own layout; bit 5 always shows as set.
uint8_t ArchitecturalStatus(const RegisterSnapshot& r);
// Takes P in the 65C02's own layout; the attention bit ends up clear.
void SetArchitecturalStatus(RegisterSnapshot& r, uint8_t value);

}  // namespace a2
