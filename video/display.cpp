#include "video/display.h"

#include "core/machine.h"

namespace a2 {

// Replaced by the display adapter work: until then the video pages are plain memory.
void InitDisplay(Machine& m) {
    for (int page = 0x04; page <= 0x0B; ++page) m.memory.pageWrite[page] = PlainWrite;
    for (int page = 0x20; page <= 0x5F; ++page) m.memory.pageWrite[page] = PlainWrite;
    m.run.videoInitialised = true;
}

void RestoreDisplay(Machine&) {}

}  // namespace a2
