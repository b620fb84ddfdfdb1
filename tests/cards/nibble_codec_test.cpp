#include "cards/nibble_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/cards/floppy_test_data.h"

namespace a2 {
namespace {

using test::RandomBytes;

struct FormatCase {
    const char* name;
    const DiskFormat* format;
    int sectorLength;  // nibbles one EncodeSector emits
    // How many entries of the format's write table are valid disk bytes: 64 for six-bit values, 32
    // for five-bit ones.
    int writeTableSize;
};

// The lengths add up to the track: 64 + 16 * 379 = 6128 nibbles and 64 + 13 * 447 = 5875, the
// buffer sizes of the lone-sector tests below.
const FormatCase kFormats[] = {
    {"16 sectors", &SixteenSectorFormat, 379, 64},
    {"16 sectors, ProDOS order", &ProDosOrderFormat, 379, 64},
    {"13 sectors", &ThirteenSectorFormat, 447, 32},
};

// The track's bytes filled from a seed, encoded into a nibble track.
struct EncodedTrack {
    // Keeps a reference to the format, so the format must outlive this object; the tests pass the
    // global ones. The nibble buffer starts larger than any track and is cut to size after
    // encoding.
    EncodedTrack(const DiskFormat& f, uint8_t track, unsigned seed) : format(f), nibbles(kMaxTrackLength + 16, 0x5A) {
        auto bytes = RandomBytes(f.trackBytes, seed);
        std::copy(bytes.begin(), bytes.end(), buffers.trackData);
        // Kept apart because Decoded overwrites the track buffer.
        original.assign(bytes.begin(), bytes.end());
        NibblizeTrack(f, track, buffers, nibbles.data());
        // The exact length matters to the test that rotates the stream: spare bytes at the end
        // would break the ring.
        nibbles.resize(f.trackLength);
    }
    // Decodes the nibbles over a buffer holding fill.
    std::vector<uint8_t> Decoded(uint8_t fill = 0) {
        // Wipes the bytes the track was encoded from, so a match can come only from the nibbles. A
        // sector that isn't found keeps the fill.
        std::memset(buffers.trackData, fill, sizeof buffers.trackData);
        DenibblizeTrack(format, nibbles.data(), buffers);
        return {buffers.trackData, buffers.trackData + format.trackBytes};
    }
    // Sector 3 of a 16-sector track starts at 64 + 3 * 6064 / 16 = 1201.
    int SectorStart(int p) const { return 64 + p * (format.trackLength - 64) / format.sectorsPerTrack; }

