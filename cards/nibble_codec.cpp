#include "cards/nibble_codec.h"

#include <cstddef>
#include <cstring>

namespace a2 {

// Physical sector p (the p-th on the track, whose address field says p) holds
// image sector SectorSkew[p]: the DOS 3.3 logical order of 16-sector images.
constexpr std::array<uint8_t, 16> SectorSkew = {
    0x00, 0x07, 0x0E, 0x06, 0x0D, 0x05, 0x0C, 0x04, 0x0B, 0x03, 0x0A, 0x02, 0x09, 0x01, 0x08, 0x0F,
};

// ProDOS-order images hold the track's eight 512-byte blocks in turn: physical
// sector p holds image sector p / 2 when p is even and 8 + p / 2 when it is
// odd, so block b lies on physical sectors 4b and 4b + 2 (4b - 15 and 4b - 13
// for blocks 4-7).
constexpr std::array<uint8_t, 16> ProDosSectorSkew = {
    0x00, 0x08, 0x01, 0x09, 0x02, 0x0A, 0x03, 0x0B, 0x04, 0x0C, 0x05, 0x0D, 0x06, 0x0E, 0x07, 0x0F,
};

// 13-sector images keep their sectors in address-field order, as DOS 3.2 reads
// them by number without a software skew.
constexpr std::array<uint8_t, 13> SectorSkew13 = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
};

// The disk byte for each six-bit value.
constexpr std::array<uint8_t, 64> Write62Table = {
    //  +0    +1    +2    +3    +4    +5    +6    +7
    0x96, 0x97, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F, 0xA6,  // $00
    0xA7, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB2, 0xB3,  // $08
    0xB4, 0xB5, 0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xBC,  // $10
    0xBD, 0xBE, 0xBF, 0xCB, 0xCD, 0xCE, 0xCF, 0xD3,  // $18
    0xD6, 0xD7, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE,  // $20
    0xDF, 0xE5, 0xE6, 0xE7, 0xE9, 0xEA, 0xEB, 0xEC,  // $28
    0xED, 0xEE, 0xEF, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6,  // $30
    0xF7, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,  // $38
};

// The disk byte for each five-bit value.
constexpr std::array<uint8_t, 32> Write53Table = {
    //  +0    +1    +2    +3    +4    +5    +6    +7
    0xAB, 0xAD, 0xAE, 0xAF, 0xB5, 0xB6, 0xB7, 0xBA,  // $00
    0xBB, 0xBD, 0xBE, 0xBF, 0xD6, 0xD7, 0xDA, 0xDB,  // $08
    0xDD, 0xDE, 0xDF, 0xEA, 0xEB, 0xED, 0xEE, 0xEF,  // $10
    0xF5, 0xF6, 0xF7, 0xFA, 0xFB, 0xFD, 0xFE, 0xFF,  // $18
};

namespace {

// Indexed by the low seven bits of a disk byte: the value of that byte, or of
// the nearest valid byte below it (0 below the first), so that any damaged
// nibble still decodes to something.
template <std::size_t N>
constexpr std::array<uint8_t, 128> InverseTable(const std::array<uint8_t, N>& write) {
    std::array<uint8_t, 128> read{};
    uint8_t value = 0;
    std::size_t next = 0;
    for (int index = 0; index < 128; ++index) {
        if (next < N && (write[next] & 0x7F) == index) value = static_cast<uint8_t>(next++);
        read[index] = value;
    }
    return read;
}

}  // namespace

constexpr std::array<uint8_t, 128> Read62Table = InverseTable(Write62Table);
constexpr std::array<uint8_t, 128> Read53Table = InverseTable(Write53Table);

