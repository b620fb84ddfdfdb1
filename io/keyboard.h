// The PC keyboard as the Apple keyboard: scan codes to latches and key actions,
// the latch routines of the I/O page, the debugger's key input and the LEDs.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// One scan code byte of set 1 (bit 7 set for a break code).
void KeyboardInterrupt(Machine& m, uint8_t scanCode);

// $C000-$C00F: AppleKeyLatch unchanged.
uint8_t ReadKeyLatch(Machine& m, uint16_t address, uint8_t noValue);
// $C010-$C01F, read or write: clears the strobe of both latches.
uint8_t ClearKeyStrobeRead(Machine& m, uint16_t address, uint8_t noValue);
void ClearKeyStrobeWrite(Machine& m, uint16_t address, uint8_t value);
void ClearKeyStrobe(Machine& m);

// The debugger's key input.
bool HostKeyWaiting(const Machine& m);
// Services the host until a key arrives; returns its 7-bit code. Ends the
// program (ShutDown) when the host asks to quit while waiting.
uint8_t WaitHostKey(Machine& m);
void FlushHostKey(Machine& m);

// The LED byte from KeyboardState: Scroll Lock = NOT DualPageHires, Num Lock =
// JoystickMode, Caps Lock = Caps Lock.
void SetKeyboardLeds(Machine& m);
// At exit: the LED byte from the host keyboard's own lock state.
void RestoreKeyboardLeds(Machine& m);

}  // namespace a2