    const DiskFormat& format;
    CodecBuffers buffers{};
    std::vector<uint8_t> original;
    std::vector<uint8_t> nibbles;
};

TEST(NibblizeTrack, Track17BeginsWithGapAndAddressFieldOfSector0) {
    EncodedTrack t(SixteenSectorFormat, 17, 1);
    EXPECT_EQ(std::count(t.nibbles.begin(), t.nibbles.begin() + 64, 0xFF), 64);
    // Between the marks, each byte takes two nibbles: the value shifted right by one and the value
    // itself, both ORed with $AA. Volume $FE gives $FF $FE, track 17 ($11) gives $AA $BB and
    // sector 0 gives $AA $AA. The checksum is the XOR of the three, $EF, and gives $FF $EF.
    const std::vector<uint8_t> addressField = {0xD5, 0xAA, 0x96, 0xFF, 0xFE, 0xAA, 0xBB,
                                               0xAA, 0xAA, 0xFF, 0xEF, 0xDE, 0xAA, 0xEB};
    EXPECT_EQ(std::vector<uint8_t>(t.nibbles.begin() + 64, t.nibbles.begin() + 78), addressField);
}

// 13-sector disks mark their address fields $D5 $AA $B5, as their boot code
// and DOS 3.2 look for; 16-sector ones $D5 $AA $96. Neither decoder takes the
// other's address fields.
TEST(NibblizeTrack, AddressPrologueOfEachFormat) {
    struct Case {
        const DiskFormat* format;
        uint8_t mark;
        const DiskFormat* other;
    } cases[] = {{&SixteenSectorFormat, 0x96, &ThirteenSectorFormat}, {&ThirteenSectorFormat, 0xB5, &SixteenSectorFormat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format->sectorsPerTrack);
        EncodedTrack t(*c.format, 6, 2);
        int sectorLength = (c.format->trackLength - 64) / c.format->sectorsPerTrack;
        for (int p = 0; p < c.format->sectorsPerTrack; ++p) {
            int address = 64 + p * sectorLength;
            ASSERT_EQ(std::vector<uint8_t>(t.nibbles.begin() + address, t.nibbles.begin() + address + 3),
                      (std::vector<uint8_t>{0xD5, 0xAA, c.mark}))
                << "sector " << p;
        }
        std::vector<uint8_t> nibbles(kMaxTrackLength, 0xFF);
        auto data = RandomBytes(256, 8);
        CodecBuffers buffers{};
        // A complete sector of the other format, alone among $FF, must leave the whole track
        // buffer at its fill of $44.
        EncodeSector(*c.other, 6, 0, data.data(), buffers.work, nibbles.data() + 100);
        std::memset(buffers.trackData, 0x44, sizeof buffers.trackData);
        DenibblizeTrack(*c.format, nibbles.data(), buffers);
        EXPECT_EQ(std::count(buffers.trackData, buffers.trackData + c.format->trackBytes, 0x44), c.format->trackBytes);
    }
}

TEST(NibblizeTrack, FillsExactlyTheTrackLength) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        CodecBuffers buffers{};
        // One byte more than the longest track, as a sentinel. $5A has bit 7 clear, so it can't be
        // mistaken for a disk nibble.
        std::vector<uint8_t> nibbles(kMaxTrackLength + 1, 0x5A);
        NibblizeTrack(*c.format, 3, buffers, nibbles.data());
        EXPECT_NE(nibbles[c.format->trackLength - 1], 0x5A);
        EXPECT_EQ(nibbles[c.format->trackLength], 0x5A) << "nothing is written past the track";
        uint8_t sector[600];
        // EncodeSector returns the position after its last nibble, which gives the sector's
        // length.
        uint8_t* end = EncodeSector(*c.format, 3, 0, buffers.trackData, buffers.work, sector);
        EXPECT_EQ(end - sector, c.sectorLength);
    }
}

// The data field of physical sector p holds image sector (expected), found by
// filling every image sector with its own number.
TEST(NibblizeTrack, PhysicalSectorsHoldTheirImageSectors) {
    struct Case {
        const DiskFormat* format;
        int physical;
        int image;
    } cases[] = {
        {&SixteenSectorFormat, 0, 0},   {&SixteenSectorFormat, 1, 7},   {&SixteenSectorFormat, 2, 14},
        {&SixteenSectorFormat, 15, 15}, {&ProDosOrderFormat, 0, 0},     {&ProDosOrderFormat, 1, 8},
        {&ProDosOrderFormat, 2, 1},     {&ProDosOrderFormat, 14, 7},    {&ProDosOrderFormat, 15, 15},
        {&ThirteenSectorFormat, 0, 0},  {&ThirteenSectorFormat, 1, 1},
        {&ThirteenSectorFormat, 2, 2},  {&ThirteenSectorFormat, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format->sectorsPerTrack << " sectors, physical " << c.physical);
        CodecBuffers buffers{};
        for (int s = 0; s < c.format->sectorsPerTrack; ++s) std::memset(buffers.trackData + 256 * s, s, 256);
        std::vector<uint8_t> nibbles(kMaxTrackLength);
        NibblizeTrack(*c.format, 0, buffers, nibbles.data());
        int sectorLength = (c.format->trackLength - 64) / c.format->sectorsPerTrack;
        int address = 64 + c.physical * sectorLength;
        // This is the second nibble of the sector number, which carries only its even-numbered
        // bits: 15 gives $AF, but 2 gives $AA just as 0 does. The data check below tells such
        // sectors apart.
        EXPECT_EQ(nibbles[address + 8], (c.physical | 0xAA)) << "the address field says p";
        uint8_t data[256];
        // Skips the address field, the gap and the three marks, to the first data nibble.
        DecodeDataField(*c.format, nibbles.data(), address + 14 + 8 + 3, buffers.work, data);
        EXPECT_EQ(std::count(data, data + 256, c.image), 256);
    }
}

