// One drive of a floppy controller and the disk image file it holds: moving
// the track under the head between the file and the drive's nibble stream.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cards/image_file.h"
#include "cards/image_format.h"
#include "cards/nibble_codec.h"
#include "core/host_files.h"
#include "core/slots.h"

namespace a2 {

struct Machine;

enum DriveFlag : uint8_t {
    kFormat13 = 0x01,
    kWriteProtected = 0x02,
    kDiskPresent = 0x04,
    kWriteMode = 0x10,
    kTrackDirty = 0x20,
    kTrackLoaded = 0x40,
};

struct DriveState {
    std::string fileName;
    // Named by Apple.INI, the command line or a dropped file rather than by the
    // default template: its absence is told.
    bool nameGiven = false;
    uint8_t flags = 0;
    uint8_t lastPhase = 0;
    uint8_t headPosition = 0;  // half-tracks 0-79
    uint8_t dataLatch = 0;
    HostFile file;
    uint16_t nibblePosition = 0;
    const DiskFormat* format = &SixteenSectorFormat;  // track length, track bytes, sectors per track
    // Where the tracks lie in the file.
    uint64_t dataOffset = 0;
    uint64_t dataLength = kGrowingImage;
    uint8_t nibbleTrack[kMaxTrackLength] = {};  // NibbleTrack
    // The write run that stored each nibble of NibbleTrack, 0 for none since
    // the track was read: a data field is written back only when one run wrote
    // it whole. A run begins each time write mode is switched on.
    uint32_t nibbleRun[kMaxTrackLength] = {};
    uint32_t writeRun = 0;

    // The track whose nibbles NibbleTrack holds; a dirty track is written back
    // there even after the head has left it.
    uint8_t nibbleTrackNumber = 0;
    // Tracks that could not be written back when another track had to be
    // loaded over them; they are written at the next occasion and read from
    // here meanwhile.
    struct HeldTrack {
        std::vector<uint8_t> nibbles;
        std::vector<uint32_t> runs;
    };
    std::map<uint8_t, HeldTrack> unwrittenTracks;
    // The last write-back error reported, so that a lasting one is told once.
    int reportedError = 0;
    int reportedReadError = 0;  // the same for reading a track
    // The file deleted or replaced while in use: each write-back also saves
    // its whole content.
    Displacement displacement;

    bool Has(uint8_t flag) const { return flags & flag; }
    void Set(uint8_t flag) { flags = static_cast<uint8_t>(flags | flag); }
    void Clear(uint8_t flag) { flags = static_cast<uint8_t>(flags & ~flag); }
    uint8_t Track() const { return static_cast<uint8_t>(headPosition / 2); }
    // Modified tracks that have not reached the file.
    bool HoldsUnwrittenData() const { return Has(kTrackDirty) || !unwrittenTracks.empty(); }
    void UseLayout(const ImageLayout& layout);
};

// TrackDataBuffer and NibbleWorkBuffer, created with the first controller.
struct FloppySharedState : CardState {
    CodecBuffers buffers;
};

// Encodes the track under the head into NibbleTrack. Bytes past the end of
// the file count as zeros. A track that cannot be read is told once (again
// only when the error changes) and holds no nibbles, as an unformatted one.
void LoadTrack(Machine& m, DriveState& drive);

// Decodes NibbleTrack over the track's bytes as they stand in the file and
// writes the track back. A failure keeps the track dirty and is told once on
// standard error.
void FlushTrack(Machine& m, DriveState& drive);

// A write-back occasion: the dirty track and any unwritten ones reach the file.
// When the file's name no longer leads to it, that is told (once), and the
// file's whole content, written back, is saved beside the name as
// NAME.saved-YYYYMMDD-HHMMSS.
void WriteBack(Machine& m, DriveState& drive);

// The CRC-32 of the image file's content as it will be once the modified
// tracks have been written back into it (a saved state's check of the image).
uint32_t ImageChecksum(Machine& m, DriveState& drive);

// The end of the program: a last write-back, then every track that still did
// not reach the file is named on standard error. Returns how many were lost,
// counting a file deleted or replaced while in use as one more.
int WriteBackForExit(Machine& m, DriveState& drive);

}  // namespace a2
