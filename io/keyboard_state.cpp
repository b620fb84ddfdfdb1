#include "io/keyboard_state.h"

#include "core/machine.h"
#include "core/state_parts.h"
#include "io/keyboard.h"

namespace a2 {

namespace {
// Caps Lock, the keypad joystick and Scroll Lock's dual hi-res pages; the
// modifier bits stay those of the keys the host holds now.
constexpr uint8_t kLockBits = kCapsLock | kJoystickMode | kDualPageHires;
}  // namespace

void SaveKeyboard(Machine& m, StateWriter& out) {
    const KeyboardStateData& k = m.keyboard;
    out.U8(static_cast<uint8_t>(k.state.load() & kLockBits));
    out.U8(k.appleKeyLatch.load());
    out.U8(k.hostKeyLatch.load());
    out.U8(k.lastScanCode);
}

StateApply LoadKeyboard(Machine&, StateReader& in) {
    uint8_t locks = in.U8();
    if (locks & ~kLockBits) throw StateError{"the state file is damaged (keyboard locks " + std::to_string(locks) + ")"};
    uint8_t apple = in.U8(), host = in.U8(), scan = in.U8();
    return [=](Machine& m) {
        KeyboardStateData& k = m.keyboard;
        k.state.store(static_cast<uint8_t>((k.state.load() & ~kLockBits) | locks));
        k.appleKeyLatch.store(apple);
        k.hostKeyLatch.store(host);
        k.lastScanCode = scan;
        SetKeyboardLeds(m);
    };
}

}  // namespace a2
