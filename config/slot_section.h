// The SLOT section of Apple.INI: its header's slot number and the TYPE key,
// which installs the device that reads the rest of the section.
#pragma once

namespace a2 {

struct Machine;

// Entered after the word SLOT of the header.
void ReadSlotSection(Machine& m);

}  // namespace a2
