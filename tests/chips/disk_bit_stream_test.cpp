// The drive's bit stream alone: bits pass the head one each four cycles, the
// data register shifts them in as the Disk II's sequencer does, and the head
// writes the register's bits out at the same rate.
#include "chips/disk_drive/bit_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace a2 {
namespace {

// A track written from a pattern of '0' and '1' characters (others ignored).
BitTrack TrackOf(const std::string& pattern, uint32_t repeat = 1) {
    std::string bits;
    for (char c : pattern)
        if (c == '0' || c == '1') bits += c;
    BitTrack track;
    track.Resize(static_cast<uint32_t>(bits.size() * repeat));
    for (uint32_t r = 0; r < repeat; ++r)
        for (size_t i = 0; i < bits.size(); ++i) track.SetBit(static_cast<uint32_t>(r * bits.size() + i), bits[i] == '1');
    return track;
}

std::string BitsOf(const BitTrack& track, uint32_t from, uint32_t count) {
    std::string bits;
    for (uint32_t i = 0; i < count; ++i) bits += track.Bit((from + i) % track.bitCount) ? '1' : '0';
    return bits;
}

struct Reader {
    BitStreamState s;
    BitTrack track;
    uint64_t cycle = 0;

    explicit Reader(BitTrack t) : track(std::move(t)) { s.motorOn = true; }
    uint8_t At(uint64_t c) { return ReadRegister(s, track, cycle = c); }
    // As a program reads: LDA $C08C,X and BPL back (7 cycles a try) until the
    // top bit is set, then 12 cycles of its own work with the byte.
    uint8_t Next() {
        for (;;) {
            cycle += 4;
            uint8_t value = ReadRegister(s, track, cycle);
            cycle += 3;
            if (value & 0x80) {
                cycle += 12;
                return value;
            }
        }
    }
    std::vector<uint8_t> Next(int count) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i) bytes.push_back(Next());
        return bytes;
    }
};

TEST(DiskBitStream, ProgramReadsTheBytesOfTheTrackInTurn) {
    // The address field prologue among 10-bit self-sync bytes, as DOS formats.
    Reader r(TrackOf("1111111100 1111111100 1111111100 11010101 10101010 10010110 10101111 11111110 11011110", 20));
    std::vector<uint8_t> got = r.Next(9 * 3);
    std::vector<uint8_t> field = {0xFF, 0xFF, 0xFF, 0xD5, 0xAA, 0x96, 0xAF, 0xFE, 0xDE};
    std::vector<uint8_t> want;
    for (int i = 0; i < 3; ++i) want.insert(want.end(), field.begin(), field.end());
    EXPECT_EQ(got, want);
}

TEST(DiskBitStream, SelfSyncBytesBringAReaderThatStartsMidByteIntoStep) {
    // Five 10-bit syncs, then D5 AA: a reader starting on any bit of the first
    // sync finds the D5 in step, as every Disk II reader relies on.
    const std::string pattern = "1111111100 1111111100 1111111100 1111111100 1111111100 11010101 10101010";
    for (uint64_t start = 0; start < 10; ++start) {
        SCOPED_TRACE(start);
        Reader r(TrackOf(pattern, 1));
        r.s.position = static_cast<uint32_t>(start);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 7 && (bytes.empty() || bytes.back() != 0xAA); ++i) bytes.push_back(r.Next());
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[bytes.size() - 2], 0xD5);
        EXPECT_EQ(bytes.back(), 0xAA);
    }
}

TEST(DiskBitStream, CompleteByteStaysThroughItsTrailingZerosAndOneMoreCell) {
    struct Case {
        const char* pattern;
        uint64_t shownCycles;  // from the cell that completes it
    } cases[] = {
        {"11010101 10101010", 8},          // an 8-bit byte: two cells
        {"1111111100 11111111", 16},       // a 10-bit sync: its two zeros, then one more
        {"111111110 11111111", 12},        // a 9-bit one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Reader r(TrackOf(c.pattern));
        const uint8_t first = std::string(c.pattern).substr(0, 8) == "11111111" ? 0xFF : 0xD5;
        EXPECT_EQ(r.At(28) & 0x80, 0) << "seven bits in";
        for (uint64_t t = 32; t < 32 + c.shownCycles; ++t) ASSERT_EQ(r.At(t), first) << "cycle " << t;
        EXPECT_LT(r.At(32 + c.shownCycles), 0x80) << "the next byte has begun";
    }
}

