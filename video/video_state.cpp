#include "video/video_state.h"

#include "core/machine.h"
#include "core/state_parts.h"
#include "video/display.h"

namespace a2 {

// The soft switches alone: the picture is drawn again from memory, so what the
// PC adapter held (its pages, the held hi-res stores) is not part of a state.
void SaveVideo(Machine& m, StateWriter& out) { out.U8(m.video.displayState); }

StateApply LoadVideo(Machine&, StateReader& in) {
    uint8_t state = in.U8();
    // Bits 4-7 are always the complement of bits 0-3.
    if ((state >> 4) != static_cast<uint8_t>(~state & 0x0F))
        throw StateError{"the state file is damaged (display state " + std::to_string(state) + ")"};
    return [state](Machine& m) {
        m.video.displayState = state;
        m.video.dualPagesCurrent = false;
        if (m.run.videoInitialised && !m.run.debuggerActive) ShowAppleDisplay(m);
    };
}

}  // namespace a2
