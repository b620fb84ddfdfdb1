/*
 * Copies each device record's routines into parallel arrays indexed by slot, through which calls
 * for that slot are routed. InitSlotTable goes first: run later, it would overwrite what
 * LeaveDefaultSlotEmpty or InstallDevice put there. ConfigureDefaultDevices goes after the
 * installs, because their bits in installedSlots tell it which slots to pass over. Ticking is kept
 * apart from the device record: a bit in tickingSlots decides whether a slot's tick pointer is
 * called.
 */
#include "core/slots.h"

#include "cards/device_types.h"
#include "core/machine.h"

namespace a2 {

namespace {

constexpr DeviceType kDefaultDevices[8] = {
    kDeviceLanguage,                               // slot 0
    kDeviceSerial,                                 // slot 1
    kDeviceEmpty,     kDeviceEmpty, kDeviceEmpty,  // slots 2-4
    kDeviceFloppy,    kDeviceFloppy,               // slots 5-6
    kDeviceCartridge,                              // slot 7
};

void CopyRoutines(SlotTable& table, int slot, const SlotDevice& device) {
    table.name[slot] = device.name;
    table.configure[slot] = device.configure;
    table.reserved[slot] = device.reserved;
    table.ioRead[slot] = device.ioRead;
    table.ioWrite[slot] = device.ioWrite;
    table.romRead[slot] = device.romRead;
    table.romWrite[slot] = device.romWrite;
    table.expRead[slot] = device.expRead;
    table.expWrite[slot] = device.expWrite;
    table.reset[slot] = device.reset;
}

}  // namespace

void InitSlotTable(Machine& m) {
    for (int slot = 0; slot < 8; ++slot) CopyRoutines(m.slots.table, slot, *DeviceTypes[kDefaultDevices[slot]]);
    // Until a slot's I/O addresses are touched, the expansion space is plain memory.
    m.slots.table.expRead[8] = HeldByteRead;
    m.slots.table.expWrite[8] = StoreByteWrite;
}

void LeaveDefaultSlotEmpty(Machine& m, int slot) { CopyRoutines(m.slots.table, slot, *DeviceTypes[kDeviceEmpty]); }

void InstallDevice(Machine& m, int slot, int type) {
    CopyRoutines(m.slots.table, slot, *DeviceTypes[type]);
    // Called through the entry just copied, so table entries that configure replaces for its slot
    // stay replaced.
    m.config.cursor = m.slots.table.configure[slot](m, slot, m.config.cursor);
    m.slots.installedSlots |= static_cast<uint8_t>(1 << slot);
}

// These devices have no section to read, so they get cursor 0 and the cursor they return is
// dropped.
void ConfigureDefaultDevices(Machine& m) {
    for (int slot = 0; slot < 8; ++slot)
        if (!(m.slots.installedSlots & (1 << slot))) m.slots.table.configure[slot](m, slot, 0);
}

void SetCardTick(Machine& m, int slot, void (*tick)(Machine&, int)) {
    // Pointer and bit change together, so a bit set here has a routine behind it. Slot 3 sets 0x08
    // and clears with 0xF7.
    m.slots.tick[slot] = tick;
    if (tick)
        m.slots.tickingSlots |= static_cast<uint8_t>(1u << slot);
    else
        m.slots.tickingSlots &= static_cast<uint8_t>(~(1u << slot));
}

void TickCards(Machine& m) {
    // The bit is tested when its slot's turn comes, so a routine that stops a higher slot takes
    // effect in this same pass.
    for (int slot = 0; slot < 8; ++slot)
        if (m.slots.tickingSlots & (1u << slot)) m.slots.tick[slot](m, slot);
}

uint8_t HeldByteRead(Machine& m, uint16_t address, int, uint8_t) { return m.memory.apple[address]; }
void StoreByteWrite(Machine& m, uint16_t address, uint8_t value, int) { m.memory.apple[address] = value; }
void IgnoreSlotWrite(Machine&, uint16_t, uint8_t, int) {}
uint8_t NoValueRead(Machine&, uint16_t, int, uint8_t noValue) { return noValue; }
void NoSlotAction(Machine&, int) {}

}  // namespace a2
