/*
 * Tests the keyboard interrupt routine through what it leaves in the Machine: latches, lock flags,
 * LEDs, pending events, slowdown count and joystick options. Keys go in as make and break codes,
 * though some tests write the state directly to reach a case quickly. lastScanCode tells a
 * typematic repeat from a fresh press, so a key must be released, or another key acted on, before
 * it counts as fresh again. The tests at the end read the host latch as its consumer does, two of
 * them with a second thread posting input.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/host_interrupts.h"
#include "core/startup.h"
#include "io/scan_code_table.h"
#include "keyboard_fixture.h"

namespace a2 {
namespace {

using namespace pc;

// Walks the real table instead of a list of keys, so each ordinary row is covered. The Alt columns
// are left out because they yield nothing.
TEST_F(KeyboardTest, CapsLockInvertsShiftForTheLetterKeysOnly) {
    ASSERT_TRUE(StateBit(kCapsLock)) << "Caps Lock is on at start";
    for (int key = 0; key < 128; ++key) {
        const uint8_t* row = ScanCodeTable[key];
        if (row[0] >= 0x80) continue;  // not an ordinary key
        bool letter = CapsLockKeys[key] & 0x80;
        for (uint8_t modifiers : {uint8_t{0}, uint8_t{kShiftHeld}, uint8_t{kCtrlHeld}, uint8_t{kCtrlHeld | kShiftHeld}}) {
            HoldModifiers(modifiers);
            Press(static_cast<uint8_t>(key));
            // The column number is the modifier value itself. With Caps Lock on, A without Shift
            // uses column 0 ^ 1 = 1 and gives a capital, while Shift+A uses 1 ^ 1 = 0 and gives a
            // small letter. Digits keep their column.
            uint8_t column = letter ? modifiers ^ kShiftHeld : modifiers;
            EXPECT_EQ(AppleLatch(), row[column] | 0x80) << "key $" << std::hex << key << " modifiers " << +modifiers;
        }
    }
}

TEST_F(KeyboardTest, LettersAndDigitsWithAndWithoutCapsLock) {
    Press(kKeyA);
    EXPECT_EQ(AppleLatch(), 0xC1);
    HoldModifiers(kShiftHeld);
    Press(kKeyA);
    EXPECT_EQ(AppleLatch(), 0xE1);
    // Shift is still held: the digit key gives $A1, an exclamation mark, so Caps Lock has not
    // inverted Shift here.
    Press(kKey1);
    EXPECT_EQ(AppleLatch(), 0xA1);
    HoldModifiers(0);
    Press(kKey1);
    EXPECT_EQ(AppleLatch(), 0xB1);
    // Switches Caps Lock off, after which A without Shift gives the small letter, $E1.
    Tap(kCapsLockKey);
    Press(kKeyA);
    EXPECT_EQ(AppleLatch(), 0xE1);
}

// The table holds $00 for this key, and the strobe makes it $80 in the latches. In the table
// itself $80 means an ignored key, so the two must not be confused. The updated lastScanCode
// confirms that the key was handled.
TEST_F(KeyboardTest, CtrlTwoIsTheNullCharacterNotTheIgnoreAction) {
    Press(kCtrl);
    Press(kKey2);
    EXPECT_EQ(AppleLatch(), 0x80);
    EXPECT_EQ(HostLatch(), 0x80);
    EXPECT_EQ(m.keyboard.lastScanCode, kKey2);
}

TEST_F(KeyboardTest, ModifierKeysFollowMakeAndBreak) {
    Press(kLeftShift);
    Press(kRightShift);
    EXPECT_TRUE(StateBit(kShiftHeld));
    // Left Shift is still down here, yet the shared bit goes off.
    Release(kRightShift);
    EXPECT_FALSE(StateBit(kShiftHeld)) << "one bit for both Shift keys";
    Press(kCtrl);
    Press(kAlt);
    EXPECT_EQ(m.keyboard.state & kModifierBits, kCtrlHeld | kAltHeld);
    Release(kCtrl);
    Release(kAlt);
    EXPECT_EQ(m.keyboard.state & kModifierBits, 0);
}

TEST_F(KeyboardTest, AltMakesOrdinaryKeysYieldNothing) {
    Press(kAlt);
    Press(kKeyA);
    Press(kEsc);
    // Tab is an action key and not an ordinary one, but its Alt columns are ignored as well.
    Press(kTab);
    EXPECT_EQ(AppleLatch(), 0);
    EXPECT_EQ(HostLatch(), 0);
}

// Unlike the action keys that act once per press, an ordinary key is stored on each make code,
// even when it equals lastScanCode.
TEST_F(KeyboardTest, TypematicRepeatsOfALetterStoreItAgain) {
    Press(kKeyA);
    m.keyboard.appleKeyLatch = 0x41;  // the program read it and cleared the strobe
    Press(kKeyA);
    EXPECT_EQ(AppleLatch(), 0xC1);
    Press(kKeyA);
    EXPECT_EQ(AppleLatch(), 0xC1);
}

TEST_F(KeyboardTest, ResetKeyActsOnAFreshPressOnly) {
    Press(kF12);
    EXPECT_EQ(Flags(), kEventReset);
    // Cleared by hand so that a second reset raised by a repeat would show.
    m.attention.flags = 0;
    Press(kF12);
    Press(kF12);
    EXPECT_EQ(Flags(), 0) << "typematic repeats raise nothing more";
    Release(kF12);
    EXPECT_EQ(Flags(), 0);
    Press(kF12);
    EXPECT_EQ(Flags(), kEventReset) << "pressed again, it resets again";
}

TEST_F(KeyboardTest, ResetFromCtrlScrollLockAndAltF12) {
    HoldModifiers(kCtrlHeld);
    Press(kScrollLock);
    EXPECT_EQ(Flags(), kEventReset);
    m.attention.flags = 0;
    HoldModifiers(kAltHeld);
    // F12 counts as fresh without a release in between, because the last key acted on was not F12.
    Press(kF12);
    EXPECT_EQ(Flags(), kEventReset);
}

// The prefix $E0 without bit 7 is $60, a row that is ignored in every column. If it changed
// lastScanCode, each repeat of a prefixed key would look like a fresh press.
TEST_F(KeyboardTest, AnIgnoredKeyLeavesLastScanCodeSoARepeatStaysARepeat) {
    Press(kF12);
    m.attention.flags = 0;
    Press(kF1);     // ignored
    Press(0xE0);    // an extended-key prefix falls on an ignored row
    EXPECT_EQ(m.keyboard.lastScanCode, kF12);
    Press(kF12);
    EXPECT_EQ(Flags(), 0);
    Press(kKeyA);
    EXPECT_EQ(m.keyboard.lastScanCode, kKeyA);
}

TEST_F(KeyboardTest, CapsLockTogglesOncePerPressAndRewritesTheLedsOnEveryEvent) {
    // Runs once with a repeat and once with a release as the second event. Each round toggles the
    // flag a single time, so the two rounds start from opposite states.
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "repeat");
        bool before = StateBit(kCapsLock);
        Press(kCapsLockKey);
        EXPECT_NE(StateBit(kCapsLock), before);
        // $FF is neither of the LED values expected below, so a missing rewrite would be noticed.
        m.keyboard.ledByte = 0xFF;
        if (release) Release(kCapsLockKey);
        else Press(kCapsLockKey);
        EXPECT_NE(StateBit(kCapsLock), before) << "toggled only once";
        EXPECT_EQ(m.keyboard.ledByte.load(), StateBit(kCapsLock) ? kCapsLockLed : 0);
        // Makes the press of the next round a fresh one after the repeat case.
        Release(kCapsLockKey);
    }
}

TEST_F(KeyboardTest, NumLockTogglesJoystickModeOncePerPress) {
    Press(kNumLock);
    EXPECT_TRUE(StateBit(kJoystickMode));
    m.keyboard.ledByte = 0xFF;
    Press(kNumLock);
    EXPECT_TRUE(StateBit(kJoystickMode));
    EXPECT_EQ(m.keyboard.ledByte.load(), kNumLockLed | kCapsLockLed) << "LEDs rewritten on a repeat";
    m.keyboard.ledByte = 0xFF;
    Release(kNumLock);
    EXPECT_TRUE(StateBit(kJoystickMode));
    EXPECT_EQ(m.keyboard.ledByte.load(), kNumLockLed | kCapsLockLed) << "and on a release";
    // The earlier release ended the first press, so this one is fresh and switches the mode off
    // again.
    Tap(kNumLock);
    EXPECT_FALSE(StateBit(kJoystickMode));
}

TEST_F(KeyboardTest, ScrollLockTogglesDualPageHiresOnlyWithAnEga) {
    Press(kScrollLock);
    EXPECT_TRUE(StateBit(kDualPageHires)) << "no EGA: no toggle";
    EXPECT_EQ(m.keyboard.ledByte.load(), kCapsLockLed);
    Release(kScrollLock);
    // The key was released first, so the next press is fresh and the EGA flag is the only thing
    // that can change the outcome.
    m.run.egaPresent = true;
    Press(kScrollLock);
    EXPECT_FALSE(StateBit(kDualPageHires));
    Press(kScrollLock);
    EXPECT_FALSE(StateBit(kDualPageHires)) << "a repeat does not toggle";
    // The Scroll Lock LED is inverted: it is lit while the dual-page flag is off.
    EXPECT_EQ(m.keyboard.ledByte.load(), kScrollLockLed | kCapsLockLed);
    Release(kScrollLock);
    Press(kScrollLock);
    EXPECT_TRUE(StateBit(kDualPageHires));
}

TEST_F(KeyboardTest, LedByteFollowsTheLockFlags) {
    struct Case {
        uint8_t state;
        uint8_t leds;
    };
    // Taken together, the cases show one state bit per LED: $80 lights Caps Lock, $40 lights Num
    // Lock, and $20 keeps Scroll Lock dark. $C7 lacks $20, so all three are lit, and its low
    // modifier bits make no difference.
    for (Case c : {Case{0xA0, kCapsLockLed}, Case{0x20, 0}, Case{0x00, kScrollLockLed},
                   Case{0x60, kNumLockLed}, Case{0xC7, kScrollLockLed | kNumLockLed | kCapsLockLed}}) {
        m.keyboard.state = c.state;
        SetKeyboardLeds(m);
        EXPECT_EQ(m.keyboard.ledByte.load(), c.leds) << "state $" << std::hex << +c.state;
    }
    // The state is still $C7 from the last case, which would light all three LEDs; the restored
    // value comes from hostLockLeds alone.
    m.keyboard.hostLockLeds = kNumLockLed;
    RestoreKeyboardLeds(m);
    EXPECT_EQ(m.keyboard.ledByte.load(), kNumLockLed);
}

TEST_F(KeyboardTest, ExitKeysEndTheProgramWithAnyModifier) {
    for (uint8_t key : {kF10, kF11, kKeypadStar, kSysRq}) {
        // Values 0 to 7 are all the combinations of Shift, Ctrl and Alt.
        for (uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
            m.attention.flags = 0;
            HoldModifiers(modifiers);
            Press(key);
            EXPECT_EQ(Flags(), kEventExit) << "key $" << std::hex << +key << " modifiers " << +modifiers;
            Release(key);
        }
    }
    m.attention.flags = 0;
    Release(kF10);
    EXPECT_EQ(Flags(), 0) << "a release does nothing";
}

TEST_F(KeyboardTest, DebuggerKeyRaisesTheDebuggerEventAndCancelsATraceStep) {
    // The breakpoint flag is set as well, to show that only the trace flag is removed.
    m.attention.flags = kEventTrace | kEventBreakpoints;
    Press(kF9);
    EXPECT_EQ(Flags(), kEventDebugger | kEventBreakpoints);
    m.attention.flags = kEventTrace;
    Release(kF9);
    EXPECT_EQ(Flags(), kEventTrace);
}

TEST_F(KeyboardTest, SlowdownKeysCountEveryEvent) {
    // A tap is two events, so the count goes from 0 to 2; the two presses that follow bring it to
    // 4.
    Tap(kF7);
    EXPECT_EQ(m.timer.slowdownCount.load(), 2) << "make and break both count";
    Press(kF7);
    Press(kF7);
    EXPECT_EQ(m.timer.slowdownCount.load(), 4);
    // Three taps are six steps down from 4: the fourth reaches 0 and the last two must not wrap
    // around.
    for (int i = 0; i < 3; ++i) Tap(kF6);
    EXPECT_EQ(m.timer.slowdownCount.load(), 0) << "stops at 0";
    // The make code takes the count to $FFFF; the break code would wrap it to 0 without the limit.
    m.timer.slowdownCount = 0xFFFE;
    Tap(kF7);
    EXPECT_EQ(m.timer.slowdownCount.load(), 0xFFFF) << "stops at 65535";
}

TEST_F(KeyboardTest, WhileTheDebuggerHasTheKeyboardKeysReachOnlyTheHostLatch) {
    // Sends ordinary keys to the host latch alone, so that typing in the debugger does not reach
    // the Apple program.
    m.run.debuggerActive = true;
    Press(kKeyA);
    EXPECT_EQ(HostLatch(), 0xC1);
    EXPECT_EQ(AppleLatch(), 0);
    // Keys the PC lacks go to the Apple alone, whoever has the keyboard.
    Press(kKeypad8);
    EXPECT_EQ(AppleLatch(), 0x8B);
    // Still the code of A: keypad 8 has left the host latch alone.
    EXPECT_EQ(HostLatch(), 0xC1);
}

TEST_F(KeyboardTest, KeypadKeysOutsideJoystickModeGiveTheAppleArrowsAndDelete) {
    struct Case {
        uint8_t key;
        uint8_t latch;  // 0: nothing
    };
    for (Case c : {Case{kKeypad8, 0x8B}, Case{kKeypad4, 0x88}, Case{kKeypad6, 0x95}, Case{kKeypad2, 0x8A},
                   Case{kKeypadDel, 0xFF}, Case{kTab, 0x89}, Case{kKeypad7, 0}, Case{kKeypad9, 0},
                   Case{kKeypad5, 0}, Case{kKeypad1, 0}, Case{kKeypad3, 0}, Case{kKeypad0, 0},
                   Case{kKeypadPlus, 0}, Case{kKeypadMinus, 0}}) {
        m.keyboard.appleKeyLatch = 0;
        Press(c.key);
        EXPECT_EQ(AppleLatch(), c.latch) << "key $" << std::hex << +c.key;
        // Cleared again, so that a code stored by the break would not be mistaken for the one from
        // the make.
        m.keyboard.appleKeyLatch = 0;
        Release(c.key);
        EXPECT_EQ(AppleLatch(), 0) << "nothing on release";
        EXPECT_EQ(HostLatch(), 0) << "the debugger never sees them";
    }
}

// From this state only Num Lock without modifiers switches the mode on. The snap option is the
// sole flag set in a new machine, so it is what must remain.
TEST_F(KeyboardTest, NumLockWithModifiersOutsideJoystickModeChangesNothing) {
    for (uint8_t modifiers = 1; modifiers < 8; ++modifiers) {
        HoldModifiers(modifiers);
        Tap(kNumLock);
        EXPECT_FALSE(StateBit(kJoystickMode)) << "modifiers " << +modifiers;
        EXPECT_EQ(m.stick.flags, kSnapOption);
    }
}

TEST_F(KeyboardTest, NumLockInJoystickModeByModifiers) {
    struct Case {
        uint8_t modifiers;
        bool modeAfter;
        uint8_t flagsAfter;  // starting from snap and button 0 pressed
    };
    constexpr uint8_t start = kSnapOption | kButton0Pressed;
    // Shift alone takes the snap option away; Ctrl, Alt and the two together each add one option.
    // Shift with Ctrl or with Alt leaves these starting flags as they are, and all three modifiers
    // drop the pressed button but keep snap.
    const Case cases[] = {
        {0, false, start},  // switches the mode off
        {kShiftHeld, true, kButton0Pressed},
        {kCtrlHeld, true, start | kKeepOtherAxisOption},
        {kCtrlHeld | kShiftHeld, true, start},
        {kAltHeld, true, start | kSpringOption},
        {kAltHeld | kShiftHeld, true, start},
        {kAltHeld | kCtrlHeld, true, start | kStopAtCentreOption},
        {kAltHeld | kCtrlHeld | kShiftHeld, true, kSnapOption},
    };
    for (const Case& c : cases) {
        Machine fresh;
        // Caps Lock, joystick mode and dual-page hires on, no modifiers. It is set again for each
        // case because the first one switches the mode off.
        m.keyboard.state = 0xE0;
        // Starts each case with an unused stick, so nothing from the case before can affect it.
        m.stick = fresh.stick;
        m.stick.flags = start;
        HoldModifiers(c.modifiers);
        Tap(kNumLock);
        EXPECT_EQ(StateBit(kJoystickMode), c.modeAfter) << "modifiers " << +c.modifiers;
        EXPECT_EQ(m.stick.flags, c.flagsAfter) << "modifiers " << +c.modifiers;
    }
}

TEST_F(KeyboardTest, NumLockSwitchingTheModeOnReleasesBothButtons) {
    m.stick.flags = kButton0Pressed | kButton1Pressed | kSpringOption;
    Tap(kNumLock);
    EXPECT_TRUE(StateBit(kJoystickMode));
    // The spring option survives: only the two button bits are cleared.
    EXPECT_EQ(m.stick.flags, kSpringOption);
    EXPECT_EQ(m.keyboard.ledByte.load(), kNumLockLed | kCapsLockLed);
}

TEST_F(KeyboardTest, KeyStrobeIsClearedByReadsAndWritesOfC010) {
    Press(kKeyA);
    // All sixteen addresses return the latch, and reading it leaves the strobe set; otherwise the
    // second read would give $41.
    for (uint16_t address = 0xC000; address <= 0xC00F; ++address) EXPECT_EQ(IoPageRead(m, address), 0xC1);
    EXPECT_EQ(IoPageRead(m, 0xC010), 0x20) << "the strobe clear supplies no value of its own";
    EXPECT_EQ(AppleLatch(), 0x41);
    // The one access clears the strobe in both latches, unlike FlushHostKey, which touches the
    // host latch only.
    EXPECT_EQ(HostLatch(), 0x41);
    // Sets the strobe again, so that the write below has something to clear.
    Press(kKeyA);
    IoPageWrite(m, 0xC01F, 0x00);
    EXPECT_EQ(AppleLatch(), 0x41);
    IoPageWrite(m, 0xC000, 0xFF);
    EXPECT_EQ(AppleLatch(), 0x41) << "writes to the latch do nothing";
}

TEST_F(KeyboardTest, HostKeyWaitingAndFlush) {
    EXPECT_FALSE(HostKeyWaiting(m));
    Press(kKeyA);
    EXPECT_TRUE(HostKeyWaiting(m));
    FlushHostKey(m);
    EXPECT_FALSE(HostKeyWaiting(m));
    EXPECT_EQ(AppleLatch(), 0xC1) << "the Apple's latch keeps its strobe";
}

// The codes are posted from another thread, and nothing else in the test processes them, so
// WaitHostKey has to do so itself. Shift alone puts no character in the latch, and the wait goes
// on until A arrives.
TEST_F(KeyboardTest, WaitHostKeyServicesTheHostUntilAKeyArrives) {
    m.run.debuggerActive = true;
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PostScanCode(m, kLeftShift);
        PostScanCode(m, kKeyA);
    });
    // The result has no strobe: the latch value $E1 comes back as $61. Shift and Caps Lock cancel
    // out, which gives the small letter.
    EXPECT_EQ(WaitHostKey(m), 0x61) << "Shift+A with Caps Lock on";
    // The thread uses the fixture's machine and must end before the test does.
    typist.join();
    EXPECT_FALSE(HostKeyWaiting(m));
    // The debugger has the keyboard, so the Apple latch was never written.
    EXPECT_EQ(AppleLatch(), 0);
}

TEST_F(KeyboardTest, WaitHostKeyEndsTheProgramWhenTheHostQuits) {
    std::thread host([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PostQuit(m);
    });
    // The macro catches the exception, so the join below is still reached; destroying a thread
    // that was not joined would end the whole test program.
    EXPECT_THROW(WaitHostKey(m), ProgramExit);
    host.join();
}

}  // namespace
}  // namespace a2
