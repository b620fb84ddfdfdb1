// How a disk image file holds its tracks: the format and sector order, where
// the track data begins and ends, and whether its header locks it. Decided by
// the file's name, then by its size and content where the name says nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cards/nibble_codec.h"
#include "core/host_files.h"

namespace a2 {

// The data of a bare image runs to the end of the file and grows with it.
constexpr uint64_t kGrowingImage = UINT64_MAX;

struct ImageLayout {
    const DiskFormat* format = &SixteenSectorFormat;
    uint64_t dataOffset = 0;               // where track 0 begins (after a 2MG header)
    uint64_t dataLength = kGrowingImage;   // a 2MG file's data length
    // The 2MG header's lock, or a format not recognised for sure (a damaged
    // header, a size that fits no format): a write could not be read back.
    bool writeProtected = false;
    // ProDOS order taken from the content of a file whose name says no order:
    // a program that overwrites the volume directory would change it, so such
    // a file is written only under a name that says its order.
    bool orderFromContent = false;
    std::string warning;  // a line for standard error when the file fits no known format
};

// Names (any case): .d13 13-sector; .nib nibbles; .po ProDOS order; .2mg and
// .2img a 2MG header. Any other name (.dsk among them): a 2MG header if the
// file begins with one; 13-sector or nibbles by a size of 35-40 such tracks;
// else 16 sectors, in ProDOS order when track 0 holds a ProDOS volume
// directory and track 17 no DOS catalog, in DOS order otherwise. A .do name
// takes the 13-sector size and otherwise DOS order. The emulator's own
// write-back grows a file by whole tracks, up to 40, and a growth that fails
// is undone, so it never changes how the file is read.
ImageLayout DetectImageLayout(std::string_view name, HostFile& file, uint64_t size);

// The 2MG header: "2IMG", creator, header length, version, the image format
// (0 DOS order, 1 ProDOS order, 2 nibbles), flags (bit 31: locked), ProDOS
// blocks, data offset and data length, all little-endian. Fills the layout's
// format, data offset and length and lock; false when the file begins with no
// such header or its data does not lie within the file's size.
bool ReadTwoImgHeader(HostFile& file, uint64_t size, ImageLayout& layout);

// Whether the file begins with the 2MG magic "2IMG".
bool StartsWithTwoImgMagic(HostFile& file);

// Whether the name ends with the extension (a dot and lower case letters),
// in any case.
bool NameEndsWith(std::string_view name, std::string_view extension);

}  // namespace a2
