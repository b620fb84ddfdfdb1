// The device types that can stand in a slot, indexed by type number.
#pragma once
#include "core/slots.h"

namespace a2 {

extern const SlotDevice EmptySlotDevice;
extern const SlotDevice LanguageCardDevice;
extern const SlotDevice SerialCardDevice;
extern const SlotDevice FloppyControllerDevice;
extern const SlotDevice CartridgeDevice;
extern const SlotDevice HardDiskDevice;
extern const SlotDevice MockingboardDevice;

extern const SlotDevice* const DeviceTypes[kDeviceTypeCount];

}  // namespace a2