TEST(DataField, DecodingInvertsEncoding) {
    std::vector<std::vector<uint8_t>> patterns = {std::vector<uint8_t>(256, 0x00), std::vector<uint8_t>(256, 0xFF)};
    std::vector<uint8_t> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i);
    patterns.push_back(ramp);
    for (unsigned seed = 1; seed <= 20; ++seed) patterns.push_back(RandomBytes(256, seed));
    for (const FormatCase& c : kFormats) {
        for (size_t n = 0; n < patterns.size(); ++n) {
            SCOPED_TRACE(testing::Message() << c.name << ", pattern " << n);
            CodecBuffers buffers{};
            uint8_t sector[600];
            EncodeSector(*c.format, 9, 4, patterns[n].data(), buffers.work, sector);
            const uint8_t* field = sector + 14 + 8;
            EXPECT_EQ(field[0], 0xD5);
            EXPECT_EQ(field[2], 0xAD);
            const int dataNibbles = c.format->secondaryCount + 256;
            // Runs one step past the data to include the checksum nibble: with 86 secondary
            // nibbles, 342 data nibbles and then the checksum at index 342.
            for (int i = 0; i <= dataNibbles; ++i)
                ASSERT_TRUE(std::count(c.format->writeTable, c.format->writeTable + c.writeTableSize, field[3 + i]))
                    << "nibble " << i << " is a valid disk byte";
            // The closing mark comes straight after the checksum.
            EXPECT_EQ(field[3 + dataNibbles + 1], 0xDE);
            uint8_t decoded[256];
            DecodeDataField(*c.format, sector, 14 + 8 + 3, buffers.work, decoded);
            EXPECT_TRUE(std::equal(decoded, decoded + 256, patterns[n].begin()));
        }
    }
}

// Disk bytes outside the write tables read as the nearest valid byte below.
TEST(ReadTables, InvalidNibblesDecodeToTheNextLowerValidOne) {
    struct Case {
        const std::array<uint8_t, 128>* table;
        uint8_t nibble;
        uint8_t value;
    } cases[] = {
        {&Read62Table, 0x96, 0x00}, {&Read62Table, 0x97, 0x01}, {&Read62Table, 0x98, 0x01}, {&Read62Table, 0x9A, 0x02},
        {&Read62Table, 0xA0, 0x06}, {&Read62Table, 0xA5, 0x06}, {&Read62Table, 0xAA, 0x08}, {&Read62Table, 0xD5, 0x1F},
        {&Read62Table, 0xFF, 0x3F}, {&Read62Table, 0x95, 0x00}, {&Read62Table, 0x80, 0x00}, {&Read53Table, 0xAB, 0x00},
        {&Read53Table, 0xAC, 0x00}, {&Read53Table, 0xAD, 0x01}, {&Read53Table, 0xD5, 0x0B}, {&Read53Table, 0xFF, 0x1F},
        {&Read53Table, 0x96, 0x00},
    };
    // The tables have 128 entries because bit 7 is set in every disk nibble and is dropped from
    // the index. $A0 and $A5 both give $06, the value of $9F below them; $80 and $95 lie below the
    // first valid nibble and give 0.
    for (const Case& c : cases) EXPECT_EQ((*c.table)[c.nibble & 0x7F], c.value) << std::hex << int(c.nibble);
    // Each value must survive the way through both tables, so no two values share a nibble.
    for (int v = 0; v < 64; ++v) EXPECT_EQ(Read62Table[Write62Table[v] & 0x7F], v);
    for (int v = 0; v < 32; ++v) EXPECT_EQ(Read53Table[Write53Table[v] & 0x7F], v);
}

TEST(DenibblizeTrack, UnchangedTrackDecodesToItsBytes) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        EncodedTrack t(*c.format, 21, 7);
        EXPECT_EQ(t.Decoded(), t.original);
    }
}

