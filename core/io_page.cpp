/*
 * Routes each access to $C000-$C0FF by its low byte: the lower half indexes a table of 128
 * routines, the upper half picks one of eight slots. InitIoTables must run before the first access
 * to the lower half, since its tables start out null.
 */
#include "core/io_page.h"

#include "core/machine.h"
#include "io/io_rows.h"

namespace a2 {

uint8_t IoPageRead(Machine& m, uint16_t address) {
    uint8_t low = address & 0xFF;
    if (low < 0x80) return m.io.read[low](m, address, static_cast<uint8_t>(low * 2));
    // $C0E5 gives (0xE5 - 0x80) >> 4 = 6, so each slot owns sixteen addresses.
    int slot = (low - 0x80) >> 4;
    m.io.currentIoSlot = static_cast<uint8_t>(slot);
    return m.slots.table.ioRead[slot](m, address, slot, static_cast<uint8_t>(2 * slot));
}

void IoPageWrite(Machine& m, uint16_t address, uint8_t value) {
    uint8_t low = address & 0xFF;
    if (low < 0x80) {
        m.io.write[low](m, address, value);
        return;
    }
    int slot = (low - 0x80) >> 4;
    m.io.currentIoSlot = static_cast<uint8_t>(slot);
    m.slots.table.ioWrite[slot](m, address, value, slot);
}

uint8_t NoEffectRead(Machine&, uint16_t, uint8_t noValue) { return noValue; }
void NoEffectWrite(Machine&, uint16_t, uint8_t) {}

void InitIoTables(Machine& m) {
    for (int i = 0; i < 128; ++i) {
        m.io.read[i] = NoEffectRead;
        m.io.write[i] = NoEffectWrite;
    }
    // Comes after the fill, which would overwrite rows installed earlier.
    InstallKeyboardSpeakerGamePortRows(m);
}

}  // namespace a2
