// Between a drive's nibble track and the bits a disk that turns in time holds:
// the self-sync bytes of the gaps written as ten bits (FF and two zeros), as
// DOS formats a disk, so that a reader out of step falls into it; and back, the
// bits read as the controller's sequencer reads them.
#pragma once
#include <cstdint>
#include <vector>

#include "cards/nibble_codec.h"
#include "chips/disk_drive/bit_stream.h"

namespace a2 {

// The track of the nibbles: each FF outside an address or data field (the
// fields of the format's code, found by their prologues) in ten bits, every
// other nibble in eight; at most 6,656 bytes of bits (a nibble image's longer
// tracks keep fewer syncs of ten bits). With keepRuns, the track keeps a write run for each
// bit, all 0.
void NibblesToBits(const DiskFormat& format, const uint8_t* nibbles, int length, BitTrack& track, bool keepRuns);

// The bytes one turn of the track gives a reader in step, from its first bit
// (after a turn to fall into step), with the write run of each: that of all
// its bits, or kMixedRun when they come from several. Weak bits read as zeros.
struct DecodedNibble {
    uint8_t value;
    uint32_t firstBit;  // where its bits begin on the track
    uint32_t run;
};
inline constexpr uint32_t kMixedRun = UINT32_MAX;
std::vector<DecodedNibble> DecodeBits(const BitTrack& track);

// Exactly length nibbles and their runs from the track, for the nibble codec:
// sync bytes left out of the longest gaps when there are too many, zeros (as an
// unformatted stretch) after them when too few.
void BitsToNibbles(const BitTrack& track, int length, uint8_t* nibbles, uint32_t* runs);

// Every 6-and-2 data field that no single write run wrote whole takes back the
// bits old (the track as it was read, of the same length) had there, so that a
// write cut short leaves the field as it was.
void RestoreTornBits(const BitTrack& old, BitTrack& track);

}  // namespace a2
