// The routines behind the action codes of ScanCodeTable.
#pragma once
#include <cstdint>

#include "io/scan_code_table.h"

namespace a2 {

struct Machine;

// Gets the scan code byte of the event (bit 7 set for a break code).
using KeyAction = void (*)(Machine& m, uint8_t scanCode);

// One routine per action code $80-$9A.
extern const KeyAction KeyActionTable[kKeyActionCount];

}  // namespace a2
