// The WOZ layout alone: the CRC, a file built and parsed back, and what a file
// that cannot be used is refused for.
#include "cards/woz_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace a2 {
namespace {

// Builds small WOZ files in memory and checks the CRC, the builder and the parser without a drive
// or a disk file. Two evenly filled tracks pass through BuildWoz2 to give one well-formed file,
// which the tests read at fixed byte offsets, parse back or damage in place before parsing. The
// version 1 file is put together by hand instead. A change to the two-track file's lengths or
// fields moves the offsets and numbers expected further down.
BitTrack PatternTrack(uint32_t bits, uint8_t fill) {
    BitTrack track;
    track.Resize(bits);
    for (auto& b : track.bytes) b = fill;
    return track;
}

// The lengths differ, yet both round up to 13 blocks of 512 bytes: 6,250 and 6,400 bytes. The '|'
// in the publisher tests that a metadata value comes back whole.
std::vector<uint8_t> TwoTrackFile() {
    WozContent content;
    content.tracks = {PatternTrack(50000, 0xA5), PatternTrack(51200, 0x3C)};
    MapWholeTracks(content.tracks, content.tmap);
    content.creator = "test";
    content.bootFormat = 1;
    content.meta = {{"title", "Two Tracks"}, {"publisher", "Us|Them"}};
    return BuildWoz2(content);
}

// Low byte first. The top byte is widened before its shift, since a value of 0x80 or more moved up
// 24 bits would not fit a signed int.
uint32_t Little32(const std::vector<uint8_t>& f, size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

TEST(WozImage, CrcOfTheCheckString) {
    // The published check value of CRC-32 (zlib's polynomial) for "123456789".
    const char* check = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(WozImage, BuiltFileHasTheReferenceLayout) {
    std::vector<uint8_t> f = TwoTrackFile();
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "WOZ2");
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 4, f.begin() + 8), (std::vector<uint8_t>{0xFF, 0x0A, 0x0D, 0x0A}));
    EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "INFO");
    EXPECT_EQ(Little32(f, 16), 60u);
    // Each chunk has an 8-byte header, so INFO's 60 bytes from 20 end at 80, and TMAP's 160 from
    // 88 end at 248.
    EXPECT_EQ(std::string(f.begin() + 80, f.begin() + 84), "TMAP");
    EXPECT_EQ(std::string(f.begin() + 248, f.begin() + 252), "TRKS");
    // Track 0 from block 3, 50,000 bits in 6,250 bytes: 13 blocks.
    EXPECT_EQ(f[256] | f[257] << 8, 3);
    EXPECT_EQ(f[258] | f[259] << 8, 13);
    EXPECT_EQ(Little32(f, 260), 50000u);
    // The second 8-byte track entry: its start block is 3 + 13 = 16, right after track 0's blocks.
    EXPECT_EQ(f[264] | f[265] << 8, 16);
    // Block 3 begins at 3 x 512 = 1536.
    EXPECT_EQ(f[1536], 0xA5);
    // Quarter tracks 0, 1 hear track 0; 3, 4, 5 track 1; 2 and 6 on nothing.
    const std::vector<uint8_t> map(f.begin() + 88, f.begin() + 88 + 8);
    EXPECT_EQ(map, (std::vector<uint8_t>{0, 0, 0xFF, 1, 1, 1, 0xFF, 0xFF}));
}

TEST(WozImage, ParsesWhatWasBuilt) {
    std::vector<uint8_t> f = TwoTrackFile();
    WozParse p = ParseWoz(f.data(), f.size());
    ASSERT_TRUE(p.ok) << p.error;
    const WozLayout& l = p.layout;
    EXPECT_EQ(l.version, 2);
    EXPECT_TRUE(l.crcChecked);
    EXPECT_TRUE(l.crcMatches);
    EXPECT_FALSE(l.writeProtected);
    EXPECT_EQ(l.bootFormat, 1);
    // Not set in the content, so this is the default the file was built with.
    EXPECT_EQ(l.bitTiming, 32);
    EXPECT_EQ(l.creator, "test");
    ASSERT_EQ(l.meta.size(), 2u);
    EXPECT_EQ(l.meta[1].second, "Us|Them");
    EXPECT_EQ(l.tmap[4], 1);
    // At least two, so a parser that also keeps unused table entries passes.
    ASSERT_GE(l.tracks.size(), 2u);
    BitTrack t = ReadWozTrack(f.data(), f.size(), l.tracks[1]);
    EXPECT_EQ(t.bitCount, 51200u);
    // Compares lengths too: the 6,656 bytes of the 13 blocks must be cut to the track's 6,400.
    EXPECT_EQ(t.bytes, PatternTrack(51200, 0x3C).bytes);
}

