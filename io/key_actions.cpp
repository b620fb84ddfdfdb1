#include "io/key_actions.h"

#include <algorithm>

#include "core/attention.h"
#include "core/machine.h"
#include "io/game_port.h"
#include "io/keyboard.h"
#include "io/keypad_stick.h"
#include "video/display.h"

namespace a2 {

namespace {

// A make code, typematic repeats included.
bool Pressed(uint8_t scanCode) { return !(scanCode & 0x80); }
// A make code that is not a repeat of the key already held.
bool FreshPress(const Machine& m, uint8_t scanCode) { return Pressed(scanCode) && scanCode != m.keyboard.lastScanCode; }

uint8_t State(const Machine& m) { return m.keyboard.state.load(std::memory_order_relaxed); }
bool JoystickMode(const Machine& m) { return State(m) & kJoystickMode; }

// The keyboard interrupt is the only writer of KeyboardState.
void SetStateBit(Machine& m, uint8_t bit, bool on) {
    uint8_t state = State(m);
    m.keyboard.state.store(static_cast<uint8_t>(on ? state | bit : state & ~bit), std::memory_order_relaxed);
}
void ToggleStateBit(Machine& m, uint8_t bit) { SetStateBit(m, bit, !(State(m) & bit)); }

void SetStickButton(Machine& m, uint8_t button, bool pressed) {
    m.stick.flags = static_cast<uint8_t>(pressed ? m.stick.flags | button : m.stick.flags & ~button);
}

// Keys that stand for Apple keys the PC lacks reach the Apple program alone,
// whether or not the debugger has the keyboard.
void AppleKeyOnly(Machine& m, uint8_t scanCode, uint8_t latch) {
    if (Pressed(scanCode)) m.keyboard.appleKeyLatch.store(latch);
}

// Alt (without Ctrl) with a keypad 0, + or - key in JoystickMode moves a centre.
bool CentreShiftKey(const Machine& m, uint8_t scanCode) {
    return JoystickMode(m) && Pressed(scanCode) && (State(m) & (kAltHeld | kCtrlHeld)) == kAltHeld;
}
int CentreStep(const Machine& m) { return (State(m) & kShiftHeld) ? 0x100 : 0x400; }

// The ignore action and the keys that do nothing; only the former leaves
// LastScanCode alone, which KeyboardInterrupt decides by the code.
void Nothing(Machine&, uint8_t) {}

void Ctrl(Machine& m, uint8_t s) { SetStateBit(m, kCtrlHeld, Pressed(s)); }

void Tab(Machine& m, uint8_t s) {
    if (JoystickMode(m))
        SetStickButton(m, kButton0Pressed, Pressed(s));
    else
        AppleKeyOnly(m, s, 0x89);
}

void Alt(Machine& m, uint8_t s) {
    SetStateBit(m, kAltHeld, Pressed(s));
    if (JoystickMode(m)) SetStickButton(m, kButton1Pressed, Pressed(s));
}

void Shift(Machine& m, uint8_t s) { SetStateBit(m, kShiftHeld, Pressed(s)); }

void CapsLock(Machine& m, uint8_t s) {
    if (FreshPress(m, s)) ToggleStateBit(m, kCapsLock);
    SetKeyboardLeds(m);
}

void Reset(Machine& m, uint8_t s) {
    if (FreshPress(m, s)) RaiseEvent(m, kEventReset);
}

void Exit(Machine& m, uint8_t s) {
    if (Pressed(s)) RaiseEvent(m, kEventExit);
}

void NumLock(Machine& m, uint8_t s) {
    if (FreshPress(m, s)) {
        uint8_t modifiers = State(m) & kModifierBits;
        if (modifiers == 0) ToggleStateBit(m, kJoystickMode);
        if (JoystickMode(m)) NumLockStickAction(m, modifiers);
    }
    SetKeyboardLeds(m);
}

// A keypad direction: the Apple's arrow key outside JoystickMode (0 for none),
// a stick move in it.
template <int Dx, int Dy, uint8_t AppleKey>
void Direction(Machine& m, uint8_t s) {
    if (JoystickMode(m))
        MoveStick(m, Dx, Dy, Pressed(s));
    else if (AppleKey)
        AppleKeyOnly(m, s, AppleKey);
}

void Keypad5(Machine& m, uint8_t s) {
    if (JoystickMode(m) && Pressed(s)) CentreStick(m);
}

void Keypad0(Machine& m, uint8_t s) {
    if (CentreShiftKey(m, s)) ShiftHorizontalCentre(m, CentreStep(m));
}

void KeypadDel(Machine& m, uint8_t s) {
    if (!JoystickMode(m)) AppleKeyOnly(m, s, 0xFF);
}

void KeypadPlus(Machine& m, uint8_t s) {
    if (CentreShiftKey(m, s)) ShiftVerticalCentre(m, CentreStep(m));
}

void KeypadMinus(Machine& m, uint8_t s) {
    if (CentreShiftKey(m, s)) ShiftVerticalCentre(m, -CentreStep(m));
}

bool HiresGraphicsShown(const Machine& m) { return (m.video.displayState & (kText | kLores)) == 0; }

void ScrollLock(Machine& m, uint8_t s) {
    if (FreshPress(m, s) && m.run.egaPresent) {
        ToggleStateBit(m, kDualPageHires);
        if (HiresGraphicsShown(m) && !m.run.debuggerActive) FullRedraw(m);
    }
    SetKeyboardLeds(m);
}

void Debugger(Machine& m, uint8_t s) {
    if (!Pressed(s)) return;
    RaiseEvent(m, kEventDebugger);
    ClearEvent(m, kEventTrace);
}

void Calibrate(Machine& m, uint8_t) { CalibrateJoystick(m); }

void Slower(Machine& m, uint8_t) {
    uint16_t count = m.timer.slowdownCount.load(std::memory_order_relaxed);
    if (count < 0xFFFF) m.timer.slowdownCount.store(static_cast<uint16_t>(count + 1), std::memory_order_relaxed);
}

void Faster(Machine& m, uint8_t) {
    uint16_t count = m.timer.slowdownCount.load(std::memory_order_relaxed);
    if (count > 0) m.timer.slowdownCount.store(static_cast<uint16_t>(count - 1), std::memory_order_relaxed);
}

}  // namespace

const KeyAction KeyActionTable[kKeyActionCount] = {
    /* 80 */ Nothing,
    /* 81 */ Ctrl,
    /* 82 */ Tab,
    /* 83 */ Alt,
    /* 84 */ Shift,
    /* 85 */ CapsLock,
    /* 86 */ Reset,
    /* 87 */ Exit,
    /* 88 */ NumLock,
    /* 89 */ Direction<-1, -1, 0>,    // Keypad 7 / Home
    /* 8A */ Direction<0, -1, 0x8B>,  // Keypad 8 / Up
    /* 8B */ Direction<+1, -1, 0>,    // Keypad 9 / PgUp
    /* 8C */ Direction<-1, 0, 0x88>,  // Keypad 4 / Left
    /* 8D */ Keypad5,
    /* 8E */ Direction<+1, 0, 0x95>,  // Keypad 6 / Right
    /* 8F */ Direction<-1, +1, 0>,    // Keypad 1 / End
    /* 90 */ Direction<0, +1, 0x8A>,  // Keypad 2 / Down
    /* 91 */ Direction<+1, +1, 0>,    // Keypad 3 / PgDn
    /* 92 */ Keypad0,
    /* 93 */ KeypadDel,
    /* 94 */ KeypadPlus,
    /* 95 */ KeypadMinus,
    /* 96 */ ScrollLock,
    /* 97 */ Debugger,
    /* 98 */ Calibrate,
    /* 99 */ Slower,
    /* 9A */ Faster,
};

}  // namespace a2
