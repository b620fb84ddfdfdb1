// The PC keyboard as the Apple keyboard: scan codes to latches and key actions.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// One scan code byte of set 1 (bit 7 set for a break code).
void KeyboardInterrupt(Machine& m, uint8_t scanCode);

// Sends the LED byte built from KeyboardState.
void SetKeyboardLeds(Machine& m);
void RestoreKeyboardLeds(Machine& m);

}  // namespace a2
