/*
 * Passes each slot ROM and expansion access to a routine in m.slots.table, taking the slot from
 * the address for a ROM page and from m.io.currentIoSlot for the expansion space.
 */
#include "core/slot_routing.h"

#include "core/machine.h"

namespace a2 {

uint8_t SlotRomRead(Machine& m, uint16_t address) {
    // $C6xx gives slot 6, whose routine gets 12 as its no-value byte.
    int slot = (address >> 8) & 0x0F;
    return m.slots.table.romRead[slot](m, address, slot, static_cast<uint8_t>(2 * slot));
}

void SlotRomWrite(Machine& m, uint16_t address, uint8_t value) {
    int slot = (address >> 8) & 0x0F;
    m.slots.table.romWrite[slot](m, address, value, slot);
}

// Before any slot I/O access the ninth entry serves the space as plain memory.
uint8_t ExpansionRead(Machine& m, uint16_t address) {
    int slot = m.io.currentIoSlot;
    return m.slots.table.expRead[slot](m, address, slot, static_cast<uint8_t>(2 * slot));
}

void ExpansionWrite(Machine& m, uint16_t address, uint8_t value) {
    int slot = m.io.currentIoSlot;
    m.slots.table.expWrite[slot](m, address, value, slot);
}

void ResetSlots(Machine& m) {
    for (int slot = 0; slot < 8; ++slot) m.slots.table.reset[slot](m, slot);
}

}  // namespace a2
