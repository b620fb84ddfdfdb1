// The slot card framework: the device record, the per-slot routing table,
// installation and the routing of the ROM pages and the expansion space.
#pragma once
#include <cstdint>
#include <memory>

namespace a2 {

struct Machine;

using ConfigCursor = uint16_t;

// A read routine gets the value the read yields when it supplies none of its own
// (twice the slot number) and returns it unchanged in that case.
struct SlotDevice {
    const char* name;
    ConfigCursor (*configure)(Machine&, int slot, ConfigCursor cursor);
    void (*reserved)(Machine&, int slot);
    uint8_t (*ioRead)(Machine&, uint16_t address, int slot, uint8_t noValue);
    void (*ioWrite)(Machine&, uint16_t address, uint8_t value, int slot);
    uint8_t (*romRead)(Machine&, uint16_t address, int slot, uint8_t noValue);
    void (*romWrite)(Machine&, uint16_t address, uint8_t value, int slot);
    uint8_t (*expRead)(Machine&, uint16_t address, int slot, uint8_t noValue);
    void (*expWrite)(Machine&, uint16_t address, uint8_t value, int slot);
    void (*reset)(Machine&, int slot);
};

enum DeviceType : uint8_t {
    kDeviceEmpty = 0,
    kDeviceLanguage = 1,
    kDeviceSerial = 2,
    kDeviceFloppy = 3,
    kDeviceCartridge = 4,
    kDeviceHardDisk = 5,
    kDeviceMockingboard = 6,
};
inline constexpr int kDeviceTypeCount = 7;

// State a device keeps for one slot, or shared by all slots of its type.
struct CardState {
    virtual ~CardState() = default;
};

struct SlotTable {
    // Index 8 of the expansion routines serves $C800-$CFFF before any slot I/O access.
    ConfigCursor (*configure[8])(Machine&, int, ConfigCursor) = {};
    void (*reserved[8])(Machine&, int) = {};
    uint8_t (*ioRead[8])(Machine&, uint16_t, int, uint8_t) = {};
    void (*ioWrite[8])(Machine&, uint16_t, uint8_t, int) = {};
    uint8_t (*romRead[8])(Machine&, uint16_t, int, uint8_t) = {};
    void (*romWrite[8])(Machine&, uint16_t, uint8_t, int) = {};
    uint8_t (*expRead[9])(Machine&, uint16_t, int, uint8_t) = {};
    void (*expWrite[9])(Machine&, uint16_t, uint8_t, int) = {};
    void (*reset[8])(Machine&, int) = {};
    const char* name[8] = {};
};

struct Slots {
    SlotTable table;
    uint8_t installedSlots = 0;     // InstalledSlots
    uint8_t expansionRomOwner = 8;  // ExpansionRomOwner: 8 = none
    std::unique_ptr<CardState> card[8];        // per-slot device state
    std::unique_ptr<CardState> sharedByType[kDeviceTypeCount];  // state shared by all cards of a type
    // Cards that want the timer's ticks (to look at a host end nothing else
    // would look at), one bit each; none costs nothing.
    uint8_t tickingSlots = 0;
    void (*tick[8])(Machine&, int) = {};
};

// Puts the default device of every slot into SlotTable, unconfigured.
void InitSlotTable(Machine& m);
// Before configuration: the slot's default device is EMPTY, as though the
// slot had been left empty on the real machine; a SLOT section still installs
// a device there.
void LeaveDefaultSlotEmpty(Machine& m, int slot);
// Copies the device's routines into the slot's SlotTable entries, runs its
// configure on the configuration cursor and marks the slot in InstalledSlots.
void InstallDevice(Machine& m, int slot, int type);
// The default pass: configures the device of every slot the file did not install.
void ConfigureDefaultDevices(Machine& m);
// The card in the slot has `tick` run on every tick of the timer, in the
// emulation thread; nullptr: no more.
void SetCardTick(Machine& m, int slot, void (*tick)(Machine&, int));
// On a tick: the cards' tick routines.
void TickCards(Machine& m);

// Slot routines shared by the device types.
uint8_t HeldByteRead(Machine& m, uint16_t address, int slot, uint8_t noValue);  // the byte AppleMemory holds
void StoreByteWrite(Machine& m, uint16_t address, uint8_t value, int slot);     // stored into AppleMemory
void IgnoreSlotWrite(Machine& m, uint16_t address, uint8_t value, int slot);
uint8_t NoValueRead(Machine& m, uint16_t address, int slot, uint8_t noValue);  // supplies no value
void NoSlotAction(Machine& m, int slot);

}  // namespace a2
