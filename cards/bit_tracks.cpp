/*
 * Turns a track of nibbles into the bits of a turning disk and back. NibblesToBits lays the
 * nibbles out, DecodeBits reads a bit track as a shift register would, and BitsToNibbles fits that
 * reading to a fixed length. RestoreTornBits uses the same reading to find data fields to undo.
 * Write runs lie parallel to the bits, and DecodeBits takes a runs array of any other size than
 * bitCount as none.
 */
#include "cards/bit_tracks.h"

#include <algorithm>

namespace a2 {

namespace {

constexpr uint8_t kSync = 0xFF;

// The nibbles of the field whose prologue is at i, or 0 when none starts there.
int FieldLength(const DiskFormat& format, const uint8_t* nibbles, int length, int i) {
    if (i + 2 >= length || nibbles[i] != kPrologue[0] || nibbles[i + 1] != kPrologue[1]) return 0;
    const uint8_t mark = nibbles[i + 2];
    if (mark == kAddressMark16 || mark == kAddressMark13) return kAddressFieldLength;
    // A format whose secondaryCount is 0 borrows the sixteen-sector count, so that a data mark
    // still gives a field length.
    const int secondaries = format.secondaryCount != 0 ? format.secondaryCount : SixteenSectorFormat.secondaryCount;
    if (mark == kDataMark) return DataFieldLength(secondaries);
    return kMarkLength;
}

void Append(BitTrack& track, uint32_t& at, uint8_t value, int bits) {
    for (int b = 0; b < bits; ++b, ++at) track.SetBit(at, b < 8 && (value >> (7 - b) & 1));
}

}  // namespace

void NibblesToBits(const DiskFormat& format, const uint8_t* nibbles, int length, BitTrack& track, bool keepRuns) {
    uint32_t bits = 0;
    std::vector<uint8_t> widths(static_cast<size_t>(length), 8);
    for (int i = 0; i < length;) {
        // Stepping over a field whole keeps its FFs at eight bits. A field cut off by the end of
        // the array just ends the loop.
        if (int field = FieldLength(format, nibbles, length, i)) {
            i += field;
            continue;
        }
        if (nibbles[i] == kSync) widths[static_cast<size_t>(i)] = 10;
        ++i;
    }
    for (uint8_t w : widths) bits += w;
    // A nibble image's track of 6,656 bytes is longer than a disk holds: its
    // first syncs stay eight bits until the track fits the longest a drive keeps.
    constexpr uint32_t kMostBits = kMaxTrackLength * 8;
    // Each sync narrowed saves two bits: 6,400 nibbles with 1,500 wide syncs make 54,200 bits, 952
    // over 53,248, so the first 476 go back to eight.
    for (size_t i = 0; i < widths.size() && bits > kMostBits; ++i) {
        if (widths[i] == 10) {
            widths[i] = 8;
            bits -= 2;
        }
    }
    track.Resize(bits);
    uint32_t at = 0;
    for (int i = 0; i < length; ++i) Append(track, at, nibbles[i], widths[static_cast<size_t>(i)]);
    if (keepRuns) track.runs.assign(bits, 0);
    else track.runs.clear();
}

std::vector<DecodedNibble> DecodeBits(const BitTrack& track) {
    std::vector<DecodedNibble> out;
    const uint32_t count = track.bitCount;
    if (count == 0) return out;
    const bool runs = track.runs.size() == count;
    uint8_t shifter = 0;
    uint32_t first = 0;
    // The first turn only brings the shifter into step; the second gives the output. A nibble
    // lying across bit 0 therefore comes out first, with a firstBit near the track's end.
    for (uint64_t i = 0; i < 2ull * count; ++i) {
        const auto at = static_cast<uint32_t>(i % count);
        const bool bit = track.Bit(at);
        if (shifter & 0x80) {
            // A full shifter waits here through zeros, so the two extra zeros of a ten-bit sync
            // vanish and the next 1 starts a new nibble.
            if (!bit) continue;
            shifter = 0;
        }
        if (shifter == 0) {
            if (!bit) continue;
            first = at;
        }
        shifter = static_cast<uint8_t>(shifter << 1 | bit);
        if (!(shifter & 0x80) || i < count) continue;
        uint32_t run = runs ? track.runs[first] : 0;
        for (uint32_t k = first; runs && k != (at + 1) % count; k = (k + 1) % count)
            if (track.runs[k] != run) run = kMixedRun;
        out.push_back({shifter, first, run});
    }
    return out;
}

void BitsToNibbles(const BitTrack& track, int length, uint8_t* nibbles, uint32_t* runs) {
    std::vector<DecodedNibble> decoded = DecodeBits(track);
    // Too many: a sync byte from the middle of the longest run of them, in turn.
    while (static_cast<int>(decoded.size()) > length) {
        size_t bestStart = 0, bestLength = 0;
        for (size_t i = 0; i < decoded.size();) {
            size_t j = i;
            while (j < decoded.size() && decoded[j].value == kSync) ++j;
            if (j - i > bestLength) bestStart = i, bestLength = j - i;
            i = j == i ? i + 1 : j;
        }
        // With no two syncs side by side, none is spared and the tail is cut instead.
        if (bestLength < 2) {
            decoded.resize(static_cast<size_t>(length));
            break;
        }
        // A run of 5 syncs from index 10 loses index 12; the search then starts afresh, so long
        // runs shrink evenly.
        decoded.erase(decoded.begin() + static_cast<long>(bestStart + bestLength / 2));
    }
    for (int i = 0; i < length; ++i) {
        const bool have = i < static_cast<int>(decoded.size());
        nibbles[i] = have ? decoded[static_cast<size_t>(i)].value : 0;
        runs[i] = have ? decoded[static_cast<size_t>(i)].run : 0;
    }
}

void RestoreTornBits(const BitTrack& old, BitTrack& track) {
    if (old.bitCount != track.bitCount || track.runs.size() != track.bitCount) return;
    const std::vector<DecodedNibble> decoded = DecodeBits(track);
    const size_t n = decoded.size();
    const auto fieldLength = static_cast<size_t>(DataFieldLength(SixteenSectorFormat.secondaryCount) - 1);
    for (size_t i = 0; i + 2 < n; ++i) {
        if (decoded[i].value != kPrologue[0] || decoded[i + 1].value != kPrologue[1] || decoded[i + 2].value != kDataMark)
            continue;
        bool oneRun = true;
        // Two mixed nibbles compare equal without sharing a write, hence the second test. The
        // field's last nibble is not compared, though its eight bits are restored below.
        for (size_t k = 1; k < fieldLength && oneRun; ++k)
            oneRun = decoded[(i + k) % n].run == decoded[i].run && decoded[i].run != kMixedRun;
        if (oneRun) continue;
        const uint32_t from = decoded[i].firstBit;
        const uint32_t to = (decoded[(i + fieldLength) % n].firstBit + 8) % track.bitCount;
        // Old bits go back to the same positions, which is why both tracks must have equal
        // bitCount. The field may run past the track's end.
        for (uint32_t b = from; b != to; b = (b + 1) % track.bitCount) {
            track.SetBit(b, old.Bit(b));
            track.runs[b] = 0;
        }
    }
}

}  // namespace a2
