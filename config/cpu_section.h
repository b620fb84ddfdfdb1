// The CPU section of Apple.INI: processor type and mode.
#pragma once

namespace a2 {

struct Machine;

// Entered after the section's header line; sets CpuTypeMixed and CpuModeEnhanced.
void ReadCpuSection(Machine& m);

}  // namespace a2