// A lone sector is stored by the number its address field gives, through the skew.
TEST(DenibblizeTrack, SectorNumberOfTheAddressFieldPlacesTheData) {
    struct Case {
        int sector;
        int offset;
    } cases[] = {{5, 5 * 256}, {1, 7 * 256}, {15, 15 * 256}};
    // The sector is always put at nibble 100, so only the number in its address field can place
    // it: number 1 must land at 7 * 256 = 1792, and every other byte must keep $11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        CodecBuffers buffers{};
        std::vector<uint8_t> nibbles(6128, 0xFF);
        auto data = RandomBytes(256, 3);
        EncodeSector(SixteenSectorFormat, 2, static_cast<uint8_t>(c.sector), data.data(), buffers.work, nibbles.data() + 100);
        std::memset(buffers.trackData, 0x11, sizeof buffers.trackData);
        DenibblizeTrack(SixteenSectorFormat, nibbles.data(), buffers);
        for (int i = 0; i < 4096; ++i) {
            bool inSector = i >= c.offset && i < c.offset + 256;
            ASSERT_EQ(buffers.trackData[i], inSector ? data[i - c.offset] : 0x11) << "byte " << i;
        }
    }
}

TEST(DenibblizeTrack, SectorNumbersBeyondTheTrackArePassedOver) {
    CodecBuffers buffers{};
    std::vector<uint8_t> nibbles(5875, 0xFF);
    auto data = RandomBytes(256, 4);
    // Sectors of this format are numbered 0 to 12, so 13 is the first one out of range; its data
    // would belong after the track's 3328 bytes.
    EncodeSector(ThirteenSectorFormat, 2, 13, data.data(), buffers.work, nibbles.data() + 10);
    std::memset(buffers.trackData, 0x22, sizeof buffers.trackData);
    DenibblizeTrack(ThirteenSectorFormat, nibbles.data(), buffers);
    EXPECT_EQ(std::count(buffers.trackData, buffers.trackData + 3328, 0x22), 3328);
}

TEST(DenibblizeTrack, RewrittenSectorDecodesToItsNewDataAndTheOthersKeepTheirs) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        EncodedTrack t(*c.format, 12, 9);
        auto fresh = RandomBytes(256, 10);
        const int p = 3;
        // The new sector has the same length as the old one, so it replaces it in place and its
        // neighbours stay whole.
        EncodeSector(*c.format, 12, p, fresh.data(), t.buffers.work, t.nibbles.data() + t.SectorStart(p));
        auto expected = t.original;
        // The stream is ordered by physical sector but the bytes by image sector, so the expected
        // place goes through the skew.
        std::copy(fresh.begin(), fresh.end(), expected.begin() + 256 * c.format->sectorSkew[p]);
        EXPECT_EQ(t.Decoded(), expected);
    }
}

// The disk is a ring: a track written from any starting point (as a formatting
// program does) keeps the sector that runs over the end of the stream.
TEST(DenibblizeTrack, FieldsRunningOverTheEndOfTheTrackAreDecoded) {
    for (const FormatCase& c : kFormats) {
        // All three cuts fall inside physical sector 5: just after the address marks, early in the
        // data field and late in it. After the rotation the stream begins in the middle of that
        // sector and ends with its first part, so the decoder must carry on from the end to the
        // start.
        for (int cut : {c.sectorLength * 5 + 64 + 3, c.sectorLength * 5 + 64 + 40, c.sectorLength * 5 + 64 + 300}) {
            SCOPED_TRACE(testing::Message() << c.name << ", cut " << cut);
            EncodedTrack t(*c.format, 30, 11);
            std::rotate(t.nibbles.begin(), t.nibbles.begin() + cut, t.nibbles.end());
            EXPECT_EQ(t.Decoded(), t.original);
        }
    }
}

// An address field whose data field is missing does not take the next
// sector's data: its sector keeps the bytes it had.
TEST(DenibblizeTrack, AddressFieldWithoutDataFieldKeepsItsSector) {
    EncodedTrack t(SixteenSectorFormat, 4, 12);
    const int p = 6;
    int dataMark = t.SectorStart(p) + 14 + 8;
    // Sector 6's address field is now followed by sector 7's before any data mark. Pairing it with
    // the next data field would put sector 7's bytes in sector 6's place.
    t.nibbles[dataMark + 2] = 0xFF;  // the data mark $D5 $AA $AD is broken
    auto decoded = t.Decoded(0x33);
    auto expected = t.original;
    // Only this sector may show the fill; sector 7 and the rest must still decode to their own
    // bytes.
    std::fill_n(expected.begin() + 256 * SectorSkew[p], 256, 0x33);
    EXPECT_EQ(decoded, expected);
}

}  // namespace
}  // namespace a2