namespace {

constexpr uint8_t kVolume = 0xFE;
constexpr int kPrimaries = 256;  // offset of the secondaries in the work buffer

// The two low bits of a byte, swapped, as the 6-and-2 code carries them.
constexpr uint8_t SwappedPair(uint8_t byte) { return static_cast<uint8_t>(((byte & 1) << 1) | ((byte >> 1) & 1)); }

// 6-and-2: primary[i] holds the upper six bits of byte i; secondary[k] holds
// the swapped low pairs of bytes 1 - k, 1 - k - 86 and 1 - k - 172 (modulo 256)
// in its bits 5-4, 3-2 and 1-0.
void Split62(const uint8_t* bytes, uint8_t* work) {
    uint8_t* secondary = work + kPrimaries;
    for (int i = 0; i < 256; ++i) work[i] = static_cast<uint8_t>(bytes[i] >> 2);
    for (int k = 0; k < 86; ++k) {
        uint8_t s = static_cast<uint8_t>(1 - k);
        secondary[k] = static_cast<uint8_t>(SwappedPair(bytes[s]) << 4 |
                                            SwappedPair(bytes[static_cast<uint8_t>(s - 86)]) << 2 |
                                            SwappedPair(bytes[static_cast<uint8_t>(s - 172)]));
    }
}

// Bytes 0 and 1 are met twice; the later pair (from secondary[85] and [84])
// stands, which equals the earlier one for any field that Split62 made.
void Join62(const uint8_t* work, uint8_t* bytes) {
    const uint8_t* secondary = work + kPrimaries;
    for (int k = 0; k < 86; ++k) {
        const uint8_t targets[3] = {static_cast<uint8_t>(85 - k), static_cast<uint8_t>(171 - k),
                                    static_cast<uint8_t>(257 - k)};
        for (int pair = 0; pair < 3; ++pair) {
            uint8_t b = targets[pair];
            bytes[b] = static_cast<uint8_t>(work[b] << 2 | SwappedPair(static_cast<uint8_t>(secondary[k] >> (2 * pair))));
        }
    }
}

// 5-and-3 (the DOS 3.2 grouping): primary[i] holds the upper five bits of byte
// i. Bytes 0-254 form five rows of 51 (row r holds bytes 51r to 51r + 50). For
// column c, secondaries c, 51 + c and 102 + c carry in their bits 4-2 the low
// three bits of rows 0, 1 and 2, in bit 1 bits 2, 1 and 0 of row 3, and in bit 0
// bits 2, 1 and 0 of row 4. Secondary 153 carries the low three bits of byte 255.
constexpr int kColumns = 51;

void Split53(const uint8_t* bytes, uint8_t* work) {
    uint8_t* secondary = work + kPrimaries;
    for (int i = 0; i < 256; ++i) work[i] = static_cast<uint8_t>(bytes[i] >> 3);
    for (int c = 0; c < kColumns; ++c) {
        uint8_t row3 = bytes[3 * kColumns + c] & 7;
        uint8_t row4 = bytes[4 * kColumns + c] & 7;
        for (int row = 0; row < 3; ++row) {
            int bit = 2 - row;
            secondary[row * kColumns + c] = static_cast<uint8_t>((bytes[row * kColumns + c] & 7) << 2 |
                                                                 ((row3 >> bit) & 1) << 1 | ((row4 >> bit) & 1));
        }
    }
    secondary[153] = bytes[255] & 7;
}

void Join53(const uint8_t* work, uint8_t* bytes) {
    const uint8_t* secondary = work + kPrimaries;
    for (int c = 0; c < kColumns; ++c) {
        uint8_t row3 = 0, row4 = 0;
        for (int row = 0; row < 3; ++row) {
            uint8_t value = secondary[row * kColumns + c];
            int bit = 2 - row;
            bytes[row * kColumns + c] = static_cast<uint8_t>(work[row * kColumns + c] << 3 | ((value >> 2) & 7));
            row3 = static_cast<uint8_t>(row3 | ((value >> 1) & 1) << bit);
            row4 = static_cast<uint8_t>(row4 | (value & 1) << bit);
        }
        bytes[3 * kColumns + c] = static_cast<uint8_t>(work[3 * kColumns + c] << 3 | row3);
        bytes[4 * kColumns + c] = static_cast<uint8_t>(work[4 * kColumns + c] << 3 | row4);
    }
    bytes[255] = static_cast<uint8_t>(work[255] << 3 | (secondary[153] & 7));
}

uint8_t* Fill(uint8_t* out, uint8_t value, int count) {
    for (int i = 0; i < count; ++i) *out++ = value;
    return out;
}

// A field's prologue: D5 AA and the byte that tells the field.
uint8_t* Prologue(uint8_t* out, uint8_t mark) {
    *out++ = kPrologue[0];
    *out++ = kPrologue[1];
    *out++ = mark;
    return out;
}

uint8_t* Epilogue(uint8_t* out) {
    for (uint8_t byte : kEpilogue) *out++ = byte;
    return out;
}

// 4-and-4 code: the odd bits, then the even bits, each filled up with ones.
uint8_t* Encode44(uint8_t* out, uint8_t value) {
    *out++ = static_cast<uint8_t>((value >> 1) | 0xAA);
    *out++ = static_cast<uint8_t>(value | 0xAA);
    return out;
}

constexpr uint8_t Decode44(uint8_t first, uint8_t second) { return static_cast<uint8_t>(((first << 1) | 1) & second); }

// The nibble track as the ring it is on the disk: fields may run over its end.
struct Ring {
    const uint8_t* nibbles;
    int length;
    uint8_t At(int i) const { return nibbles[i % length]; }
    bool MarkAt(int i, uint8_t mark) const {
        return At(i) == kPrologue[0] && At(i + 1) == kPrologue[1] && At(i + 2) == mark;
    }
};

constexpr int kSecondaries62 = 86;   // ceil(256 * 2 / 6)
constexpr int kSecondaries53 = 154;  // 51 * 3 of the five rows' low bits, and byte 255's

// The published track lengths, from the layout NibblizeTrack writes.
static_assert(TrackLength(16, kSecondaries62) == 6128);
static_assert(TrackLength(13, kSecondaries53) == 5875);
static_assert(TrackLength(16, kSecondaries62) <= kMaxTrackLength && 16 * kSectorBytes == kMaxTrackBytes);

}  // namespace

