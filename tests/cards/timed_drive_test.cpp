// A drive whose disk turns in time, through the controller's switches with the
// cycle count moved on as a program's reads move it: WOZ tracks on half
// tracks, weak bits, a nibble count, a write kept across a restart, the motor's
// spin-down, and the 10-bit self-sync bytes of a sector image at TIMING = EXACT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cards/bit_tracks.h"
#include "cards/timed_drive.h"
#include "cards/woz_convert.h"
#include "cards/woz_image.h"
#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::RandomBytes;

// Bytes of 8 bits each, then as many 10-bit syncs.
BitTrack TrackOfBytes(const std::vector<uint8_t>& bytes, int syncs = 0, uint32_t padTo = 0) {
    BitTrack track;
    uint32_t bits = static_cast<uint32_t>(bytes.size() * 8 + syncs * 10);
    track.Resize(std::max(bits, padTo));
    uint32_t at = 0;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) track.SetBit(at++, b >> i & 1);
    for (int s = 0; s < syncs; ++s) {
        for (int i = 0; i < 8; ++i) track.SetBit(at++, true);
        at += 2;
    }
    return track;
}

class TimedDrive : public test::FloppyFixture {
protected:
    void Spend(uint64_t cycles) { m.cpu.budget -= static_cast<int64_t>(cycles); }
    uint64_t Now() const { return m.cpu.Cycles(); }

    void InstallWoz(const std::vector<uint8_t>& woz) {
        dir.Write("Floppy6A.woz", woz);
        Install(6);
        Drive(0).fileName = "Floppy6A.woz";
        AttachDrives();
        Read(kSwitchMotorOn);
        Read(kSwitchDrive1);
    }
    void InstallTracks(const std::vector<BitTrack>& tracks, const uint8_t* tmap) {
        WozContent content;
        content.tracks = tracks;
        std::memcpy(content.tmap, tmap, kWozTmapEntries);
        InstallWoz(BuildWoz2(content));
    }

    // As a program reads a byte: LDA $C08C,X / BPL until the top bit is set,
    // then 12 cycles of its own.
    uint8_t NextByte() {
        for (int tries = 0; tries < 100000; ++tries) {
            Spend(4);
            uint8_t value = Read(kSwitchShiftData);
            Spend(3);
            if (value & 0x80) {
                Spend(12);
                return value;
            }
        }
        ADD_FAILURE() << "no byte";
        return 0;
    }
    // Reads until the three bytes have passed; false when a turn and more go by without.
    bool FindMark(uint8_t a, uint8_t b, uint8_t c) {
        uint8_t last[3] = {};
        for (int n = 0; n < 14000; ++n) {
            last[0] = last[1], last[1] = last[2], last[2] = NextByte();
            if (last[0] == a && last[1] == b && last[2] == c) return true;
        }
        return false;
    }
    void Phase(int phase, bool on) { Read(2 * phase + (on ? 1 : 0)); }
};

TEST_F(TimedDrive, DataOnAHalfTrackIsFoundOnlyBySteppingThere) {
    // Track 0 holds D5 AA 96, track 1 D5 AA AD, the half track between them
    // (quarter track 2) D5 AA B5.
    std::vector<BitTrack> tracks = {TrackOfBytes({0xD5, 0xAA, 0x96}, 600), TrackOfBytes({0xD5, 0xAA, 0xAD}, 600),
                                    TrackOfBytes({0xD5, 0xAA, 0xB5}, 600)};
    uint8_t tmap[kWozTmapEntries];
    std::memset(tmap, kNoTrack, sizeof tmap);
    tmap[0] = tmap[1] = 0;
    tmap[2] = 2;
    tmap[3] = tmap[4] = tmap[5] = 1;
    InstallTracks(tracks, tmap);
    Phase(0, true);
    EXPECT_TRUE(FindMark(0xD5, 0xAA, 0x96));
    EXPECT_FALSE(FindMark(0xD5, 0xAA, 0xB5)) << "not on track 0";
    // A whole step, as DOS seeks: phase 1 on, 0 off, 2 on, 1 off.
    Phase(1, true), Phase(0, false), Phase(2, true), Phase(1, false);
    EXPECT_EQ(Drive(0).timed.state.stepper.quarterTrack, 4);
    EXPECT_TRUE(FindMark(0xD5, 0xAA, 0xAD));
    EXPECT_FALSE(FindMark(0xD5, 0xAA, 0xB5)) << "not on track 1";
    // Back half a track: phases 1 and 2 on hold the head at 0.75, phase 2 off leaves it at 0.5.
    Phase(1, true);
    EXPECT_EQ(Drive(0).timed.state.stepper.quarterTrack, 3);
    Phase(2, false);
    EXPECT_EQ(Drive(0).timed.state.stepper.quarterTrack, 2);
    EXPECT_TRUE(FindMark(0xD5, 0xAA, 0xB5));
}

