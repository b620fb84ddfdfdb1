#include "core/power_cycle.h"

#include <cstring>

#include "cards/floppy_controller.h"
#include "cards/hard_disk.h"
#include "cards/language_card.h"
#include "core/attention.h"
#include "core/machine.h"
#include "video/display.h"

namespace a2 {

bool RequestPowerCycle(Machine& m) {
    if (m.run.debuggerActive) return false;
    m.run.powerCyclePending = true;
    RaiseEvent(m, kEventReset);
    RaiseAttention(m);
    return true;
}

void PowerOn(Machine& m) {
    m.run.powerCyclePending = false;
    PowerOnFloppyControllers(m);
    PowerOnHardDisks(m);
    // Start-up clears the RAM; $C000-$CFFF holds the I/O page and the slots' ROMs.
    std::memset(m.Ram(), 0, 0xC000);
    PowerOnLanguageCards(m);
    m.video.displayState = VideoState::kStartDisplayState;
    ShowAppleDisplay(m);
}

}  // namespace a2