const DiskFormat SixteenSectorFormat = {
    .name = "16-sector DOS order",
    .sectorsPerTrack = 16,
    .trackLength = TrackLength(16, kSecondaries62),
    .trackBytes = 16 * kSectorBytes,
    .secondaryCount = kSecondaries62,
    .addressMark = kAddressMark16,
    .sectorSkew = SectorSkew.data(),
    .writeTable = Write62Table.data(),
    .readTable = Read62Table.data(),
    .split = Split62,
    .join = Join62,
};
const DiskFormat ProDosOrderFormat = {
    .name = "16-sector ProDOS order",
    .sectorsPerTrack = 16,
    .trackLength = TrackLength(16, kSecondaries62),
    .trackBytes = 16 * kSectorBytes,
    .secondaryCount = kSecondaries62,
    .addressMark = kAddressMark16,
    .sectorSkew = ProDosSectorSkew.data(),
    .writeTable = Write62Table.data(),
    .readTable = Read62Table.data(),
    .split = Split62,
    .join = Join62,
};
const DiskFormat ThirteenSectorFormat = {
    .name = "13-sector",
    .sectorsPerTrack = 13,
    .trackLength = TrackLength(13, kSecondaries53),
    .trackBytes = 13 * kSectorBytes,
    .secondaryCount = kSecondaries53,
    .addressMark = kAddressMark13,
    .sectorSkew = SectorSkew13.data(),
    .writeTable = Write53Table.data(),
    .readTable = Read53Table.data(),
    .split = Split53,
    .join = Join53,
};
const DiskFormat NibbleFormat = {
    .name = "nibbles",
    .sectorsPerTrack = 0,
    .trackLength = kMaxTrackLength,
    .trackBytes = kMaxTrackLength,
    .secondaryCount = 0,
    .addressMark = 0,
    .sectorSkew = nullptr,
    .writeTable = nullptr,
    .readTable = nullptr,
    .split = nullptr,
    .join = nullptr,
};

uint8_t* EncodeSector(const DiskFormat& format, uint8_t track, uint8_t sector, const uint8_t* data, uint8_t* work,
                      uint8_t* out) {
    out = Prologue(out, format.addressMark);
    out = Encode44(out, kVolume);
    out = Encode44(out, track);
    out = Encode44(out, sector);
    out = Encode44(out, static_cast<uint8_t>(kVolume ^ track ^ sector));
    out = Epilogue(out);
    out = Fill(out, 0xFF, kGap);

    out = Prologue(out, kDataMark);
    format.split(data, work);
    // Each nibble carries the difference from the value before it, secondaries
    // from the last down, then the primaries; the last value is the checksum.
    uint8_t running = 0;
    auto emit = [&](uint8_t value) {
        *out++ = format.writeTable[running ^ value];
        running = value;
    };
    for (int k = format.secondaryCount - 1; k >= 0; --k) emit(work[kPrimaries + k]);
    for (int i = 0; i < 256; ++i) emit(work[i]);
    *out++ = format.writeTable[running];
    out = Epilogue(out);
    return Fill(out, 0xFF, kGap);
}

