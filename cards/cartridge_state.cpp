#include "cards/cartridge.h"
#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

// The bank on show; the image itself comes from the file, which must hold
// what it held.
void SaveCartridge(Machine& m, int slot, StateWriter& out) {
    const CartridgeState& cartridge = Cartridge(m, slot);
    out.U32(Checksum(cartridge.image, sizeof cartridge.image));
    out.U8(cartridge.currentBank);
}

StateApply LoadCartridge(Machine& m, const CardLoad& load, StateReader& in) {
    const CartridgeState& cartridge = Cartridge(m, load.slot);
    if (in.U32() != Checksum(cartridge.image, sizeof cartridge.image))
        throw StateError{std::string("the state was made with another cartridge image ") + cartridge.fileName};
    uint8_t bank = in.U8();
    if (bank != kNoCartridgeBank && bank >= 16) throw StateError{"the state file is damaged (cartridge bank " + std::to_string(bank) + ")"};
    return [bank, slot = load.slot](Machine& m) { Cartridge(m, slot).currentBank = bank; };
}

}  // namespace a2