TEST(WozImage, WrongCrcIsNotedAndTheImageStillParses) {
    std::vector<uint8_t> f = TwoTrackFile();
    // Byte 2000 lies in track 0's bits (1536 to 7785), so the chunks and tables stay valid and
    // just the CRC is wrong.
    f[2000] ^= 1;
    WozParse p = ParseWoz(f.data(), f.size());
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.layout.crcMatches);
    std::memset(f.data() + 8, 0, 4);  // no CRC computed
    p = ParseWoz(f.data(), f.size());
    // The changed bit is still there: with a stored CRC of 0 a match means nothing was compared,
    // and crcChecked tells the two apart.
    EXPECT_TRUE(p.layout.crcMatches);
    EXPECT_FALSE(p.layout.crcChecked);
}

TEST(WozImage, VersionOneTracksAreFixedRecords) {
    // WOZ1: INFO, TMAP, then TRKS of one 6,656-byte record with its bit count at 6,648.
    std::vector<uint8_t> f(12, 0);
    std::memcpy(f.data(), "WOZ1\xFF\x0A\x0D\x0A", 8);
    // Appends the name, the length low byte first, then the data. The calls' order sets the
    // offsets checked at the end.
    auto chunk = [&](const char* id, std::vector<uint8_t> data) {
        f.insert(f.end(), id, id + 4);
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
        f.insert(f.end(), data.begin(), data.end());
    };
    std::vector<uint8_t> info(60, 0);
    // Version 1, a 5.25-inch disk, write-protected.
    info[0] = 1, info[1] = 1, info[2] = 1;
    chunk("INFO", info);
    std::vector<uint8_t> tmap(160, 0xFF);
    tmap[0] = 0;
    chunk("TMAP", tmap);
    std::vector<uint8_t> record(6656, 0x55);
    record[6648] = 0x40, record[6649] = 0x9C;  // 40,000 bits
    chunk("TRKS", record);
    WozParse p = ParseWoz(f.data(), f.size());
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.layout.version, 1);
    EXPECT_TRUE(p.layout.writeProtected);
    ASSERT_EQ(p.layout.tracks.size(), 1u);
    EXPECT_EQ(p.layout.tracks[0].bitCount, 40000u);
    // The record starts after the file header, the whole INFO and TMAP chunks and TRKS's own
    // 8-byte header: byte 256.
    EXPECT_EQ(p.layout.tracks[0].offset, 12u + 68 + 168 + 8);
}

TEST(WozImage, UnusableFilesAreRefusedNamingWhy) {
    struct Case {
        const char* why;
        // Changes the built file in place and may shorten it. The stored CRC goes stale, but that
        // alone does not refuse a file, so the reason must come from the damage itself.
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"no WOZ1 or WOZ2 header", [](std::vector<uint8_t>& f) { f[3] = '3'; }},
        {"text transfer", [](std::vector<uint8_t>& f) { f[5] = 0x0D; }},
        {"no WOZ1 or WOZ2 header", [](std::vector<uint8_t>& f) { f.resize(8); }},
        {"runs past the end", [](std::vector<uint8_t>& f) { f[16] = 0xFF, f[17] = 0xFF; }},
        {"no INFO chunk", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + 12, "INFX", 4); }},
        {"no TMAP chunk", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + 80, "TMAX", 4); }},
        {"no TRKS chunk", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + 248, "TRKX", 4); }},
        {"not a 5.25-inch disk", [](std::vector<uint8_t>& f) { f[21] = 2; }},
        {"flux tracks (WOZ 2.1) are not supported", [](std::vector<uint8_t>& f) { f[20] = 3, f[20 + 46] = 5; }},
        {"track 0 lies outside the file", [](std::vector<uint8_t>& f) { f[256] = 0xF0; }},
        {"more than its blocks hold", [](std::vector<uint8_t>& f) { f[258] = 1, f[259] = 0; }},
        {"quarter track 7 names track 200", [](std::vector<uint8_t>& f) { f[88 + 7] = 200; }},
        {"longer than a 5.25-inch track", [](std::vector<uint8_t>& f) { f[258] = 14; }},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, so that damage does not add up.
        std::vector<uint8_t> f = TwoTrackFile();
        c.damage(f);
        WozParse p = ParseWoz(f.data(), f.size());
        EXPECT_FALSE(p.ok) << c.why;
        EXPECT_NE(p.error.find(c.why), std::string::npos) << p.error;
    }
}

}  // namespace
}  // namespace a2
