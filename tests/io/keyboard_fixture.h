// A machine fed with scan codes as the keyboard routine receives them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/machine.h"
#include "io/keyboard.h"

namespace a2 {

// Runs the keyboard interrupt routine directly on a Machine, with no host events in between.
// Press, Release and Tap feed it make and break codes; the other helpers set or read the keyboard
// state, the two latches and the event flags it works on. gtest builds a new fixture for each
// test, so no held key or pending event carries over.
class KeyboardTest : public ::testing::Test {
protected:
    void Press(uint8_t key) { KeyboardInterrupt(m, key); }
    // A break code is the make code with bit 7 set: $1E for A becomes $9E.
    void Release(uint8_t key) { KeyboardInterrupt(m, static_cast<uint8_t>(key | 0x80)); }
    void Tap(uint8_t key) {
        Press(key);
        Release(key);
    }
    // Sets the held modifiers directly (Shift + 2 × Ctrl + 4 × Alt).
    void HoldModifiers(uint8_t modifiers) {
        // Replaces only the modifier bits, so the lock flags survive. No key event is sent, so
        // lastScanCode stays as it was.
        m.keyboard.state = static_cast<uint8_t>((m.keyboard.state & ~kModifierBits) | modifiers);
    }
    // The argument is a mask, not a bit number.
    void SetStateBit(uint8_t bit, bool on) {
        m.keyboard.state = static_cast<uint8_t>(on ? m.keyboard.state | bit : m.keyboard.state & ~bit);
    }
    bool StateBit(uint8_t bit) const { return m.keyboard.state & bit; }
    uint8_t AppleLatch() const { return m.keyboard.appleKeyLatch; }
    uint8_t HostLatch() const { return m.keyboard.hostKeyLatch; }
    // Nothing here clears the flags, so a test that checks twice must zero them itself.
    uint8_t Flags() const { return m.attention.flags; }

    Machine m;
};

// Key numbers of the PC keyboard used by several tests.
namespace pc {
constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kKey1 = 0x02;
constexpr uint8_t kKey2 = 0x03;
constexpr uint8_t kKeyA = 0x1E;
constexpr uint8_t kTab = 0x0F;
constexpr uint8_t kCtrl = 0x1D;
constexpr uint8_t kLeftShift = 0x2A;
constexpr uint8_t kRightShift = 0x36;
constexpr uint8_t kKeypadStar = 0x37;
constexpr uint8_t kAlt = 0x38;
constexpr uint8_t kCapsLockKey = 0x3A;
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kF6 = 0x40;
constexpr uint8_t kF7 = 0x41;
constexpr uint8_t kF8 = 0x42;
constexpr uint8_t kF9 = 0x43;
constexpr uint8_t kF10 = 0x44;
constexpr uint8_t kNumLock = 0x45;
constexpr uint8_t kScrollLock = 0x46;
constexpr uint8_t kKeypad7 = 0x47;
constexpr uint8_t kKeypad8 = 0x48;
constexpr uint8_t kKeypad9 = 0x49;
constexpr uint8_t kKeypadMinus = 0x4A;
constexpr uint8_t kKeypad4 = 0x4B;
constexpr uint8_t kKeypad5 = 0x4C;
constexpr uint8_t kKeypad6 = 0x4D;
constexpr uint8_t kKeypadPlus = 0x4E;
constexpr uint8_t kKeypad1 = 0x4F;
constexpr uint8_t kKeypad2 = 0x50;
constexpr uint8_t kKeypad3 = 0x51;
constexpr uint8_t kKeypad0 = 0x52;
constexpr uint8_t kKeypadDel = 0x53;
constexpr uint8_t kSysRq = 0x54;
constexpr uint8_t kF11 = 0x57;
constexpr uint8_t kF12 = 0x58;
}  // namespace pc

}  // namespace a2
