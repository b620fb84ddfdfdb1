#include "io/keyboard.h"

#include "core/machine.h"

namespace a2 {

// Replaced by the keyboard translation; until then scan codes are dropped.
void KeyboardInterrupt(Machine& m, uint8_t scanCode) { m.keyboard.lastScanCode = scanCode; }
void SetKeyboardLeds(Machine&) {}
void RestoreKeyboardLeds(Machine&) {}

}  // namespace a2
