// The fixed 65C02 instruction mix the processor is measured on: loads, stores,
// logic and arithmetic (decimal ADC and SBC included), branches, indexed and
// indirect modes, JSR and RTS, running from RAM. Three forms of the same program:
// data in page zero (direct accesses), the same data reached by absolute modes
// (dispatched accesses to plain pages), and those absolute accesses landing in a
// page whose read and write routines are not the plain ones (one call each).
#pragma once
#include <cstdint>

#include "core/machine.h"

namespace a2 {

enum class DataAccess { kZeroPage, kAbsolutePlain, kAbsoluteRoutine };

// Sets up a machine with memory and page routines, and the mix in its memory,
// for the processor m.run.cpuChip names.
void PrepareMix(Machine& m, DataAccess access);
// The number of instructions one run of the mix executes.
uint64_t CountMixInstructions(Machine& m);
// One run of the mix, from its first instruction to the stop that ends it.
void RunMix(Machine& m);

}  // namespace a2