void NibblizeTrack(const DiskFormat& format, uint8_t track, CodecBuffers& buffers, uint8_t* nibbles) {
    uint8_t* out = Fill(nibbles, 0xFF, kGap1);
    for (uint8_t p = 0; p < format.sectorsPerTrack; ++p)
        out = EncodeSector(format, track, p, buffers.trackData + format.sectorSkew[p] * kSectorBytes, buffers.work, out);
}

bool DecodeDataField(const DiskFormat& format, const uint8_t* nibbles, int start, uint8_t* work, uint8_t* data) {
    Ring ring{nibbles, format.trackLength};
    int position = start;
    uint8_t running = 0;
    auto next = [&] {
        running = format.readTable[ring.At(position++) & 0x7F] ^ running;
        return running;
    };
    for (int k = format.secondaryCount - 1; k >= 0; --k) work[kPrimaries + k] = next();
    for (int i = 0; i < 256; ++i) work[i] = next();
    format.join(work, data);
    const bool checksumGood = next() == 0;
    return checksumGood && ring.At(position) == kEpilogue[0] && ring.At(position + 1) == kEpilogue[1];
}

namespace {

// The data field as a reader checks it: up to the epilogue's first two bytes.
int CheckedFieldLength(const DiskFormat& format) { return DataFieldLength(format.secondaryCount) - 1; }

// The run that wrote all count nibbles from start, or -1 when they are of several.
int64_t RunOf(const uint32_t* runs, int length, int start, int count) {
    const uint32_t first = runs[start % length];
    for (int i = 1; i < count; ++i)
        if (runs[(start + i) % length] != first) return -1;
    return first;
}

// Whether the data field at dataMark (its address field at address) may be
// taken: written whole by one run, or, when no run wrote it, with its address
// field not written either.
bool WrittenWhole(const DiskFormat& format, const uint32_t* runs, int address, int dataMark) {
    if (!runs) return true;
    const int length = format.trackLength;
    const int64_t run = RunOf(runs, length, dataMark, CheckedFieldLength(format));
    return run > 0 || (run == 0 && RunOf(runs, length, address, kAddressFieldLength) == 0);
}

}  // namespace

// Every address field starting on the track is taken with the data field that
// follows it before the next address field; the search runs over the track's
// end as the disk does, so a sector written across the end is kept too. The
// address field's volume, track and checksum are not checked.
void DenibblizeTrack(const DiskFormat& format, const uint8_t* nibbles, CodecBuffers& buffers, const uint32_t* runs) {
    Ring ring{nibbles, format.trackLength};
    int i = 0;
    while (i < ring.length) {
        if (!ring.MarkAt(i, format.addressMark)) {
            ++i;
            continue;
        }
        uint8_t sector = Decode44(ring.At(i + 7), ring.At(i + 8));
        int j = i + 9;
        int end = i + ring.length;
        while (j < end && !ring.MarkAt(j, kDataMark) && !ring.MarkAt(j, format.addressMark)) ++j;
        if (j >= end) return;
        if (ring.MarkAt(j, format.addressMark)) {  // no data field: the sector keeps its bytes
            i = j;
            continue;
        }
        if (sector < format.sectorsPerTrack && WrittenWhole(format, runs, i, j)) {
            uint8_t data[kSectorBytes];
            if (DecodeDataField(format, nibbles, (j + 3) % ring.length, buffers.work, data))
                std::memcpy(buffers.trackData + format.sectorSkew[sector] * kSectorBytes, data, kSectorBytes);
        }
        i = j + 3;
    }
}

void RestoreTornFields(const uint8_t* old, const uint32_t* runs, int length, uint8_t* nibbles) {
    Ring ring{nibbles, length};
    const int fieldLength = CheckedFieldLength(SixteenSectorFormat);
    for (int i = 0; i < length; ++i) {
        if (!ring.MarkAt(i, kDataMark) || RunOf(runs, length, i, fieldLength) >= 0) continue;
        for (int k = 0; k < fieldLength; ++k) nibbles[(i + k) % length] = old[(i + k) % length];
    }
}

}  // namespace a2
