// The Apple's picture as a monitor shows it, taken from the Apple's memory and
// soft switches when a frame is taken, not from a PC adapter; the presenter
// renders it (pc/monitor_renderer.h).
#pragma once
#include <cstdint>

#include "pc/monitor_renderer.h"
#include "pc/screen_image.h"

namespace a2 {

struct Machine;

// Flashing characters show inverted in the second half of every second.
bool FlashInvertedAt(uint64_t cycles);

// The picture for DisplayState now: the pages shown, the state, the flash phase.
void CaptureMonitorPicture(Machine& m, ScreenImage& image);

}  // namespace a2
