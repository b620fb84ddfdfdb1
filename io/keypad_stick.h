// The numeric keypad as a joystick in JoystickMode: direction keys under the
// snap, spring, keep-other-axis and stop-at-centre options, the centre keys,
// and the option switches of Num Lock.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// A direction key: dx, dy are -1 (left, up), 0 or +1 (right, down).
void MoveStick(Machine& m, int dx, int dy, bool pressed);
void CentreStick(Machine& m);

// Alt+Keypad 0, +, -: move a centre and the position with it by step.
void ShiftHorizontalCentre(Machine& m, int step);
void ShiftVerticalCentre(Machine& m, int step);

// The Num Lock joystick action chosen by the held modifiers (Shift + 2 × Ctrl
// + 4 × Alt), run once JoystickMode is on.
void NumLockStickAction(Machine& m, uint8_t modifiers);

}  // namespace a2