namespace a2 {
namespace {

// A data field that does not check, as a reader would find it, is not taken:
// its sector keeps the bytes it had.
TEST(DenibblizeTrack, DataFieldThatDoesNotCheckKeepsItsSector) {
    struct Case {
        const char* fault;
        int offset;  // from the data field's prologue
        uint8_t nibble;
    };
    for (const FormatCase& f : kFormats) {
        const int data = 3 + f.format->secondaryCount + 256;  // the checksum's offset
        const Case cases[] = {
            {"a data nibble changed", 40, f.format->writeTable[5]},
            {"the checksum changed", data, f.format->writeTable[0x11]},
            {"the epilogue's DE broken", data + 1, 0xFF},
            {"the epilogue's AA broken", data + 2, 0xFF},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << c.fault);
            EncodedTrack t(*f.format, 8, 13);
            const int p = 2;
            uint8_t& target = t.nibbles[t.SectorStart(p) + 14 + 8 + c.offset];
            ASSERT_NE(target, c.nibble);
            target = c.nibble;
            auto expected = t.original;
            std::fill_n(expected.begin() + 256 * f.format->sectorSkew[p], 256, 0x33);
            EXPECT_EQ(t.Decoded(0x33), expected);
        }
    }
}

// A new sector encoded over physical sector 2, its nibbles marked with the
// write runs that stored them: only a field that one run wrote whole is taken,
// and none whose address field alone was written.
TEST(DenibblizeTrack, OnlyFieldsWrittenWholeByOneRunAreTaken) {
    constexpr int kWhole = -1;
    struct Case {
        const char* what;
        uint32_t addressRun;
        uint32_t fieldRun;
        int cut;           // data field nibbles from its prologue written by fieldRun; kWhole: all
        uint32_t restRun;  // the run of the field's nibbles past the cut
        bool taken;
    } cases[] = {
        {"the data field written whole", 0, 5, kWhole, 0, true},
        {"address and data field written by one run", 4, 4, kWhole, 0, true},
        {"address field by one run, data field by a later one", 3, 7, kWhole, 0, true},
        {"cut inside the field", 0, 5, 200, 0, false},
        {"cut before the epilogue", 0, 5, 346, 0, false},
        {"a rewrite cut short over an earlier write", 0, 6, 100, 5, false},
        {"the address field written, its data field not", 5, 0, kWhole, 0, false},
    };
    for (const FormatCase& f : kFormats) {
        const int fieldLength = 3 + f.format->secondaryCount + 256 + 1 + 2;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << c.what);
            EncodedTrack t(*f.format, 8, 14);
            auto fresh = RandomBytes(256, 15);
            const int p = 2, address = t.SectorStart(p), field = address + 14 + 8;
            EncodeSector(*f.format, 8, p, fresh.data(), t.buffers.work, t.nibbles.data() + address);
            std::vector<uint32_t> runs(f.format->trackLength, 0);
            std::fill_n(runs.begin() + address, 14, c.addressRun);
            const int cut = c.cut == kWhole ? fieldLength : c.cut;
            std::fill_n(runs.begin() + field, cut, c.fieldRun);
            std::fill_n(runs.begin() + field + cut, fieldLength - cut, c.restRun);
            std::memset(t.buffers.trackData, 0x33, sizeof t.buffers.trackData);
            DenibblizeTrack(*f.format, t.nibbles.data(), t.buffers, runs.data());
            const uint8_t* sector = t.buffers.trackData + 256 * f.format->sectorSkew[p];
            if (c.taken) {
                EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), sector));
            } else {
                EXPECT_EQ(std::count(sector, sector + 256, 0x33), 256);
            }
            const uint8_t* other = t.buffers.trackData + 256 * f.format->sectorSkew[p + 1];
            EXPECT_TRUE(std::equal(other, other + 256, t.original.begin() + 256 * f.format->sectorSkew[p + 1]))
                << "the unwritten sectors are decoded as they stand";
        }
    }
}

