/*
 * Supplies the plain memory routines and fills the per-page tables that ReadMemory and WriteMemory
 * dispatch through. InitPageTables gives all 256 pages a default first and then replaces the
 * special ones, so its loops must stay in this order.
 */
#include "core/memory.h"

#include "core/io_page.h"
#include "core/machine.h"
#include "core/slot_routing.h"

namespace a2 {

uint8_t PlainRead(Machine& m, uint16_t address) { return m.memory.apple[address]; }
void PlainWrite(Machine& m, uint16_t address, uint8_t value) { m.memory.apple[address] = value; }
void IgnoreWrite(Machine&, uint16_t, uint8_t) {}

void InitPageTables(Machine& m) {
    auto& read = m.memory.pageRead;
    auto& write = m.memory.pageWrite;
    for (int page = 0; page < 256; ++page) {
        read[page] = PlainRead;
        write[page] = page >= 0xD0 ? IgnoreWrite : PlainWrite;
    }
    // The text and hi-res pages get their routines from display initialisation.
    for (int page = 0x04; page <= 0x0B; ++page) write[page] = nullptr;
    // WriteMemory calls an entry as it stands, so nothing may write to $2000-$5FFF through it
    // before those routines are installed.
    for (int page = 0x20; page <= 0x5F; ++page) write[page] = nullptr;
    read[0xC0] = IoPageRead;
    write[0xC0] = IoPageWrite;
    for (int page = 0xC1; page <= 0xC7; ++page) {
        read[page] = SlotRomRead;
        write[page] = SlotRomWrite;
    }
    for (int page = 0xC8; page <= 0xCF; ++page) {
        read[page] = ExpansionRead;
        write[page] = ExpansionWrite;
    }
}

}  // namespace a2
