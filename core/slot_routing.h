// Routing of the slot ROM pages $C100-$C7FF and the expansion space $C800-$CFFF.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

uint8_t SlotRomRead(Machine& m, uint16_t address);
void SlotRomWrite(Machine& m, uint16_t address, uint8_t value);
uint8_t ExpansionRead(Machine& m, uint16_t address);
void ExpansionWrite(Machine& m, uint16_t address, uint8_t value);

// The first address of a slot's ROM page.
constexpr uint16_t SlotRomBase(int slot) { return static_cast<uint16_t>(0xC000 + 256 * slot); }

// Calls every slot's reset routine, slot 0 to 7.
void ResetSlots(Machine& m);

}  // namespace a2
