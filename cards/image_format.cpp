/*
 * Works out how the bytes of a disk image map to tracks. DetectImageLayout goes by name first,
 * then by header, size and content; SixteenSectorOrder comes last and looks for the directory
 * structures of the two systems. A file that does not fit the chosen format still gets a layout,
 * but one that is write-protected and carries a warning for the caller. The checks that read the
 * file move its position, so later reads must seek first.
 */
#include "cards/image_format.h"

#include <array>
#include <cstring>

namespace a2 {

namespace {

constexpr uint64_t kFewestTracks = 35;
constexpr uint64_t kMostTracks = 40;

// With 4,096-byte tracks, 143,360 bytes are exactly 35 tracks and pass; 143,361 leave a remainder
// and fail.
bool HoldsWholeTracks(uint64_t size, const DiskFormat& format) {
    return size % format.trackBytes == 0 && size / format.trackBytes >= kFewestTracks &&
           size / format.trackBytes <= kMostTracks;
}

}  // namespace

bool NameEndsWith(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size()) return false;
    std::string_view tail = name.substr(name.size() - extension.size());
    for (size_t i = 0; i < extension.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

namespace {

// Reads count bytes at offset; false when the file does not hold them all.
bool ReadAt(HostFile& file, uint64_t offset, uint8_t* bytes, size_t count) {
    return file.Seek(offset) && file.ReadFully(bytes, count) == static_cast<long>(count);
}

// The top byte is widened first because shifting it as an int could reach the sign bit. Bytes 00
// 04 00 00 give 1,024.
uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The key block of a ProDOS volume directory: no previous block, the next one
// 3, storage type $F with a name of letters, digits and dots, entries of $27
// bytes, 13 a block.
bool IsVolumeDirectoryBlock(const uint8_t* block) {
    // Byte 4 holds both storage type and name length: $F5 is type $F with a name of 5 characters,
    // so the loop below reads at most 15.
    if (Little16(block) != 0 || Little16(block + 2) != 3 || (block[4] >> 4) != 0xF) return false;
    int nameLength = block[4] & 0x0F;
    if (nameLength == 0 || block[5] < 'A' || block[5] > 'Z') return false;
    for (int i = 0; i < nameLength; ++i) {
        uint8_t c = block[5 + i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.')) return false;
    }
    return block[0x23] == 0x27 && block[0x24] == 0x0D;
}

// A DOS 3.3 volume table of contents: a catalog track on the disk, 16 sectors
// a track, 256 bytes a sector.
bool IsDosCatalogSector(const uint8_t* sector) {
    return sector[1] >= 1 && sector[1] < kMostTracks && sector[2] < 16 && sector[0x35] == 16 &&
           Little16(sector + 0x36) == 256;
}

// A 16-sector image in DOS order keeps ProDOS's block 2 (its volume directory)
// at physical sectors 8 and 10; one in ProDOS order at byte 1,024.
const DiskFormat& SixteenSectorOrder(HostFile& file) {
    std::array<uint8_t, 512> block{};
    std::array<uint8_t, 256> catalog{};
    if (!ReadAt(file, 2 * 512, block.data(), block.size()) || !IsVolumeDirectoryBlock(block.data()))
        return SixteenSectorFormat;
    // A DOS catalog at track 17, byte 69,632, outweighs the volume directory found above; when
    // that sector cannot be read, ProDOS order stands.
    if (ReadAt(file, 17 * 4096, catalog.data(), catalog.size()) && IsDosCatalogSector(catalog.data()))
        return SixteenSectorFormat;
    return ProDosOrderFormat;
}

constexpr size_t kTwoImgHeaderLength = 64;

}  // namespace

bool StartsWithTwoImgMagic(HostFile& file) {
    uint8_t magic[4];
    return ReadAt(file, 0, magic, sizeof magic) && std::memcmp(magic, "2IMG", 4) == 0;
}

bool ReadTwoImgHeader(HostFile& file, uint64_t size, ImageLayout& layout) {
    uint8_t header[kTwoImgHeaderLength];
    if (!ReadAt(file, 0, header, sizeof header) || std::memcmp(header, "2IMG", 4) != 0) return false;
    static const DiskFormat* const kFormats[] = {&SixteenSectorFormat, &ProDosOrderFormat, &NibbleFormat};
    uint32_t format = Little32(header + 12);
    // Guards the table lookup below: formats 0 to 2 are known, 3 and up are refused.
    if (format >= std::size(kFormats)) return false;
    uint64_t offset = Little32(header + 24);
    uint64_t length = Little32(header + 28);
    // ProDOS-order files may give their size in blocks only.
    if (length == 0 && format == 1) length = static_cast<uint64_t>(Little32(header + 20)) * 512;
    // The sum is made in 64 bits, so large header values cannot wrap round and pass. The layout is
    // filled only after this test, so a refused header leaves the default format, which the
    // caller's warning then names.
    if (offset < kTwoImgHeaderLength || offset + length > size) return false;
    layout.format = kFormats[format];
    layout.dataOffset = offset;
    layout.dataLength = length;
    layout.writeProtected = (Little32(header + 16) & 0x80000000u) != 0;
    return true;
}

ImageLayout DetectImageLayout(std::string_view name, HostFile& file, uint64_t size) {
    ImageLayout layout;
    uint64_t dataSize = size;
    const bool dosOrderName = NameEndsWith(name, ".do");
    if (NameEndsWith(name, ".d13")) {
        layout.format = &ThirteenSectorFormat;
    } else if (NameEndsWith(name, ".nib")) {
        layout.format = &NibbleFormat;
    } else if (NameEndsWith(name, ".po")) {
        layout.format = &ProDosOrderFormat;
    } else if (NameEndsWith(name, ".2mg") || NameEndsWith(name, ".2img") || (!dosOrderName && StartsWithTwoImgMagic(file))) {
        if (!ReadTwoImgHeader(file, size, layout)) {
            layout.warning = std::string(name) + ": no valid 2MG header; read as " + layout.format->name +
                             ", write-protected";
            layout.writeProtected = true;
            return layout;
        }
        // Counting the header would spoil the track test: a file of 143,424 bytes with a 64-byte
        // header holds 143,360 of data, or 35 tracks of 4,096.
        dataSize = layout.dataLength;
    } else if (HoldsWholeTracks(size, ThirteenSectorFormat)) {
        layout.format = &ThirteenSectorFormat;
    } else if (!dosOrderName && HoldsWholeTracks(size, NibbleFormat)) {
        layout.format = &NibbleFormat;
    } else if (!dosOrderName) {
        layout.format = &SixteenSectorOrder(file);
        // Comparing addresses works because SixteenSectorOrder returns references to the shared
        // format objects, not copies.
        layout.orderFromContent = layout.format == &ProDosOrderFormat;
    }
    if (!HoldsWholeTracks(dataSize, *layout.format)) {
        layout.warning = std::string(name) + ": " + std::to_string(dataSize) +
                         " bytes fit no disk image format; read as " + layout.format->name + ", write-protected";
        layout.writeProtected = true;
    }
    return layout;
}

}  // namespace a2