// The 64 disk bytes of the 6-and-2 code, in their order: at most two zero
// bits together, a byte each 32 cycles.
constexpr uint8_t kDiskBytes[64] = {
    0x96, 0x97, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F, 0xA6, 0xA7, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB2, 0xB3,
    0xB4, 0xB5, 0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xCB, 0xCD, 0xCE, 0xCF, 0xD3,
    0xD6, 0xD7, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE5, 0xE6, 0xE7, 0xE9, 0xEA, 0xEB, 0xEC,
    0xED, 0xEE, 0xEF, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

std::string DiskBytePattern() {
    std::string pattern;
    for (uint8_t byte : kDiskBytes)
        for (int b = 7; b >= 0; --b) pattern += (byte >> b & 1) ? '1' : '0';
    return pattern;
}

TEST(DiskBitStream, TheDiskTurnsWhileNobodyReads) {
    struct Case {
        uint64_t cycle;
        uint8_t byte;
    } cases[] = {
        {32, 0x96}, {32 * 10, 0xAB}, {32 * 64 + 32 * 5, 0x9D}, {32 * 64 * 1000 + 32 * 3, 0x9A},
    };
    for (const Case& c : cases) {
        Reader r(TrackOf(DiskBytePattern()));
        EXPECT_EQ(r.At(c.cycle), c.byte) << c.cycle;
    }
}

TEST(DiskBitStream, TwoZerosReadAsZerosAndLongerRunsAsNoise) {
    // A track of long zero runs between marks reads differently from turn to
    // turn; one whose zeros come at most two together reads the same.
    const std::string sync = "1111111100 1111111100 1111111100 ";
    const std::string weak = sync + "11010101 10101010 0000000000000000000000000000000000000000 11010101";
    const std::string firm = sync + "11010101 10101010 1001001001001001001001001001001001001001 11010101";
    for (const std::string* pattern : {&weak, &firm}) {
        BitTrack track = TrackOf(*pattern);
        const uint32_t count = track.bitCount;
        Reader r(std::move(track));
        std::vector<std::vector<uint8_t>> turns;
        for (int turn = 0; turn < 4; ++turn) {
            std::vector<uint8_t> bytes;
            for (uint64_t cell = 0; cell < count; ++cell) bytes.push_back(r.At((turn * count + cell + 1) * 4));
            turns.push_back(bytes);
        }
        // The first turn starts from an empty register; the others in step.
        bool allSame = turns[2] == turns[1] && turns[3] == turns[1];
        EXPECT_EQ(allSame, pattern == &firm) << *pattern;
    }
}

TEST(DiskBitStream, NoiseIsAboutThreeOnesInTen) {
    BitTrack blank;  // an unrecorded track
    Reader r(std::move(blank));
    int ones = 0, bits = 0;
    uint8_t last = r.At(0);
    (void)last;
    // Each shift shows in the register's low bit while the byte is incomplete.
    BitStreamState& s = r.s;
    for (uint64_t cell = 1; cell <= 100000; ++cell) {
        uint8_t before = s.shifter;
        r.At(cell * 4);
        if (before & 0x80) continue;
        ones += s.shifter & 1;
        ++bits;
    }
    double share = static_cast<double>(ones) / bits;
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 0.4);
}

