/*
 * Works a drive whose disk turns in time: each access first brings the right track under the head
 * and then runs the bit stream to the access's cycle. Tracks come as bits from a WOZ image or are
 * converted from the nibbles of other images. Written bits stay in the timed track until writing
 * stops or the head leaves; they then go to the drive's nibbleTrack buffer, marked dirty. That
 * buffer and unwrittenTracks can hold newer data than the file, so loading looks there first.
 */
#include "cards/timed_drive.h"

#include <cstring>

#include "cards/bit_tracks.h"
#include "core/machine.h"

namespace a2 {

namespace {

// A WOZ track's bits: the newest not yet in the file if there are any.
void LoadWozTrack(Machine& m, DriveState& drive, uint8_t index) {
    TimedDisk& t = drive.timed;
    const WozTrack& where = t.woz->tracks[index];
    // Rounded up to whole bytes: 51,201 bits take 6,401 bytes.
    const size_t bytes = (where.bitCount + 7) / 8;
    t.track.bitCount = where.bitCount;
    t.track.bytes.assign(bytes, 0);
    SetAsideDirtyTrack(m, drive, index);
    if (drive.Has(kTrackDirty) && drive.nibbleTrackNumber == index) {
        std::memcpy(t.track.bytes.data(), drive.nibbleTrack, bytes);
    } else if (auto held = drive.unwrittenTracks.find(index); held != drive.unwrittenTracks.end()) {
        std::memcpy(t.track.bytes.data(), held->second.nibbles.data(), bytes);
    } else {
        // A failed seek is treated like a short read.
        long count = drive.file.Seek(where.offset) ? drive.file.ReadFully(t.track.bytes.data(), bytes) : -1;
        if (count != static_cast<long>(bytes)) {
            if (drive.reportedReadError == 0)
                Tell(drive.file.Path() + ": track " + std::to_string(index) + " not read; it reads as holding no data");
            drive.reportedReadError = EIO;
            // Clears what a short read did deliver, so the track is all zeros and not partly
            // filled.
            std::fill(t.track.bytes.begin(), t.track.bytes.end(), 0);
        }
    }
    // Run 0 marks a bit as not written since the load; original is the copy that RestoreTornBits
    // goes back to.
    t.track.runs.assign(where.bitCount, 0);
    t.original = t.track;
}

// A sector or nibble image's track, through the nibbles the immediate mode uses.
void LoadNibbleTrack(Machine& m, DriveState& drive, int whole) {
    // In half tracks, and set before LoadTrack, which is passed no track number.
    drive.headPosition = static_cast<uint8_t>(2 * whole);
    if (!drive.Has(kTrackLoaded) || drive.nibbleTrackNumber != whole) {
        drive.Clear(kTrackLoaded);
        LoadTrack(m, drive);
    }
    NibblesToBits(*drive.format, drive.nibbleTrack, drive.format->trackLength, drive.timed.track, true);
    drive.timed.original = drive.timed.track;
}

// The track under the head, loaded when the head has moved to another.
void FollowHead(Machine& m, DriveState& drive) {
    TimedDisk& t = drive.timed;
    TimedDiskState& s = t.state;
    const int quarter = s.stepper.quarterTrack;
    // StartTimedDisk resets loadedQuarter to -1, so the first access after it always gets past
    // this test.
    if (s.loadedQuarter == quarter) return;
    s.loadedQuarter = quarter;
    const int index = t.woz ? (t.woz->tmap[quarter] == kNoTrack ? -1 : t.woz->tmap[quarter]) : WholeTrackAt(quarter);
    // Neighbouring quarter tracks can share one track; its bits, including unsaved ones, and the
    // stream's position then stay as they are.
    if (index == s.trackIndex && index >= 0) return;
    // Must come before trackIndex changes, because the old track is stored under that number.
    StoreTimedTrack(m, drive);
    s.trackIndex = index;
    if (index < 0) {
        t.track = BitTrack{};
    } else if (t.woz) {
        LoadWozTrack(m, drive, static_cast<uint8_t>(index));
    } else {
        LoadNibbleTrack(m, drive, index);
    }
    // Over silence lastBitCount is kept, so the next track with bits is matched to the last one
    // that had any.
    if (t.track.bitCount != 0) {
        ChangeTrack(s.stream, s.lastBitCount, t.track.bitCount);
        s.lastBitCount = t.track.bitCount;
    }
}

}  // namespace

// A whole track is also read a quarter track to either side: quarters 3, 4 and 5 give track 1,
// while 6, halfway to track 2, gives -1.
int WholeTrackAt(int quarterTrack) { return quarterTrack % 4 == 2 ? -1 : (quarterTrack + 1) / 4; }

// The stepper survives the reset, as the head does not move when the disk changes. Nothing is
// stored here, so written bits must have been stored before the call.
void StartTimedDisk(DriveState& drive, bool timed) {
    TimedDiskState& s = drive.timed.state;
    const HeadStepperState stepper = s.stepper;
    s = TimedDiskState{};
    s.on = timed;
    s.stepper = stepper;
    drive.timed.track = BitTrack{};
    drive.timed.original = BitTrack{};
}

uint8_t TimedShiftData(Machine& m, DriveState& drive, uint64_t cycle) {
    FollowHead(m, drive);
    return ReadRegister(drive.timed.state.stream, drive.timed.track, cycle);
}

void TimedLoadLatch(Machine& m, DriveState& drive, uint8_t value, uint64_t cycle) {
    FollowHead(m, drive);
    TimedDiskState& s = drive.timed.state;
    // Outside write mode the value is dropped and the stream just moves on to this cycle.
    if (s.stream.writing) LoadRegister(s.stream, drive.timed.track, value, cycle);
    else RunBitStream(s.stream, drive.timed.track, cycle);
}

// A write-protected disk stops the drive from writing: the head goes on reading.
void TimedWriteMode(Machine& m, DriveState& drive, bool on, uint64_t cycle) {
    FollowHead(m, drive);
    TimedDiskState& s = drive.timed.state;
    const bool writing = on && !drive.Has(kWriteProtected) && drive.timed.track.bitCount != 0;
    // Repeating the current mode neither starts another write nor stores the track again.
    if (writing == s.stream.writing) return;
    SetWriting(s.stream, drive.timed.track, writing, drive.writeRun, cycle);
    if (writing) s.dirty = true;
    else StoreTimedTrack(m, drive);
}

void TimedMotor(Machine&, DriveState& drive, bool on, uint64_t cycle) {
    SetMotor(drive.timed.state.stream, drive.timed.track, on, cycle);
}

uint8_t TimedPhase(Machine& m, DriveState& drive, int phase, bool on) {
    TimedDiskState& s = drive.timed.state;
    if (SetPhase(s.stepper, phase, on)) {
        // The old track is still loaded here: the bits that passed before the step must be run on
        // it before FollowHead replaces it.
        RunBitStream(s.stream, drive.timed.track, m.cpu.Cycles());
        FollowHead(m, drive);
    }
    return static_cast<uint8_t>(s.stepper.quarterTrack / 2);
}

void StoreTimedTrack(Machine& m, DriveState& drive) {
    TimedDisk& t = drive.timed;
    if (!t.state.dirty || t.state.trackIndex < 0) return;
    // Brings in the bits written up to now before the track is copied.
    RunBitStream(t.state.stream, t.track, m.cpu.Cycles());
    const auto index = static_cast<uint8_t>(t.state.trackIndex);
    // The buffer is about to be overwritten, so a dirty track in it has to be dealt with first.
    SetAsideDirtyTrack(m, drive, index);
    RestoreTornBits(t.original, t.track);
    if (t.woz) {
        // For a WOZ image the buffer holds packed bits, not nibbles, and kTrackLoaded is not set
        // here.
        std::memcpy(drive.nibbleTrack, t.track.bytes.data(), t.track.bytes.size());
    } else {
        BitsToNibbles(t.track, drive.format->trackLength, drive.nibbleTrack, drive.nibbleRun);
        drive.Set(kTrackLoaded);
    }
    // What is stored is the base a later write is measured against.
    std::fill(t.track.runs.begin(), t.track.runs.end(), 0);
    t.original = t.track;
    // An older waiting copy of this track is superseded by the buffer.
    drive.unwrittenTracks.erase(index);
    drive.nibbleTrackNumber = index;
    drive.Set(kTrackDirty);
    // While the drive is still writing, more bits will follow, so the track stays dirty.
    t.state.dirty = t.state.stream.writing;
}

}  // namespace a2
