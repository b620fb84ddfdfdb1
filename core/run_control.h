// Run-control flags, one bit each, all clear at program entry.
#pragma once
#include <cstdint>

#include "core/cpu/cpu_chip.h"

namespace a2 {

struct RunControl {
    bool egaPresent = false;
    bool enhancedDisplay = false;
    bool vectorsHooked = false;
    bool videoInitialised = false;
    bool debuggerActive = false;
    bool cpuTypeMixed = false;
    bool cpuModeEnhanced = false;
    bool configurationInProgress = false;
    bool powerCyclePending = false;  // the next reset event is a power cycle
    CpuChip cpuChip = CpuChip::Debug;  // [CPU] CHIP
};

}  // namespace a2
