#include "cards/cartridge.h"

#include <cstring>
#include <new>

#include "cards/device_types.h"
#include "config/section_reader.h"
#include "core/host_files.h"
#include "core/machine.h"
#include "core/startup.h"
#include "core/file_places.h"

namespace a2 {

namespace {

constexpr uint8_t kCartridgeKeys[] =
    "\x0A"
    "\x04" "CARTRIDGE";

constexpr char kFileNameTemplate[] = "Cartx.crt";  // x: the slot digit
constexpr int kSlotDigitPosition = 4;

uint8_t SetImageFile(Machine& m, int slot) {
    uint8_t delimiterClass = ReadFileNameValue(m).delimiterClass;
    CopyString(m.config.token, Cartridge(m, slot).fileName);
    return delimiterClass;
}

constexpr KeyHandler kCartridgeKeyHandlers[] = {SetImageFile};

ConfigCursor ConfigureCartridge(Machine& m, int slot, ConfigCursor cursor) {
    auto* cartridge = new (std::nothrow) CartridgeState();
    if (!cartridge) FatalError(m, kNotEnoughMemory);
    m.slots.card[slot].reset(cartridge);
    CopyString(kFileNameTemplate, cartridge->fileName);
    cartridge->fileName[kSlotDigitPosition] = static_cast<char>('0' + slot);
    cursor = ReadDeviceKeys(m, cursor, kCartridgeKeys, kCartridgeKeyHandlers, kInvalidParameter, slot);
    // A missing or short image is no error: the cartridge then holds zeros.
    HostFile file = HostFile::OpenForReading(FileDirectory(m, cartridge->fileName), cartridge->fileName);
    if (file.IsOpen()) file.ReadFully(cartridge->image, kCartridgeImageSize);
    return cursor;
}

uint8_t BankSwitchRead(Machine& m, uint16_t address, int slot, uint8_t) {
    int bank = address & 0x0F;
    return SelectCartridgeBank(m, slot, bank) ? 0x00 : static_cast<uint8_t>(bank);
}

void BankSwitchWrite(Machine& m, uint16_t address, uint8_t, int slot) { SelectCartridgeBank(m, slot, address & 0x0F); }

}  // namespace

CartridgeState& Cartridge(Machine& m, int slot) { return static_cast<CartridgeState&>(*m.slots.card[slot]); }

bool SelectCartridgeBank(Machine& m, int slot, int bank) {
    CartridgeState& cartridge = Cartridge(m, slot);
    uint8_t prev = cartridge.currentBank;
    cartridge.currentBank = static_cast<uint8_t>(bank);
    // Another card may have put its own image into the expansion space meanwhile.
    if (bank == prev && m.slots.expansionRomOwner == slot) return false;
    std::memcpy(m.Ram() + 0xC800, cartridge.image + bank * kCartridgeBankSize, kCartridgeBankSize);
    m.slots.expansionRomOwner = static_cast<uint8_t>(slot);
    return true;
}

const SlotDevice CartridgeDevice = {
    "Cartridge",
    ConfigureCartridge,
    NoSlotAction,     // reserved
    BankSwitchRead,   // ioRead
    BankSwitchWrite,  // ioWrite
    NoValueRead,      // romRead: the card answers nothing on its ROM page
    StoreByteWrite,   // romWrite
    HeldByteRead,     // expRead: the bank copied there
    IgnoreSlotWrite,  // expWrite
    NoSlotAction,     // reset
};

}  // namespace a2
