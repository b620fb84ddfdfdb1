// The eight display soft switches $C050-$C057 of each adapter family, for both
// the read and the write entry of their I/O addresses.
#pragma once
#include "core/io_page.h"

namespace a2 {

struct SwitchRoutines {
    IoReadRoutine read[8];
    IoWriteRoutine write[8];
};

// Without an adapter the switches keep DisplayState and draw nothing.
extern const SwitchRoutines kNoAdapterSwitches;
extern const SwitchRoutines kCgaSwitches;
extern const SwitchRoutines kEgaSwitches;

}  // namespace a2
