/*
 * Emulates a block-device card whose two drives are backed by image files on the host. Configure
 * creates the card and collects image names; OpenHardDiskImages later adds the command line's
 * names and has AttachHardDisk open the files. While the machine runs, IoWrite takes command, unit
 * and block, bytes pass through the buffer, and a read of the execute register makes IoRead call
 * Execute. Registers and buffer belong to the card, so its two drives share them.
 */
#include "cards/hard_disk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "cards/device_types.h"
#include "cards/drive_attach.h"
#include "cards/image_file.h"
#include "config/section_reader.h"
#include "config/tokenizer.h"
#include "core/file_places.h"
#include "core/machine.h"
#include "core/slot_routing.h"
#include "core/startup.h"
#include "hard_disk_rom.h"

namespace a2 {

namespace {

// Configure copies the whole array into the slot's page, so a longer ROM would run over the next
// page.
static_assert(sizeof kHardDiskRom == 256, "the hard disk ROM fills one slot ROM page");

// Null for an empty slot as well as for one holding another kind of card. Callers that dereference
// the result at once depend on a hard disk being there.
HardDiskState* CardIn(Machine& m, int slot) { return dynamic_cast<HardDiskState*>(m.slots.card[slot].get()); }

std::string DriveName(int slot, int drive) {
    return "slot " + std::to_string(slot) + " drive " + std::to_string(drive + 1);
}

// Keys A and B name the images of drives 1 and 2; only their first letter counts.
constexpr uint8_t kDriveKeys[] = {
    2,        // entry size
    1, 'A',   // drive 1
    1, 'B',   // drive 2
    0,
};

// A name longer than the configuration holds is refused rather than cut.
template <int Drive>
uint8_t ReadImageName(Machine& m, int slot) {
    Token token = ReadFileNameValue(m);
    BlockDrive& drive = CardIn(m, slot)->drives[Drive];
    drive.nameGiven = true;
    if (token.cut) {
        // This also replaces a name read earlier. AttachHardDisk returns at once on an empty name,
        // so no second message follows.
        drive.fileName.clear();
        Tell(DriveName(slot, Drive) + ": image name " + m.config.token + "... is longer than " +
             std::to_string(kFileNameCapacity - 1) + " characters; the drive is empty");
    } else {
        drive.fileName = m.config.token;
    }
    return token.delimiterClass;
}

constexpr KeyHandler kDriveKeyHandlers[] = {ReadImageName<0>, ReadImageName<1>};

// No image by default; the images are opened once every slot is configured.
ConfigCursor Configure(Machine& m, int slot, ConfigCursor cursor) {
    std::memcpy(m.Ram() + SlotRomBase(slot), kHardDiskRom, sizeof kHardDiskRom);
    auto* state = new (std::nothrow) HardDiskState;
    if (!state) FatalError(m, kNotEnoughMemory);
    // The card must be in its slot before the keys are read, because ReadImageName finds it there
    // through CardIn.
    m.slots.card[slot].reset(state);
    return ReadDeviceKeys(m, cursor, kDriveKeys, kDriveKeyHandlers, kInvalidParameter, slot);
}

uint8_t Execute(HardDiskState& card) {
    // Bit 7 alone picks the drive: unit $70 gives index 0, $F0 gives index 1, so the index cannot
    // leave the array.
    BlockDrive& drive = card.drives[card.unit >> 7];
    // A block just read is then fetched from its first byte; a block to be written is already in
    // the buffer by now.
    card.pointer = 0;
    switch (card.command) {
        case kBlockStatus:
            return drive.present ? kBlockDone : kBlockNoDevice;
        case kBlockRead:
            return ReadBlock(drive, card.block, card.buffer);
        case kBlockWrite:
            return WriteBlock(drive, card.block, card.buffer);
        case kBlockFormat:
            // A block image needs no low-level format: only whether it could be written.
            if (!drive.present) return kBlockNoDevice;
            return drive.writeProtected ? kBlockWriteProtected : kBlockDone;
        default:
            return kBlockIoError;
    }
}

uint8_t IoRead(Machine& m, uint16_t address, int slot, uint8_t noValue) {
    HardDiskState& card = *CardIn(m, slot);
    const BlockDrive& drive = card.drives[card.unit >> 7];
    switch (address & 0x0F) {
        case kHardDiskExecute: return Execute(card);
        // The modulo keeps the index inside the buffer whatever the pointer holds; reading past
        // the end starts again at the first byte.
        case kHardDiskData: return card.buffer[card.pointer++ % kBlockBytes];
        // 1,600 blocks are $0640, read as $40 here and $06 from the next register; an empty drive
        // reads 0 in both.
        case kHardDiskCountLow: return drive.present ? static_cast<uint8_t>(drive.blocks) : 0;
        case kHardDiskCountHigh: return drive.present ? static_cast<uint8_t>(drive.blocks >> 8) : 0;
        default: return noValue;
    }
}

void IoWrite(Machine& m, uint16_t address, uint8_t value, int slot) {
    HardDiskState& card = *CardIn(m, slot);
    switch (address & 0x0F) {
        case kHardDiskCommand:
            card.command = value;
            card.pointer = 0;
            break;
        case kHardDiskUnit: card.unit = value; break;
        // Each half is replaced alone, so the two writes may come in either order: $40 here and
        // $06 below make block $0640.
        case kHardDiskBlockLow: card.block = static_cast<uint16_t>((card.block & 0xFF00) | value); break;
        case kHardDiskBlockHigh: card.block = static_cast<uint16_t>((card.block & 0x00FF) | value << 8); break;
        case kHardDiskData: card.buffer[card.pointer++ % kBlockBytes] = value; break;
        default: break;
    }
}

// Keeps fileName and nameGiven, which AttachHardDisk uses right after, and displacement.files,
// which counts over the whole run. Held blocks are dropped, not written, so those still wanted
// must be written before this call.
void Detach(BlockDrive& drive) {
    drive.file.Close();
    drive.present = drive.writeProtected = drive.written = false;
    drive.heldBlocks.clear();
    drive.reportedError = 0;
    drive.displacement.savedPath.clear();
    drive.dataOffset = 0;
    drive.blocks = 0;
}

}  // namespace

void OpenHardDiskImages(Machine& m) {
    int given[8] = {};
    for (const HostStart::SlotImage& image : m.hostStart.hardDiskImages) {
        if (!CardIn(m, image.slot)) InstallDevice(m, image.slot, kDeviceHardDisk);
        // Images fill the drives in the order given: the first two for a slot go to index 0 and 1,
        // a third is skipped.
        if (given[image.slot] == 2) continue;
        BlockDrive& drive = CardIn(m, image.slot)->drives[given[image.slot]++];
        drive.fileName = image.file;
        drive.nameGiven = true;
    }
    for (int slot = 0; slot < 8; ++slot)
        if (CardIn(m, slot))
            for (int d = 0; d < 2; ++d) AttachHardDisk(m, slot, d, true);
}

void AttachHardDisk(Machine& m, int slot, int index, bool startUp) {
    namespace fs = std::filesystem;
    BlockDrive& drive = CardIn(m, slot)->drives[index];
    // Emptying the drive first means that each early return below leaves it empty rather than half
    // set up.
    Detach(drive);
    if (drive.fileName.empty()) return;
    const fs::path directory = FileDirectory(m, drive.fileName);
    std::error_code ignored;
    if (!fs::is_regular_file(directory / drive.fileName, ignored)) {
        if (drive.nameGiven) Tell(DriveName(slot, index) + ": no image file " + drive.fileName + "; the drive is empty");
        return;
    }
    OpenedImage opened = OpenImage(directory, drive.fileName);
    if (opened.error != 0) {
        std::string line = DriveName(slot, index) + ": cannot open " + drive.fileName + ": " +
                           std::generic_category().message(opened.error) + "; the drive is empty";
        // Running out of file descriptors at start ends the program; later the same error only
        // leaves the drive empty.
        if (startUp && (opened.error == EMFILE || opened.error == ENFILE)) FatalError(m, kNotEnoughMemory, line);
        Tell(line);
        return;
    }
    if (std::string holder = ImageHolder(m, opened.status, opened.file); !holder.empty()) {
        Tell(drive.fileName + " is already in " + holder + "; " + DriveName(slot, index) + " stays empty");
        return;
    }
    BlockLayout layout =
        DetectBlockLayout(drive.fileName, opened.file, static_cast<uint64_t>(opened.status.st_size));
    if (!layout.warning.empty()) Tell(layout.warning);
    if (!layout.usable) return;
    bool protect = !opened.writable || layout.writeProtected;
    // The lock is tried only for an image that would be written; once taken, it stays with the
    // descriptor that moves into the drive below.
    if (!protect && LockedByAnotherProgram(opened.file)) {
        protect = true;
        Tell(drive.fileName + " is in use by another program; " + DriveName(slot, index) + " has it write-protected");
    }
    if (protect && opened.writable) {
        // Read-only from here on: no write can reach the file, and no lock is held.
        opened.file = HostFile::OpenForReading(directory, drive.fileName);
        if (!opened.file.IsOpen()) {
            Tell(DriveName(slot, index) + ": cannot open " + drive.fileName + ": " +
                 std::generic_category().message(errno != 0 ? errno : EIO) + "; the drive is empty");
            return;
        }
    }
    drive.file = std::move(opened.file);
    drive.writeProtected = protect;
    drive.dataOffset = layout.dataOffset;
    drive.blocks = layout.blocks;
    drive.present = true;
}

void PowerOnHardDisks(Machine& m) {
    for (auto& card : m.slots.card)
        if (auto* hardDisk = dynamic_cast<HardDiskState*>(card.get())) {
            hardDisk->command = 0;
            hardDisk->unit = 0;
            hardDisk->block = 0;
            hardDisk->pointer = 0;
            std::memset(hardDisk->buffer, 0, sizeof hardDisk->buffer);
        }
}

// The loop goes on past a drive that loses blocks, so the others still get their turn.
int FlushAllHardDisks(Machine& m) {
    int lost = 0;
    for (auto& card : m.slots.card)
        if (auto* hardDisk = dynamic_cast<HardDiskState*>(card.get()))
            for (BlockDrive& drive : hardDisk->drives) lost += WriteBlocksForExit(drive);
    return lost;
}

// The entries go by position. Writes to the slot ROM are ignored, which keeps the copy made by
// Configure intact, and the last entry leaves the registers alone on a machine reset.
const SlotDevice HardDiskDevice = {
    "Hard Disk", Configure, NoSlotAction, IoRead, IoWrite, HeldByteRead, IgnoreSlotWrite, HeldByteRead,
    IgnoreSlotWrite, NoSlotAction,
};

}  // namespace a2