TEST(DiskBitStream, MotorTurnsOnAboutASecondAfterSwitchOff) {
    Reader r(TrackOf(DiskBytePattern()));
    const uint64_t off = 1000 * 32;
    SetMotor(r.s, r.track, false, off);
    EXPECT_TRUE(Turning(r.s, off + kCpuHz / 2));
    EXPECT_TRUE(Turning(r.s, off + kCpuHz - 1));
    EXPECT_FALSE(Turning(r.s, off + kCpuHz));
    // Half a second on, bytes still pass; after it has stopped, the register
    // holds what it had.
    r.cycle = off + kCpuHz / 2;
    std::vector<uint8_t> passing = r.Next(2);
    EXPECT_NE(passing[0], passing[1]);
    uint8_t stopped = r.At(off + kCpuHz + 8);
    for (uint64_t t = 1; t < 50; ++t) ASSERT_EQ(r.At(off + kCpuHz + 8 + 7 * t), stopped);
    // Switched on again, it turns from where it stopped.
    SetMotor(r.s, r.track, true, off + 2 * kCpuHz);
    r.cycle = off + 2 * kCpuHz;
    passing = r.Next(2);
    EXPECT_NE(passing[0], passing[1]);
}

TEST(DiskBitStream, WritesTheRegisterOutOneBitEachFourCycles) {
    BitTrack track;
    track.Resize(400);
    BitStreamState s;
    s.motorOn = true;
    // As DOS writes: a load every 32 cycles, every 40 for a self-sync byte.
    SetWriting(s, track, true, 1, 0);
    const struct {
        uint8_t value;
        uint64_t cycles;
    } writes[] = {{0xFF, 40}, {0xFF, 40}, {0xD5, 32}, {0xAA, 32}, {0xAD, 32}, {0x00, 0}};
    uint64_t cycle = 0;
    for (const auto& w : writes) {
        LoadRegister(s, track, w.value, cycle);
        cycle += w.cycles;
    }
    SetWriting(s, track, false, 1, cycle);
    EXPECT_EQ(BitsOf(track, 0, 20 + 24), "1111111100" "1111111100" "11010101" "10101010" "10101101");
    EXPECT_EQ(BitsOf(track, 44, 300), std::string(300, '0')) << "untouched";
}

TEST(DiskBitStream, WrittenBytesReadBack) {
    BitTrack track;
    track.Resize(8 * 200);
    BitStreamState s;
    s.motorOn = true;
    SetWriting(s, track, true, 1, 0);
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xD5, 0xAA, 0x96, 0xFF, 0xFE, 0xAA, 0xEB};
    uint64_t cycle = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        LoadRegister(s, track, bytes[i], cycle);
        cycle += i < 4 ? 40 : 32;
    }
    SetWriting(s, track, false, 1, cycle);
    Reader r(track);
    r.s.position = 0;
    std::vector<uint8_t> got;
    while (got.empty() || got.back() != 0xD5) got.push_back(r.Next());
    for (int i = 0; i < 6; ++i) got.push_back(r.Next());
    EXPECT_EQ(std::vector<uint8_t>(got.end() - 7, got.end()),
              std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
}

TEST(DiskBitStream, WriteRunsAreKeptForEachBitWhenAsked) {
    BitTrack track;
    track.Resize(64);
    track.runs.assign(64, 0);
    BitStreamState s;
    s.motorOn = true;
    SetWriting(s, track, true, 7, 8);
    LoadRegister(s, track, 0xD5, 8);
    SetWriting(s, track, false, 7, 8 + 32);
    for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(track.runs[i], i >= 2 && i < 10 ? 7u : 0u) << i;
}

TEST(DiskBitStream, ChangingTrackKeepsTheFractionOfATurn) {
    struct Case {
        uint32_t position, from, to, expected;
    } cases[] = {{25000, 50000, 51200, 25600}, {0, 50000, 40000, 0}, {49999, 50000, 50000, 49999}, {100, 0, 500, 0}};
    for (const Case& c : cases) {
        BitStreamState s;
        s.position = c.position;
        ChangeTrack(s, c.from, c.to);
        EXPECT_EQ(s.position, c.expected);
    }
}

}  // namespace
}  // namespace a2
