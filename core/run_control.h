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
    CpuChip cpuChip = CpuChip::Debug;  // [CPU] CHIP
    // An interrupt clears D, as a 65C02 does; the chip that keeps it does not.
    bool interruptClearsDecimal = false;
};

}  // namespace a2
