// Conversion between one track of a disk image (its sector bytes) and the
// nibble stream a Disk II drive reads and writes: the 6-and-2 group code of
// 16-sector disks and the 5-and-3 group code of 13-sector disks. Nibble images
// hold the stream itself and need no conversion.
#pragma once
#include <array>
#include <cstdint>

namespace a2 {

constexpr int kMaxTrackLength = 6656;  // nibbles in a track of a nibble image, the longest track
constexpr int kMaxTrackBytes = 4096;   // image bytes of a 16-sector track
constexpr int kSectorBytes = 256;

// Every field begins with the prologue D5 AA and a byte that tells the field,
// and ends with the epilogue DE AA EB.
constexpr uint8_t kPrologue[2] = {0xD5, 0xAA};
constexpr uint8_t kAddressMark16 = 0x96;  // D5 AA 96: an address field of a 16-sector disk
constexpr uint8_t kAddressMark13 = 0xB5;  // D5 AA B5: of a 13-sector disk
constexpr uint8_t kDataMark = 0xAD;       // D5 AA AD: a data field
constexpr uint8_t kEpilogue[3] = {0xDE, 0xAA, 0xEB};

// The track NibblizeTrack lays out: a first gap, then for each sector its
// address field (prologue, volume, track, sector and checksum in 4-and-4 code,
// epilogue), a gap, its data field (prologue, the secondaries and primaries,
// the checksum, epilogue) and a gap; the gaps of sync bytes FF.
constexpr int kGap1 = 64;
constexpr int kGap = 8;
constexpr int kMarkLength = 3;
constexpr int kAddressFieldLength = kMarkLength + 4 * 2 + kMarkLength;
constexpr int DataFieldLength(int secondaries) { return kMarkLength + secondaries + kSectorBytes + 1 + kMarkLength; }
constexpr int SectorLength(int secondaries) { return kAddressFieldLength + kGap + DataFieldLength(secondaries) + kGap; }
constexpr int TrackLength(int sectors, int secondaries) { return kGap1 + sectors * SectorLength(secondaries); }

// The shared work areas of all floppy controllers.
struct CodecBuffers {
    uint8_t trackData[kMaxTrackBytes];  // TrackDataBuffer: one track's image bytes
    uint8_t work[512];                  // NibbleWorkBuffer: primaries at 0-255, secondaries from 256
};

// Everything that differs between the formats.
struct DiskFormat {
    const char* name;           // for messages: "16-sector DOS order" and the like
    uint8_t sectorsPerTrack;    // 16 or 13; 0 for a nibble image
    uint16_t trackLength;       // nibbles per track: 6,128, 5,875 or 6,656
    uint16_t trackBytes;        // image bytes per track: 4,096, 3,328 or 6,656
    uint16_t secondaryCount;    // secondary values per sector: 86 or 154
    uint8_t addressMark;        // kAddressMark16 or kAddressMark13
    const uint8_t* sectorSkew;  // physical sector -> image sector
    const uint8_t* writeTable;  // value -> disk byte
    const uint8_t* readTable;   // low seven bits of a disk byte -> value
    // Splits 256 bytes into primaries and secondaries in the work buffer, and back.
    void (*split)(const uint8_t* bytes, uint8_t* work);
    void (*join)(const uint8_t* work, uint8_t* bytes);

    // A nibble image's track is the nibble stream itself.
    bool IsNibbles() const { return sectorsPerTrack == 0; }
};

extern const DiskFormat SixteenSectorFormat;  // DOS 3.3 sector order
extern const DiskFormat ProDosOrderFormat;    // ProDOS block order
extern const DiskFormat ThirteenSectorFormat;
extern const DiskFormat NibbleFormat;

extern const std::array<uint8_t, 16> SectorSkew;
extern const std::array<uint8_t, 16> ProDosSectorSkew;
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
// whose fields are not found, or whose data field does not check (checksum,
// epilogue), keep their bytes there. With runs (which write run stored each
// nibble, 0 for none since the track was read), a data field is taken only
// when one run wrote it whole, and not at all when only its address field was
// written: a write cut short leaves the sector all old.
void DenibblizeTrack(const DiskFormat& format, const uint8_t* nibbles, CodecBuffers& buffers,
                     const uint32_t* runs = nullptr);

// Decodes the data field whose first data nibble is at start (the stream is
// circular) into 256 bytes; true when its checksum and epilogue check.
bool DecodeDataField(const DiskFormat& format, const uint8_t* nibbles, int start, uint8_t* work, uint8_t* data);

// In a nibble track: every 6-and-2 data field that no single run wrote whole
// takes back the nibbles it had before (old), so that a write cut short
// leaves it as it was.
void RestoreTornFields(const uint8_t* old, const uint32_t* runs, int length, uint8_t* nibbles);

}  // namespace a2