// In a nibble image the nibbles are stored as written, but a data field that
// no single run wrote whole takes back the nibbles it had.
TEST(RestoreTornFields, TornFieldTakesBackItsOldNibblesAndAWholeOneStays) {
    EncodedTrack before(SixteenSectorFormat, 3, 16);
    EncodedTrack after(SixteenSectorFormat, 3, 17);
    const int length = SixteenSectorFormat.trackLength;
    const int torn = after.SectorStart(4) + 14 + 8, whole = after.SectorStart(9) + 14 + 8;
    std::vector<uint32_t> runs(length, 0);
    std::fill_n(runs.begin() + torn, 120, 2);
    std::fill_n(runs.begin() + whole, 349, 3);
    std::vector<uint8_t> nibbles = after.nibbles;
    RestoreTornFields(before.nibbles.data(), runs.data(), length, nibbles.data());
    for (int i = 0; i < length; ++i) {
        const bool inTorn = i >= torn && i < torn + 348;
        ASSERT_EQ(nibbles[i], inTorn ? before.nibbles[i] : after.nibbles[i]) << "nibble " << i;
    }
}

}  // namespace
}  // namespace a2

namespace a2 {
namespace {

// The data field of a sector holding bytes 0, 1, ..., 255, worked out by hand
// from the published 6-and-2 description, not by the codec: 86 auxiliary
// values, value n holding in bits 1-0, 3-2 and 5-4 the low bit pairs (each
// pair reversed) of bytes n, n + 86 and n + 172 (the last two wrapping to
// bytes 0 and 1), then the upper six bits of bytes 0-255; each value written
// as the 6-and-2 disk byte of its XOR with the value before it, and last the
// disk byte of the final value, the checksum.
const std::vector<uint8_t> kRampDataNibbles = {
    0x9D, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6,
    0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6,
    0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6,
    0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6,
    0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6,
    0xFF, 0xE6, 0xFF, 0xE6, 0xFF, 0xE6, 0xEB, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xB3, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xD3, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xB3, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xFF, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xB3, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xD3, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xB3, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xA6, 0x96, 0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0x9B, 0x96,
    0x96, 0x96, 0x97, 0x96, 0x96, 0x96, 0xFF,};

TEST(DataField, SixAndTwoKnownAnswers) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> nibbles;  // between the prologue and the epilogue
    };
    std::vector<uint8_t> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i);
    const Case cases[] = {
        // Every value and every difference 0: the disk byte of 0, $96, throughout.
        {"zeros", std::vector<uint8_t>(256, 0), std::vector<uint8_t>(343, 0x96)},
        {"the ramp 0-255", ramp, kRampDataNibbles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.nibbles.size(), 343u);
        uint8_t sector[600], work[512];
        uint8_t* end = EncodeSector(SixteenSectorFormat, 0, 0, c.bytes.data(), work, sector);
        ASSERT_EQ(end - sector, 14 + 8 + 349 + 8);
        const uint8_t* field = sector + 14 + 8;
        EXPECT_EQ(std::vector<uint8_t>(field, field + 3), (std::vector<uint8_t>{0xD5, 0xAA, 0xAD}));
        EXPECT_EQ(std::vector<uint8_t>(field + 3, field + 346), c.nibbles);
        EXPECT_EQ(std::vector<uint8_t>(field + 346, field + 349), (std::vector<uint8_t>{0xDE, 0xAA, 0xEB}));

        std::vector<uint8_t> stream = c.nibbles;
        stream.insert(stream.end(), {0xDE, 0xAA, 0xEB});
        uint8_t decoded[256];
        EXPECT_TRUE(DecodeDataField(SixteenSectorFormat, stream.data(), 0, work, decoded));
        EXPECT_TRUE(std::equal(decoded, decoded + 256, c.bytes.begin()));
    }
}

}  // namespace
}  // namespace a2
