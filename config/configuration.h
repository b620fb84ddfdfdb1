// Reading Apple.INI: its sections install and configure a device in every slot.
#pragma once

namespace a2 {

struct Machine;

// Reads Apple.INI (a missing file is no error), then configures the default
// device of every slot the file did not name. Errors end through FatalError.
void ReadConfiguration(Machine& m);

}  // namespace a2
