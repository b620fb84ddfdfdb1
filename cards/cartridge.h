// The CARTRIDGE device: up to 32 KB of ROM from an image file, shown 2 KB at a
// time in $C800-$CFFF; an access to the slot's I/O address $C0n0+b selects bank b.
#pragma once
#include <cstdint>

#include "core/slots.h"

namespace a2 {

constexpr int kCartridgeBankSize = 0x800;
constexpr int kCartridgeImageSize = 16 * kCartridgeBankSize;
constexpr uint8_t kNoCartridgeBank = 0xFF;

// CartridgeState: one per CARTRIDGE slot.
struct CartridgeState : CardState {
    char fileName[64] = {};
    uint8_t currentBank = kNoCartridgeBank;
    uint8_t image[kCartridgeImageSize] = {};  // bytes the file does not supply stay 0
};

CartridgeState& Cartridge(Machine& m, int slot);

// Selects bank 0-15; true when it copied the bank into $C800-$CFFF.
bool SelectCartridgeBank(Machine& m, int slot, int bank);

}  // namespace a2
