// A drive whose disk turns in time: the controller's switches on the bit
// stream and the head stepper (chips/disk_drive), the track under the head
// loaded from the image as the head reaches it, and what was written stored
// back for the image's write-back (cards/disk_image.h).
#pragma once
#include <cstdint>

#include "cards/disk_image.h"

namespace a2 {

struct Machine;

// At attach: whether the disk turns in time; the stream starts still, the head
// where the drive's last one was.
void StartTimedDisk(DriveState& drive, bool timed);

// The switches, at the cycle of the access.
uint8_t TimedShiftData(Machine& m, DriveState& drive, uint64_t cycle);
void TimedLoadLatch(Machine& m, DriveState& drive, uint8_t value, uint64_t cycle);
void TimedWriteMode(Machine& m, DriveState& drive, bool on, uint64_t cycle);
void TimedMotor(Machine& m, DriveState& drive, bool on, uint64_t cycle);
// Returns the head's position in half tracks, as a phase switch reads.
uint8_t TimedPhase(Machine& m, DriveState& drive, int phase, bool on);

// The bits written since the track was loaded, into NibbleTrack as the track's
// newest content (kTrackDirty): decoded into nibbles for a sector image, as
// they are for a WOZ image, with fields a write left torn taken back.
void StoreTimedTrack(Machine& m, DriveState& drive);

// The whole track a quarter track of a sector or nibble image reads: 4t-1, 4t
// and 4t+1 hear track t, 4t+2 (between two tracks) nothing; -1 for nothing.
int WholeTrackAt(int quarterTrack);

}  // namespace a2
