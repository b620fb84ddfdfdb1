// The hard disk card: a ProDOS block device with two drives, each holding a
// block image (cards/block_image.h). Its slot ROM (firmware/hard_disk) boots
// drive 1 and carries the ProDOS driver; the driver moves each block through
// the card's registers, which the ROM's header describes.
#pragma once
#include <cstdint>

#include "cards/block_image.h"
#include "core/slots.h"

namespace a2 {

struct Machine;

// The registers by the low nibble of their address ($C080 + slot * 16 + n).
enum HardDiskRegister : uint8_t {
    kHardDiskCommand = 0,  // write: 0 status, 1 read, 2 write, 3 format; resets the data pointer
    kHardDiskUnit = 1,     // write: the ProDOS unit, bit 7 set for drive 2
    kHardDiskBlockLow = 2,
    kHardDiskBlockHigh = 3,
    kHardDiskExecute = 4,  // read: carries the command out; its ProDOS error code
    kHardDiskData = 5,     // read or write: the next byte of the block buffer
    kHardDiskCountLow = 6,  // read: the unit's block count
    kHardDiskCountHigh = 7,
};

enum HardDiskCommand : uint8_t {
    kBlockStatus = 0,
    kBlockRead = 1,
    kBlockWrite = 2,
    kBlockFormat = 3,
};

struct HardDiskState : CardState {
    BlockDrive drives[2];
    uint8_t command = 0;
    uint8_t unit = 0;
    uint16_t block = 0;
    uint16_t pointer = 0;  // into the buffer
    uint8_t buffer[kBlockBytes] = {};
};

// After the configuration: the images of the command line go into drives 1
// and 2 of the hard disk card in their slot, one put there in place of the
// slot's device when it holds none; then every hard disk drive opens its image.
void OpenHardDiskImages(Machine& m);

// Opens the image named for the drive (0 or 1) of the card in the slot, with
// the floppy drives' rules: write protection by permissions, header and
// another program's lock; one file in one drive; each refusal told.
void AttachHardDisk(Machine& m, int slot, int drive, bool startUp = false);

// A power cycle: the registers as at start; the images stay in their drives
// (their blocks are written as they come, those held keep waiting).
void PowerOnHardDisks(Machine& m);

// The end of the program: every drive's held blocks; returns how many were lost.
int FlushAllHardDisks(Machine& m);

}  // namespace a2
