#include "cards/device_types.h"

namespace a2 {

// Indexed by type number, in the order of the device type keywords.
const SlotDevice* const DeviceTypes[kDeviceTypeCount] = {
    &EmptySlotDevice,         // 0 EMPTY
    &LanguageCardDevice,      // 1 LANGUAGE
    &SerialCardDevice,        // 2 SERIAL
    &FloppyControllerDevice,  // 3 FLOPPY
    &CartridgeDevice,         // 4 CARTRIDGE
    &HardDiskDevice,          // 5 HARDDISK
    &MockingboardDevice,      // 6 MOCKINGBOARD
};

}  // namespace a2