TEST_F(TimedDrive, WeakBitsReadDifferentlyOnTwoTurns) {
    // A mark, then 200 bytes' worth of bits without a flux change.
    std::vector<uint8_t> bytes = {0xD5, 0xAA, 0x96};
    bytes.insert(bytes.end(), 200, 0x00);
    BitTrack weak = TrackOfBytes(bytes, 40);
    uint8_t tmap[kWozTmapEntries];
    MapWholeTracks({weak}, tmap);
    InstallTracks({weak}, tmap);
    std::vector<std::vector<uint8_t>> turns(2);
    for (auto& turn : turns) {
        ASSERT_TRUE(FindMark(0xD5, 0xAA, 0x96));
        for (int i = 0; i < 40; ++i) turn.push_back(NextByte());
    }
    EXPECT_NE(turns[0], turns[1]);
}

TEST_F(TimedDrive, NibbleCountOfOneTurnIsTheRealDrives) {
    // A track as a real drive at 300 rpm writes it with 8-bit bytes: 200 ms of
    // 4 us bit cells, 50,000 bits, 6,250 bytes. Counting from a mark to the
    // same mark must give that count within 1 %.
    std::vector<uint8_t> bytes = {0xD5, 0xAA, 0x96};
    bytes.resize(6250, 0xFF);
    BitTrack track = TrackOfBytes(bytes);
    ASSERT_EQ(track.bitCount, 50000u);
    uint8_t tmap[kWozTmapEntries];
    MapWholeTracks({track}, tmap);
    InstallTracks({track}, tmap);
    ASSERT_TRUE(FindMark(0xD5, 0xAA, 0x96));
    int count = 0;
    uint8_t last[3] = {};
    do {
        last[0] = last[1], last[1] = last[2], last[2] = NextByte();
        ++count;
    } while (!(last[0] == 0xD5 && last[1] == 0xAA && last[2] == 0x96) && count < 20000);
    EXPECT_NEAR(count, 6250, 62);
}

TEST_F(TimedDrive, MotorSpinsDownAboutASecondAfterSwitchOff) {
    InstallWoz(SectorImageToWoz(RandomBytes(test::kImage16Size, 3), SixteenSectorFormat));
    NextByte();
    Read(kSwitchMotorOff);
    Spend(kCpuHz / 2);
    uint8_t a = NextByte(), b = NextByte();
    EXPECT_TRUE((a & 0x80) && (b & 0x80)) << "still turning half a second on";
    Spend(kCpuHz / 2 + kCpuHz / 10);
    const uint8_t held = Read(kSwitchShiftData);
    for (int i = 0; i < 100; ++i) {
        Spend(7);
        ASSERT_EQ(Read(kSwitchShiftData), held) << "stopped";
    }
}

TEST_F(TimedDrive, SelfSyncBytesOfAnExactImageAreTenBits) {
    // The 16-sector track as the drive makes it: gap 1's 64 syncs of ten bits
    // each (FF, then two zeros), then the address field's D5 at bit 640.
    CodecBuffers buffers{};
    uint8_t nibbles[kMaxTrackLength];
    NibblizeTrack(SixteenSectorFormat, 0, buffers, nibbles);
    BitTrack track;
    NibblesToBits(SixteenSectorFormat, nibbles, SixteenSectorFormat.trackLength, track, false);
    std::string first;
    for (uint32_t i = 0; i < 20; ++i) first += track.Bit(i) ? '1' : '0';
    EXPECT_EQ(first, "11111111001111111100");
    std::string mark;
    for (uint32_t i = 640; i < 664; ++i) mark += track.Bit(i) ? '1' : '0';
    EXPECT_EQ(mark, "110101011010101010010110");
    // 6,128 nibbles, 320 of them syncs of the gaps (64, then 8 and 8 for each sector).
    EXPECT_EQ(track.bitCount, 6128u * 8 + 320u * 2);
    // Read back in step they are the same nibbles.
    uint8_t back[kMaxTrackLength];
    uint32_t runs[kMaxTrackLength];
    BitsToNibbles(track, SixteenSectorFormat.trackLength, back, runs);
    EXPECT_EQ(std::memcmp(back, nibbles, SixteenSectorFormat.trackLength), 0);
}

