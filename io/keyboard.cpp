/*
 * Turns each scan code into a character or a key action. Characters go to separate latches for the
 * Apple program and the debugger, where bit 7 marks a key not yet taken. Actions change the state
 * byte, which picks the table column for later keys and gives the LEDs.
 */
#include "io/keyboard.h"

#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/startup.h"
#include "io/key_actions.h"
#include "io/scan_code_table.h"

namespace a2 {

void KeyboardInterrupt(Machine& m, uint8_t scanCode) {
    auto& k = m.keyboard;
    uint8_t key = scanCode & 0x7F;
    uint8_t state = k.state.load(std::memory_order_relaxed);
    uint8_t column = state & kModifierBits;
    // The XOR makes Shift undo Caps Lock on a letter: with only Shift held, column 1 becomes 0.
    if ((state & kCapsLock) && (CapsLockKeys[key] & 0x80)) column ^= kShiftHeld;
    uint8_t code = ScanCodeTable[key][column];
    if (code < 0x80) {
        // One latch per reader and no type-ahead: a new key overwrites an unread one.
        if (!(scanCode & 0x80)) {
            k.hostKeyLatch.store(code | kKeyStrobe);
            if (!m.run.debuggerActive) k.appleKeyLatch.store(code | kKeyStrobe);
        }
    } else {
        KeyActionTable[code - kActionIgnore](m, scanCode);
    }
    // Stored only after the action has run, since actions compare the new code with the previous
    // one to tell a fresh press from a repeat.
    if (code != kActionIgnore) k.lastScanCode = scanCode;
}

uint8_t ReadKeyLatch(Machine& m, uint16_t, uint8_t) { return m.keyboard.appleKeyLatch.load(); }

void ClearKeyStrobe(Machine& m) {
    // One atomic AND each, so a key stored at the same moment is not lost.
    m.keyboard.appleKeyLatch.fetch_and(static_cast<uint8_t>(~kKeyStrobe));
    m.keyboard.hostKeyLatch.fetch_and(static_cast<uint8_t>(~kKeyStrobe));
}

uint8_t ClearKeyStrobeRead(Machine& m, uint16_t, uint8_t noValue) {
    ClearKeyStrobe(m);
    return noValue;
}
void ClearKeyStrobeWrite(Machine& m, uint16_t, uint8_t) { ClearKeyStrobe(m); }

bool HostKeyWaiting(const Machine& m) { return m.keyboard.hostKeyLatch.load() & kKeyStrobe; }

uint8_t WaitHostKey(Machine& m) {
    if (!WaitForHost(m, [&] { return HostKeyWaiting(m); })) ShutDown(m);
    // fetch_and returns the byte as it was before the strobe was cleared, so taking the key is one
    // atomic step: 0xC1 gives 0x41 and leaves 0x41.
    return m.keyboard.hostKeyLatch.fetch_and(static_cast<uint8_t>(~kKeyStrobe)) & 0x7F;
}

void FlushHostKey(Machine& m) { m.keyboard.hostKeyLatch.fetch_and(static_cast<uint8_t>(~kKeyStrobe)); }

void SetKeyboardLeds(Machine& m) {
    uint8_t state = m.keyboard.state.load(std::memory_order_relaxed);
    uint8_t leds = 0;
    if (!(state & kDualPageHires)) leds |= kScrollLockLed;
    if (state & kJoystickMode) leds |= kNumLockLed;
    if (state & kCapsLock) leds |= kCapsLockLed;
    m.keyboard.ledByte.store(leds);
}

void RestoreKeyboardLeds(Machine& m) { m.keyboard.ledByte.store(m.keyboard.hostLockLeds.load()); }

}  // namespace a2
