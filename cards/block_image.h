// One drive of the hard disk card and the ProDOS block image it holds: raw
// 512-byte blocks (.hdv, .po and any other name) or a 2MG file of ProDOS
// order, up to 65,535 blocks. Each block the program writes goes to the file
// at once, as one write.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "cards/image_file.h"
#include "core/host_files.h"

namespace a2 {

constexpr int kBlockBytes = 512;
constexpr uint32_t kMostBlocks = 65535;

// The ProDOS error codes a block device returns.
enum BlockError : uint8_t {
    kBlockDone = 0x00,
    kBlockIoError = 0x27,
    kBlockNoDevice = 0x28,
    kBlockWriteProtected = 0x2B,
};

struct BlockLayout {
    uint64_t dataOffset = 0;
    uint32_t blocks = 0;
    // The 2MG header's lock, or a layout not recognised for sure.
    bool writeProtected = false;
    bool usable = true;   // false: no ProDOS blocks in it (a 2MG file of another order)
    std::string warning;  // a line for standard error
};

// A 2MG header (by the name .2mg or .2img, or by the file's first bytes) gives
// the blocks; any other file is blocks from its first byte. A damaged header,
// or a size that is no whole number of blocks up to 65,535, leaves the image
// read as far as it goes but write-protected, with a warning.
BlockLayout DetectBlockLayout(std::string_view name, HostFile& file, uint64_t size);

struct BlockDrive {
    std::string fileName;
    bool nameGiven = false;  // named by Apple.INI or the command line
    HostFile file;
    bool present = false;
    bool writeProtected = false;
    uint64_t dataOffset = 0;
    uint32_t blocks = 0;
    // Blocks the file did not take: read from here, tried again at each write
    // and at the end of the program.
    std::map<uint16_t, std::array<uint8_t, kBlockBytes>> heldBlocks;
    bool written = false;       // since the image went in: its loss would lose the program's data
    int reportedError = 0;      // the last failure told, so that a lasting one is told once
    Displacement displacement;  // the file deleted or replaced while in use
};

// Reads a block into bytes; a ProDOS error code.
uint8_t ReadBlock(BlockDrive& drive, uint16_t block, uint8_t* bytes);
// Writes a block; a write the file does not take is kept and told once. A
// ProDOS error code.
uint8_t WriteBlock(BlockDrive& drive, uint16_t block, const uint8_t* bytes);
// Held blocks tried again; those the file still refuses stay held.
void WriteHeldBlocks(BlockDrive& drive);

// The CRC-32 of the image file's content as it will be once the held blocks
// are in it (a saved state's check of the image).
uint32_t BlockImageChecksum(BlockDrive& drive);

// The end of the program: held blocks tried a last time, those still not
// written named on standard error, the content saved when the file was
// deleted or replaced. Returns the number of blocks lost, counting a
// displaced file as one more.
int WriteBlocksForExit(BlockDrive& drive);

}  // namespace a2
