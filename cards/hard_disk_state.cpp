/*
 * Writes a hard disk card into a saved state and reads it back. The two functions must go through
 * the same fields in the same order: ROM checksum, registers, buffer, then for each drive its
 * image identity and held blocks. Loading has two steps: LoadHardDisk reads and checks into a
 * separate copy, and the function it returns changes the card, so a StateError on the way leaves
 * the card as it was.
 */
#include <cstring>
#include <memory>

#include "cards/hard_disk.h"
#include "cards/image_state.h"
#include "core/machine.h"
#include "core/slot_routing.h"
#include "core/state_parts.h"

namespace a2 {

namespace {

HardDiskState& Card(Machine& m, int slot) { return static_cast<HardDiskState&>(*m.slots.card[slot]); }

// Covers the slot's page as it stands in the machine's memory, not the array it was copied from.
uint32_t RomChecksum(Machine& m, int slot) { return Checksum(m.Ram() + SlotRomBase(slot), 256); }

// The function refers to the drive and must not outlive it; the checksum is worked out only when
// it is called.
DriveImage ImageOf(BlockDrive& drive) {
    return {drive.present, drive.file.Path(), [&drive] { return BlockImageChecksum(drive); }};
}

}  // namespace

// The registers and the block buffer; each drive's image by its content, and
// the blocks its file did not take.
void SaveHardDisk(Machine& m, int slot, StateWriter& out) {
    HardDiskState& card = Card(m, slot);
    out.U32(RomChecksum(m, slot));
    out.U8(card.command), out.U8(card.unit);
    out.U16(card.block), out.U16(card.pointer);
    out.Bytes(card.buffer, sizeof card.buffer);
    for (BlockDrive& drive : card.drives) {
        SaveImageIdentity(ImageOf(drive), out);
        out.U32(static_cast<uint32_t>(drive.heldBlocks.size()));
        for (const auto& [block, bytes] : drive.heldBlocks) {
            out.U16(block);
            out.Bytes(bytes.data(), bytes.size());
        }
    }
}

StateApply LoadHardDisk(Machine& m, const CardLoad& load, StateReader& in) {
    HardDiskState& live = Card(m, load.slot);
    if (in.U32() != RomChecksum(m, load.slot)) throw StateError{"the state was made with another hard disk ROM"};
    struct Saved {
        uint8_t command = 0, unit = 0;
        uint16_t block = 0, pointer = 0;
        uint8_t buffer[kBlockBytes] = {};
        std::map<uint16_t, std::array<uint8_t, kBlockBytes>> held[2];
    };
    // Shared, so that copies of the returned function refer to one set of saved data.
    auto saved = std::make_shared<Saved>();
    saved->command = in.U8(), saved->unit = in.U8();
    saved->block = in.U16(), saved->pointer = in.U16();
    in.Bytes(saved->buffer, sizeof saved->buffer);
    for (int n = 0; n < 2; ++n) {
        CheckImageIdentity(ImageOf(live.drives[n]), "slot " + std::to_string(load.slot) + " hard disk drive " + std::to_string(n + 1),
                           load.forceImages, in);
        uint32_t count = in.U32();
        // Checked before the loop, so that a damaged count cannot drive it.
        if (count > kMostBlocks) throw StateError{"the state file is damaged (" + std::to_string(count) + " held blocks)"};
        for (; count > 0; --count) {
            uint16_t block = in.U16();
            std::array<uint8_t, kBlockBytes> bytes;
            in.Bytes(bytes.data(), bytes.size());
            if (!saved->held[n].emplace(block, bytes).second) throw StateError{"the state file is damaged (a block held twice)"};
        }
    }
    return [saved, slot = load.slot](Machine& m) {
        HardDiskState& card = Card(m, slot);
        card.command = saved->command, card.unit = saved->unit;
        card.block = saved->block, card.pointer = saved->pointer;
        std::memcpy(card.buffer, saved->buffer, sizeof card.buffer);
        // The blocks the drive held itself go first, then the state's.
        for (int n = 0; n < 2; ++n) {
            BlockDrive& drive = card.drives[n];
            WriteHeldBlocks(drive);
            // Assignment lets the state's bytes replace those of a block the drive still holds
            // under the same number.
            for (auto& [block, bytes] : saved->held[n]) drive.heldBlocks[block] = bytes;
            WriteHeldBlocks(drive);
        }
    };
}

}  // namespace a2
