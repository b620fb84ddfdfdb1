// Conversion between one track of a disk image (its sector bytes) and the
// nibble stream a Disk II drive reads and writes: the 6-and-2 group code of
// 16-sector disks and the 5-and-3 group code of 13-sector disks.
#pragma once
#include <array>
#include <cstdint>

namespace a2 {

constexpr int kMaxTrackLength = 6128;  // nibbles in a 16-sector track
constexpr int kMaxTrackBytes = 4096;   // image bytes of a 16-sector track
constexpr int kSectorBytes = 256;

// The shared work areas of all floppy controllers.
struct CodecBuffers {
    uint8_t trackData[kMaxTrackBytes];  // TrackDataBuffer: one track's image bytes
    uint8_t work[512];                  // NibbleWorkBuffer: primaries at 0-255, secondaries from 256
};

// Everything that differs between the two formats.
struct DiskFormat {
    uint8_t sectorsPerTrack;    // 16 or 13
    uint16_t trackLength;       // nibbles per track: 6,128 or 5,875
    uint16_t trackBytes;        // image bytes per track: 4,096 or 3,328
    uint16_t secondaryCount;    // secondary values per sector: 86 or 154
    const uint8_t* sectorSkew;  // physical sector -> image sector
    const uint8_t* writeTable;  // value -> disk byte
    const uint8_t* readTable;   // low seven bits of a disk byte -> value
    // Splits 256 bytes into primaries and secondaries in the work buffer, and back.
    void (*split)(const uint8_t* bytes, uint8_t* work);
    void (*join)(const uint8_t* work, uint8_t* bytes);
};

extern const DiskFormat SixteenSectorFormat;
extern const DiskFormat ThirteenSectorFormat;

extern const std::array<uint8_t, 16> SectorSkew;
extern const std::array<uint8_t, 13> SectorSkew13;
extern const std::array<uint8_t, 64> Write62Table;
extern const std::array<uint8_t, 128> Read62Table;
extern const std::array<uint8_t, 32> Write53Table;
extern const std::array<uint8_t, 128> Read53Table;

// Fills format.trackLength nibbles from the track's bytes in buffers.trackData.
void NibblizeTrack(const DiskFormat& format, uint8_t track, CodecBuffers& buffers, uint8_t* nibbles);

// Writes one sector's address field, gap, data field and gap at out; returns
// the position after them.
uint8_t* EncodeSector(const DiskFormat& format, uint8_t track, uint8_t sector, const uint8_t* data, uint8_t* work,
                      uint8_t* out);

// Decodes every sector found in the nibbles into buffers.trackData; sectors
// whose fields are not found keep their bytes there.
void DenibblizeTrack(const DiskFormat& format, const uint8_t* nibbles, CodecBuffers& buffers);

// Decodes the data field whose first data nibble is at start (the stream is
// circular) into 256 bytes.
void DecodeDataField(const DiskFormat& format, const uint8_t* nibbles, int start, uint8_t* work, uint8_t* data);

}  // namespace a2
