#include <cstring>
#include <memory>

#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

// All 64 KB as AppleMemory holds them: RAM, the ROM or language card bank on
// show, the slot ROM pages and the expansion ROM shown at $C800, software
// breakpoints as planted. What the I/O page holds is never read from there.
void SaveMemory(Machine& m, StateWriter& out) {
    out.Bytes(m.Ram(), kAppleMemorySize);
    out.U8(m.slots.expansionRomOwner);
    out.U8(m.io.currentIoSlot);
}

StateApply LoadMemory(Machine&, StateReader& in) {
    std::shared_ptr<uint8_t[]> bytes(new uint8_t[kAppleMemorySize]);
    in.Bytes(bytes.get(), kAppleMemorySize);
    auto owner = static_cast<uint8_t>(in.Below(9, "an expansion ROM owner"));
    auto ioSlot = static_cast<uint8_t>(in.Below(9, "a slot"));
    return [bytes, owner, ioSlot](Machine& m) {
        std::memcpy(m.Ram(), bytes.get(), kAppleMemorySize);
        m.slots.expansionRomOwner = owner;
        m.io.currentIoSlot = ioSlot;
    };
}

}  // namespace a2
