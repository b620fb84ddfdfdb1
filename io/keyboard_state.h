// State of the PC keyboard as the emulated Apple keyboard.
#pragma once
#include <atomic>
#include <cstdint>

namespace a2 {

enum KeyboardStateBit : uint8_t {
    kShiftHeld = 0x01,
    kCtrlHeld = 0x02,
    kAltHeld = 0x04,
    kModifierBits = 0x07,
    kDualPageHires = 0x20,
    kJoystickMode = 0x40,
    kCapsLock = 0x80,
};

// Bits of the keyboard's LED byte.
enum KeyboardLed : uint8_t {
    kScrollLockLed = 0x01,
    kNumLockLed = 0x02,
    kCapsLockLed = 0x04,
};

constexpr uint8_t kKeyStrobe = 0x80;

struct KeyboardStateData {
    // Shared with host threads (window title, presenter), hence atomic.
    std::atomic<uint8_t> state{0xA0};  // KeyboardState
    std::atomic<uint8_t> appleKeyLatch{0};
    std::atomic<uint8_t> hostKeyLatch{0};
    uint8_t lastScanCode = 0;
    std::atomic<uint8_t> ledByte{0};       // last LED byte sent
    std::atomic<uint8_t> hostLockLeds{0};  // the host keyboard's own lock state, as LED bits
};

}  // namespace a2
