// What a drive holds when its disk turns in time (a WOZ image, or TIMING =
// EXACT): the bit stream passing the head, the head's stepper, and the track
// of bits under it. cards/timed_drive.h works it.
#pragma once
#include <cstdint>
#include <memory>

#include "cards/woz_image.h"
#include "chips/disk_drive/bit_stream.h"
#include "chips/disk_drive/head_stepper.h"

namespace a2 {

// Everything a save state needs of the timed drive besides its tracks.
struct TimedDiskState {
    bool on = false;  // the disk turns in time
    BitStreamState stream;
    HeadStepperState stepper;
    int loadedQuarter = -1;  // the quarter track `track` is for; -1 before any
    int trackIndex = -1;     // the TRKS index (WOZ) or whole track loaded; -1 for silence
    bool dirty = false;      // written since loaded or stored
    uint32_t lastBitCount = 0;  // of the last track with bits, for the fraction of a turn
};

struct TimedDisk {
    TimedDiskState state;
    BitTrack track;     // under the head, with the write run of each bit
    BitTrack original;  // as the file had it, for fields a write left torn (WOZ)
    std::unique_ptr<WozLayout> woz;  // the image's layout, for a WOZ image
};

}  // namespace a2