TEST_F(TimedDrive, SyncBytesReadBackAsSyncThroughTheController) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 4));
    Install(6);
    Controller().exactTiming = true;
    AttachDrives();
    Read(kSwitchMotorOn);
    ASSERT_TRUE(FindMark(0xD5, 0xAA, 0x96));
    for (int i = 0; i < 8 + 3; ++i) NextByte();  // volume, track, sector, checksum, epilogue
    // Gap 2: eight syncs, then the data field.
    std::vector<uint8_t> gap;
    for (int i = 0; i < 11; ++i) gap.push_back(NextByte());
    EXPECT_EQ(gap, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xD5, 0xAA, 0xAD}));
}

// DOS turns write mode on with STA $C08F,X right after its write-protect sense
// at $C08D,X: the load latch is still set, so that store loads the data
// register, and the first sync goes out whole. After a read at $C08C,X the
// latch is clear and the store loads nothing: the register's old bits go out.
TEST_F(TimedDrive, WriteModeSwitchLoadsTheRegisterWhileTheLoadLatchIsSet) {
    BitTrack syncs = TrackOfBytes({}, 5000);
    uint8_t tmap[kWozTmapEntries];
    MapWholeTracks({syncs}, tmap);
    for (bool senseFirst : {true, false}) {
        SCOPED_TRACE(senseFirst ? "after $C08D" : "after $C08C");
        InstallTracks({syncs}, tmap);
        NextByte();
        if (senseFirst) {
            Read(kSwitchLoadLatch);
            Read(kSwitchReadMode);
        } else {
            Read(kSwitchReadMode);
            Read(kSwitchShiftData);
        }
        Write(kSwitchWriteMode, 0xD5);  // STA $C08F,X
        const uint32_t start = Drive(0).timed.state.stream.position;
        Spend(4);
        Read(kSwitchShiftData);  // ORA $C08C,X
        for (uint8_t next : {0xAA, 0x96}) {
            Spend(28);
            Write(kSwitchLoadLatch, next);
            Spend(4);
            Read(kSwitchShiftData);
        }
        Spend(28);
        Read(kSwitchReadMode);
        std::string first, rest;
        for (uint32_t i = 0; i < 24; ++i) (i < 8 ? first : rest) += Drive(0).timed.track.Bit(start + i) ? '1' : '0';
        EXPECT_EQ(rest, "1010101010010110") << "AA 96, loaded at $C08D,X";
        if (senseFirst) EXPECT_EQ(first, "11010101") << "D5";
        else EXPECT_NE(first, "11010101") << "the register's old bits";
    }
}

// Writes a data field after the address field of physical sector p as DOS
// does: five 10-bit syncs (a load each 40 cycles), then a load each 32.
class TimedWrite : public TimedDrive {
protected:
    void WriteSectorInTime(int p, const std::vector<uint8_t>& data) {
        uint8_t sector[600], work[512];
        EncodeSector(SixteenSectorFormat, 0, 0, data.data(), work, sector);
        const uint8_t* field = sector + kAddressFieldLength + kGap;
        for (;;) {
            ASSERT_TRUE(FindMark(0xD5, 0xAA, 0x96));
            NextByte(), NextByte(), NextByte(), NextByte();
            uint8_t odd = NextByte(), even = NextByte();
            if ((((odd << 1) | 1) & even) == p) break;
        }
        for (int i = 0; i < 5; ++i) NextByte();  // checksum and epilogue
        Read(kSwitchLoadLatch);
        Read(kSwitchReadMode);
        for (int i = 0; i < 5; ++i) {
            Write(kSwitchWriteMode, 0xFF);  // the write mode switch once, then loads
            Write(kSwitchLoadLatch, 0xFF);
            Spend(40);
        }
        for (int i = 0; i < DataFieldLength(86); ++i) {
            Write(kSwitchLoadLatch, field[i]);
            Spend(32);
        }
        Read(kSwitchReadMode);
    }
};

