// The EMPTY device: a slot without a card, whose addresses behave as the bytes
// AppleMemory holds there.
#include "cards/device_types.h"
#include "config/section_reader.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

namespace {

ConfigCursor ConfigureEmptySlot(Machine& m, int slot, ConfigCursor cursor) {
    return ReadDeviceKeys(m, cursor, nullptr, nullptr, kNoParametersAllowed, slot);
}

}  // namespace

const SlotDevice EmptySlotDevice = {
    "Empty Slot",
    ConfigureEmptySlot,
    NoSlotAction,     // reserved
    HeldByteRead,     // ioRead
    StoreByteWrite,   // ioWrite
    HeldByteRead,     // romRead
    StoreByteWrite,   // romWrite
    HeldByteRead,     // expRead
    IgnoreSlotWrite,  // expWrite
    NoSlotAction,     // reset
};

}  // namespace a2