TEST_F(TimedWrite, WriteToAWozTrackIsThereAfterARestart) {
    auto image = RandomBytes(test::kImage16Size, 5);
    const auto source = RandomBytes(256, 6);
    InstallWoz(SectorImageToWoz(image, SixteenSectorFormat));
    SeekTracks(0);
    WriteSectorInTime(3, source);
    Read(kSwitchMotorOff);  // the write-back

    // The file holds it, with its CRC updated.
    std::vector<uint8_t> woz = ImageBytes("Floppy6A.woz");
    WozParse parse = ParseWoz(woz.data(), woz.size());
    ASSERT_TRUE(parse.ok);
    EXPECT_TRUE(parse.layout.crcMatches);
    std::vector<uint8_t> back;
    std::string error;
    ASSERT_TRUE(WozToSectorImage(woz, SixteenSectorFormat, back, error));
    std::copy(source.begin(), source.end(), image.begin() + SectorSkew[3] * 256);
    EXPECT_EQ(back, image) << "that sector new, every other as it was";

    // A new machine reads it from the file.
    m.slots.card[6].reset();
    InstallWoz(woz);
    std::vector<uint8_t> again;
    ASSERT_TRUE(WozToSectorImage(ImageBytes("Floppy6A.woz"), SixteenSectorFormat, again, error));
    EXPECT_EQ(again, image);
}

TEST_F(TimedWrite, WriteAtExactTimingReachesTheSectorImage) {
    auto image = RandomBytes(test::kImage16Size, 7);
    const auto source = RandomBytes(256, 8);
    dir.Write("Floppy6A.dsk", image);
    Install(6);
    Controller().exactTiming = true;
    AttachDrives();
    Read(kSwitchMotorOn);
    WriteSectorInTime(9, source);
    Read(kSwitchMotorOff);
    std::copy(source.begin(), source.end(), image.begin() + SectorSkew[9] * 256);
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image);
}

TEST_F(TimedWrite, WriteCutShortLeavesTheWozSectorAsItWas) {
    auto image = RandomBytes(test::kImage16Size, 9);
    InstallWoz(SectorImageToWoz(image, SixteenSectorFormat));
    // Half a data field, then the program ends.
    uint8_t sector[600], work[512];
    const auto source = RandomBytes(256, 10);
    EncodeSector(SixteenSectorFormat, 0, 0, source.data(), work, sector);
    ASSERT_TRUE(FindMark(0xD5, 0xAA, 0x96));
    for (int i = 0; i < 11; ++i) NextByte();
    Read(kSwitchLoadLatch);
    Read(kSwitchReadMode);
    Write(kSwitchWriteMode, 0xFF);
    for (int i = 0; i < 5; ++i) Write(kSwitchLoadLatch, 0xFF), Spend(40);
    for (int i = 0; i < 150; ++i) Write(kSwitchLoadLatch, sector[kAddressFieldLength + kGap + i]), Spend(32);
    EXPECT_EQ(FlushAllDrives(m), 0);
    // The syncs before it are new bits; the field holds the old sector.
    std::vector<uint8_t> back;
    std::string error;
    ASSERT_TRUE(WozToSectorImage(ImageBytes("Floppy6A.woz"), SixteenSectorFormat, back, error));
    EXPECT_EQ(back, image);
}

TEST_F(TimedDrive, WozNotesAndRefusalsAreTold) {
    WozContent content;
    content.tracks = {TrackOfBytes({0xD5, 0xAA, 0x96}, 600)};
    MapWholeTracks(content.tracks, content.tmap);
    content.meta = {{"title", "Our Game"}};
    std::vector<uint8_t> woz = BuildWoz2(content);
    woz[2000] ^= 0xFF;  // the CRC no longer matches
    dir.Write("Floppy6A.woz", woz);
    Install(6);
    Drive(0).fileName = "Floppy6A.woz";
    std::string err = test::RunCapturingExit([&] { AttachDrives(); }).standardError;
    EXPECT_NE(err.find("Floppy6A.woz: the header's CRC does not match the content; used write-protected"),
              std::string::npos) << err;
    EXPECT_NE(err.find("Floppy6A.woz: title: Our Game"), std::string::npos) << err;
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    EXPECT_TRUE(Drive(0).Has(kWriteProtected));

    woz[20] = 3, woz[20 + 46] = 7;  // a WOZ 2.1 flux block
    dir.Write("Floppy6A.woz", woz);
    err = test::RunCapturingExit([&] { AttachDrives(); }).standardError;
    EXPECT_NE(err.find("Floppy6A.woz: not a usable WOZ image: flux tracks (WOZ 2.1) are not supported; slot 6 drive 1 "
                       "stays empty"),
              std::string::npos) << err;
    EXPECT_FALSE(Drive(0).Has(kDiskPresent));
}

}  // namespace
}  // namespace a2
