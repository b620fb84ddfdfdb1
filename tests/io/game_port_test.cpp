/*
 * Checks how joystick and keypad input becomes what an Apple program reads at $C060-$C07F.
 * Everything meets in m.stick: a poll of the fake port or a keypad key sets 16-bit positions, a
 * trigger at $C070-$C07F copies their high bytes into two countdowns, and each paddle read with
 * bit 7 set uses up one count. Paddles and triggers work only in joystick mode, so most tests
 * switch it on first. Calibration supplies the divisor that turns measured one-shot lengths into
 * positions.
 */
#include <gtest/gtest.h>

#include "core/machine.h"
#include "io/game_port.h"
#include "io/timer.h"
#include "fake_game_port.h"
#include "keyboard_fixture.h"

namespace a2 {
namespace {

using namespace pc;

// Joins the keyboard fixture to a fake joystick port, so that keys, timer ticks and port reads act
// on the same machine.
class GamePortTest : public KeyboardTest {
protected:
    // The machine gets a pointer to the fixture's own port, so a test can change its lengths,
    // buttons or presence at any time afterwards.
    void SetUp() override { m.platform.gamePort = &port; }
    // Setting the bit directly leaves the stick's options as they are, whereas tapping Num Lock
    // turns the mode on with the snap option.
    void JoystickModeOn() { SetStateBit(kJoystickMode, true); }
    // Reads of a paddle returning bit 7 set after one trigger.
    int PaddleReadsWithBit7(uint16_t address) {
        // The read that returns $00 ends the loop and is not counted. The limit of 1000 is far
        // above the largest countdown, 255, and turns a paddle that never runs out into a failed
        // test instead of an endless loop.
        int reads = 0;
        while (IoPageRead(m, address) == 0x80 && reads < 1000) ++reads;
        return reads;
    }
    FakeGamePort port;
};

TEST_F(GamePortTest, OutsideJoystickModeThePaddlesReadZeroAndTheTriggerDoesNothing) {
    // In joystick mode this position would load 127, so a countdown of 0 shows that the trigger
    // was ignored.
    m.stick.x = 0x7F00;
    IoPageWrite(m, 0xC070, 0);
    EXPECT_EQ(IoPageRead(m, 0xC064), 0x00);
    EXPECT_EQ(m.stick.paddle0Countdown, 0);
    m.stick.paddle0Countdown = 5;  // left over from the mode
    EXPECT_EQ(IoPageRead(m, 0xC064), 0x00) << "the mode off reads $00 whatever the countdown";
}

TEST_F(GamePortTest, PaddleCountsDownOneReadAtATime) {
    JoystickModeOn();
    m.stick.x = 0x7F00;
    // Only the high byte counts: $0A00 gives 10 reads, and $7F00 above gives 127.
    m.stick.y = 0x0A00;
    // An address without a value of its own returns its low seven bits doubled: $70 x 2 = $E0.
    EXPECT_EQ(IoPageRead(m, 0xC070), 0xE0) << "the trigger supplies no value";
    for (int i = 0; i < 127; ++i) ASSERT_EQ(IoPageRead(m, 0xC064), 0x80) << "read " << i + 1;
    EXPECT_EQ(IoPageRead(m, 0xC064), 0x00);
    EXPECT_EQ(PaddleReadsWithBit7(0xC065), 10) << "paddle 1 counts down on its own";
}

TEST_F(GamePortTest, ASecondTriggerReloadsBothCountdowns) {
    JoystickModeOn();
    m.stick.x = 0x2000;
    m.stick.y = 0x3000;
    IoPageWrite(m, 0xC07F, 0);
    // Ten reads leave 22 of the 32 counts, so the full 32 found below can only come from the
    // second trigger. That one is a read and the first was a write; both work.
    for (int i = 0; i < 10; ++i) IoPageRead(m, 0xC064);
    IoPageRead(m, 0xC075);
    EXPECT_EQ(PaddleReadsWithBit7(0xC06C), 0x20) << "$C06C is paddle 0 too";
    EXPECT_EQ(PaddleReadsWithBit7(0xC06D), 0x30);
}

TEST_F(GamePortTest, ExtremePositionsGiveTheExtremePaddleValues) {
    JoystickModeOn();
    // The high byte of $FFFF is 255, the longest countdown there is.
    m.stick.x = 0xFFFF;
    m.stick.y = 0x0000;
    IoPageWrite(m, 0xC070, 0);
    EXPECT_EQ(m.stick.paddle0Countdown, 255);
    EXPECT_EQ(m.stick.paddle1Countdown, 0);
}

TEST_F(GamePortTest, ReadsWithoutAValueOfTheirOwn) {
    JoystickModeOn();
    // $C060, for example, gives $60 x 2 = $C0. The buttons and paddles among these addresses are
    // left out, as they have real values.
    for (uint16_t address : {0xC060, 0xC063, 0xC066, 0xC067, 0xC068, 0xC06B, 0xC06E, 0xC06F})
        EXPECT_EQ(IoPageRead(m, address), (address & 0x7F) * 2) << std::hex << address;
    IoPageWrite(m, 0xC064, 0xFF);
    IoPageWrite(m, 0xC061, 0xFF);
    EXPECT_EQ(m.stick.paddle0Countdown, 0) << "writes to $C060-$C06F do nothing";
}

TEST_F(GamePortTest, ButtonReadsAreEightyOrZeroOnly) {
    struct Case {
        uint8_t flags;
        uint8_t button0, button1;
    };
    // $3C sets only bits that belong to no button and must read as zero, so the flags have to be
    // masked, not just compared with zero.
    for (Case c : {Case{0x00, 0x00, 0x00}, Case{0x01, 0x80, 0x00}, Case{0x02, 0x00, 0x80}, Case{0x3F, 0x80, 0x80},
                   Case{0x3C, 0x00, 0x00}}) {
        m.stick.flags = c.flags;
        // Unlike the paddles, the buttons read the same whether the mode is on or off.
        for (bool mode : {false, true}) {
            SetStateBit(kJoystickMode, mode);
            EXPECT_EQ(IoPageRead(m, 0xC061), c.button0);
            EXPECT_EQ(IoPageRead(m, 0xC069), c.button0);
            EXPECT_EQ(IoPageRead(m, 0xC062), c.button1);
            EXPECT_EQ(IoPageRead(m, 0xC06A), c.button1);
        }
    }
}

TEST_F(GamePortTest, PollTakesButtonsAndPositionsAndClearsTheOptions) {
    // The poll builds the flags anew, so keypad options set before it do not survive.
    m.stick.flags = kSpringOption | kSnapOption | kStopAtCentreOption;
    port.button1 = true;
    PollGamePort(m);
    // The PC port counts its buttons from 1 and the Apple from 0, so button 1 here is the Apple's
    // button 0.
    EXPECT_EQ(m.stick.flags, kButton0Pressed);
    EXPECT_EQ(m.stick.x, 0x7F00) << "255 x 2500 / 5000 = 127";
    EXPECT_EQ(m.stick.y, 0x7F00);
    // Swapping the buttons shows that a released one is dropped and not merely added to.
    port.button1 = false;
    port.button2 = true;
    PollGamePort(m);
    EXPECT_EQ(m.stick.flags, kButton1Pressed);
}

TEST_F(GamePortTest, PositionArithmetic) {
    struct Case {
        long reads;
        uint16_t calibration;
        uint16_t position;
    };
    // The position is 255 x reads / calibration, rounded down and stored in the high byte. For 20
    // reads that is 5100 / 5000 = 1, or $0100; for 4000 of 8000 it is 127.5, or $7F00. 5100 reads
    // would give 260 and are held at 255.
    const Case cases[] = {
        {2500, 5000, 0x7F00}, {5000, 5000, 0xFF00}, {0, 5000, 0x0000},   {1, 5000, 0x0000},
        {20, 5000, 0x0100},   {4000, 8000, 0x7F00},
        // Past the calibrated full deflection: held at 255 rather than wrapping round.
        {5100, 5000, 0xFF00}, {65535, 1, 0xFF00}, {300, 1, 0xFF00},
        // A one-shot that never stops counts 65536 reads, which is 0.
        {70000, 5000, 0x0000},
    };
    for (const Case& c : cases) {
        port.xReads = c.reads;
        m.stick.xCalibration = c.calibration;
        PollGamePort(m);
        EXPECT_EQ(m.stick.x, c.position) << c.reads << " reads, calibration " << c.calibration;
    }
}

TEST_F(GamePortTest, CalibrationTakesTheMeasuredCounts) {
    port.xReads = 4100;
    port.yReads = 3900;
    Tap(kF8);  // make and break both calibrate
    EXPECT_EQ(m.stick.xCalibration, 4100);
    EXPECT_EQ(m.stick.yCalibration, 3900);
    // Two calibrations make four triggers, two for each.
    EXPECT_EQ(port.triggers, 4);
    PollGamePort(m);
    EXPECT_EQ(m.stick.x, 0xFF00) << "the calibrated position reads 255";
}

TEST_F(GamePortTest, AMeasuredZeroKeepsThePreviousCalibration) {
    // Both counts come out as zero: x stops at once, and y counts 65536 reads, which wraps to 0 in
    // 16 bits. A stored zero would later be the divisor of the position.
    port.xReads = 0;
    port.yReads = 70000;  // never stops within 65536 reads
    CalibrateJoystick(m);
    EXPECT_EQ(m.stick.xCalibration, 5000);
    EXPECT_EQ(m.stick.yCalibration, 5000);
    port.attached = false;
    // A value other than the starting 5000 shows that the old calibration is kept and not set back
    // to the default.
    m.stick.xCalibration = 1234;
    CalibrateJoystick(m);
    EXPECT_EQ(m.stick.xCalibration, 1234) << "no joystick: the port reads all ones, the count is 0";
}

TEST_F(GamePortTest, TheTickPollsOnlyInJoystickModeWithAJoystickAttached) {
    // A poll would give 255 x 5000 / 5000 and store $FF00, so $1234 is left only if the tick did
    // not poll.
    port.xReads = 5000;
    m.stick.x = 0x1234;
    TimerInterrupt(m);
    EXPECT_EQ(m.stick.x, 0x1234) << "mode off";
    JoystickModeOn();
    port.attached = false;
    TimerInterrupt(m);
    EXPECT_EQ(m.stick.x, 0x1234) << "no joystick: the keypad keeps the stick";
    // Neither tick so far has touched the port, not even to trigger it.
    EXPECT_EQ(port.triggers, 0);
    port.attached = true;
    TimerInterrupt(m);
    EXPECT_EQ(m.stick.x, 0xFF00);
}

TEST_F(GamePortTest, TheKeypadStickWorksWithoutAGamePort) {
    // With no port at all the tick has to leave the stick to the keypad.
    m.platform.gamePort = nullptr;
    Tap(kNumLock);
    Press(kKeypad6);
    TimerInterrupt(m);
    // The keypad snaps to $FFFF, while a polled full deflection is $FF00; both load a countdown of
    // 255.
    EXPECT_EQ(m.stick.x, 0xFFFF);
    IoPageWrite(m, 0xC070, 0);
    EXPECT_EQ(PaddleReadsWithBit7(0xC064), 255);
}

// Direction keys in JoystickMode, with the centres at $8000.
struct DirectionCase {
    const char* name;
    uint8_t key;
    // In force for the whole case; pressing and releasing the key must not change them.
    uint8_t options;
    uint16_t x, y;                // before
    uint16_t pressX, pressY;      // after the press
    uint16_t releaseX, releaseY;  // after the release
};

// Snap sends the axis to its end and centres the other axis, unless keep is set. Stop brings the
// axis back to the centre only from the far side. Spring acts on release and centres the axis the
// key moves.
constexpr uint8_t kSnap = kSnapOption, kSpring = kSpringOption, kKeep = kKeepOtherAxisOption,
                  kStop = kStopAtCentreOption;

// Positions grow to the right and downwards, so down ends at $FFFF. With snap, left takes (C000,
// 3000) to (0000, 8000), and with keep to (0000, 3000). Snap wins over stop, spring works even if
// the press moved nothing, and a diagonal key treats both axes alike.
const DirectionCase kDirectionCases[] = {
    {"left snap", kKeypad4, kSnap, 0xC000, 0x3000, 0x0000, 0x8000, 0x0000, 0x8000},
    {"left snap keep", kKeypad4, kSnap | kKeep, 0xC000, 0x3000, 0x0000, 0x3000, 0x0000, 0x3000},
    {"left snap spring", kKeypad4, kSnap | kSpring, 0xC000, 0x3000, 0x0000, 0x8000, 0x8000, 0x8000},
    {"left stop", kKeypad4, kStop, 0xC000, 0x3000, 0x8000, 0x3000, 0x8000, 0x3000},
    {"left stop, already left", kKeypad4, kStop, 0x2000, 0x3000, 0x2000, 0x3000, 0x2000, 0x3000},
    {"left snap wins over stop", kKeypad4, kSnap | kStop, 0x2000, 0x3000, 0x0000, 0x8000, 0x0000, 0x8000},
    {"left no option", kKeypad4, 0, 0xC000, 0x3000, 0xC000, 0x3000, 0xC000, 0x3000},
    {"left spring only", kKeypad4, kSpring, 0xC000, 0x3000, 0xC000, 0x3000, 0x8000, 0x3000},
    {"right snap", kKeypad6, kSnap, 0x2000, 0x3000, 0xFFFF, 0x8000, 0xFFFF, 0x8000},
    {"right snap keep spring", kKeypad6, kSnap | kKeep | kSpring, 0x2000, 0x3000, 0xFFFF, 0x3000, 0x8000, 0x3000},
    {"right stop", kKeypad6, kStop, 0x2000, 0x3000, 0x8000, 0x3000, 0x8000, 0x3000},
    {"right stop, already right", kKeypad6, kStop, 0xC000, 0x3000, 0xC000, 0x3000, 0xC000, 0x3000},
    {"down snap", kKeypad2, kSnap, 0x2000, 0x3000, 0x8000, 0xFFFF, 0x8000, 0xFFFF},
    {"down snap keep", kKeypad2, kSnap | kKeep, 0x2000, 0x3000, 0x2000, 0xFFFF, 0x2000, 0xFFFF},
    {"down stop spring", kKeypad2, kStop | kSpring, 0x2000, 0x3000, 0x2000, 0x8000, 0x2000, 0x8000},
    {"down spring only", kKeypad2, kSpring, 0x2000, 0x3000, 0x2000, 0x3000, 0x2000, 0x8000},
    {"down-left snap", kKeypad1, kSnap, 0xC000, 0x3000, 0x0000, 0xFFFF, 0x0000, 0xFFFF},
    {"down-left snap spring", kKeypad1, kSnap | kSpring, 0xC000, 0x3000, 0x0000, 0xFFFF, 0x8000, 0x8000},
    {"down-left stop", kKeypad1, kStop, 0xC000, 0x3000, 0x8000, 0x8000, 0x8000, 0x8000},
    {"down-right snap keep", kKeypad3, kSnap | kKeep, 0x2000, 0x3000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {"down-right stop", kKeypad3, kStop, 0x2000, 0x3000, 0x8000, 0x8000, 0x8000, 0x8000},
    {"down-right stop, already there", kKeypad3, kStop, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000},
    {"centre", kKeypad5, 0, 0x2000, 0xC000, 0x8000, 0x8000, 0x8000, 0x8000},
    {"up snap", kKeypad8, kSnap, 0x2000, 0xC000, 0x8000, 0x0000, 0x8000, 0x0000},
    {"up snap keep spring", kKeypad8, kSnap | kKeep | kSpring, 0x2000, 0xC000, 0x2000, 0x0000, 0x2000, 0x8000},
    {"up stop", kKeypad8, kStop, 0x2000, 0xC000, 0x2000, 0x8000, 0x2000, 0x8000},
    {"up stop, already up", kKeypad8, kStop, 0x2000, 0x3000, 0x2000, 0x3000, 0x2000, 0x3000},
    {"up-left snap spring", kKeypad7, kSnap | kSpring, 0xC000, 0xC000, 0x0000, 0x0000, 0x8000, 0x8000},
    {"up-left stop", kKeypad7, kStop, 0xC000, 0xC000, 0x8000, 0x8000, 0x8000, 0x8000},
    {"up-right snap keep", kKeypad9, kSnap | kKeep, 0x2000, 0xC000, 0xFFFF, 0x0000, 0xFFFF, 0x0000},
    {"up-right stop", kKeypad9, kStop, 0x2000, 0xC000, 0x8000, 0x8000, 0x8000, 0x8000},
};

TEST_F(GamePortTest, KeypadDirectionsUnderEveryOption) {
    JoystickModeOn();
    for (const DirectionCase& c : kDirectionCases) {
        SCOPED_TRACE(c.name);
        auto& s = m.stick;
        s.flags = c.options;
        // The centres normally start at $7F00; the table is written for $8000. Each case sets the
        // whole stick again because the one before has moved it.
        s.xCentre = s.yCentre = 0x8000;
        s.x = c.x, s.y = c.y;
        Press(c.key);
        EXPECT_EQ(s.x, c.pressX);
        EXPECT_EQ(s.y, c.pressY);
        Release(c.key);
        EXPECT_EQ(s.x, c.releaseX);
        EXPECT_EQ(s.y, c.releaseY);
        EXPECT_EQ(s.flags, c.options);
        EXPECT_EQ(AppleLatch(), 0) << "no Apple key in the mode";
    }
}

TEST_F(GamePortTest, TypematicRepeatsOfADirectionActAgain) {
    JoystickModeOn();
    m.stick.flags = kStop;
    m.stick.xCentre = 0x8000;
    m.stick.x = 0xC000;
    Press(kKeypad4);
    // The stick is pushed to the right again while the key is still down. A second press without a
    // release is what a held key sends, and if it were ignored x would stay at $D000.
    m.stick.x = 0xD000;
    Press(kKeypad4);
    EXPECT_EQ(m.stick.x, 0x8000);
}

struct CentreCase {
    const char* name;
    uint8_t key;
    // Held while the key is pressed and released.
    uint8_t modifiers;
    uint16_t centre, position;  // of the axis the key moves, before
    uint16_t newCentre, newPosition;
};

// Alt moves the centre and the position together by $0400, or by $0100 with Shift. Both are held
// at $FFFF at the top, while at the bottom the centre stops at 1 and the position at 0: $0200 -
// $0400 gives $0001. Without Alt, or with Ctrl held, nothing moves.
const CentreCase kCentreCases[] = {
    {"Alt+0", kKeypad0, kAltHeld, 0x8000, 0x7000, 0x8400, 0x7400},
    {"Alt+Shift+0", kKeypad0, kAltHeld | kShiftHeld, 0x8000, 0x7000, 0x8100, 0x7100},
    {"Alt+0 at the top", kKeypad0, kAltHeld, 0xFE00, 0xFF00, 0xFFFF, 0xFFFF},
    {"Alt++", kKeypadPlus, kAltHeld, 0x8000, 0x9000, 0x8400, 0x9400},
    {"Alt+Shift++ at the top", kKeypadPlus, kAltHeld | kShiftHeld, 0xFFF0, 0xFF80, 0xFFFF, 0xFFFF},
    {"Alt+-", kKeypadMinus, kAltHeld, 0x8000, 0x9000, 0x7C00, 0x8C00},
    {"Alt+- at the bottom", kKeypadMinus, kAltHeld, 0x0200, 0x0100, 0x0001, 0x0000},
    {"Alt+Shift+- at the bottom", kKeypadMinus, kAltHeld | kShiftHeld, 0x0100, 0x0000, 0x0001, 0x0000},
    {"0 without Alt", kKeypad0, 0, 0x8000, 0x7000, 0x8000, 0x7000},
    {"Ctrl+0", kKeypad0, kCtrlHeld, 0x8000, 0x7000, 0x8000, 0x7000},
    {"Ctrl+Alt+0", kKeypad0, kCtrlHeld | kAltHeld, 0x8000, 0x7000, 0x8000, 0x7000},
    {"Ctrl+Alt++", kKeypadPlus, kCtrlHeld | kAltHeld, 0x8000, 0x7000, 0x8000, 0x7000},
    {"Ctrl+-", kKeypadMinus, kCtrlHeld, 0x8000, 0x7000, 0x8000, 0x7000},
};

TEST_F(GamePortTest, AltKeypadMovesTheCentres) {
    JoystickModeOn();
    for (const CentreCase& c : kCentreCases) {
        SCOPED_TRACE(c.name);
        auto& s = m.stick;
        // Keypad 0 moves the horizontal centre; the plus and minus keys in the table move the
        // vertical one.
        bool horizontal = c.key == kKeypad0;
        // These are references, so the checks after the key see the machine's own values.
        uint16_t& centre = horizontal ? s.xCentre : s.yCentre;
        uint16_t& position = horizontal ? s.x : s.y;
        uint16_t& otherCentre = horizontal ? s.yCentre : s.xCentre;
        // $5555 is a marker in the centre that must not move.
        centre = c.centre, position = c.position, otherCentre = 0x5555;
        // Needed for the cases without modifiers too, which rely on this call to replace what the
        // case before held.
        HoldModifiers(c.modifiers);
        Press(c.key);
        Release(c.key);
        EXPECT_EQ(centre, c.newCentre);
        EXPECT_EQ(position, c.newPosition);
        EXPECT_EQ(otherCentre, 0x5555);
    }
}

TEST_F(GamePortTest, AltKeypadOutsideTheModeMovesNothing) {
    HoldModifiers(kAltHeld);
    Press(kKeypad0);
    Press(kKeypadPlus);
    // $7F00 is the centre the stick starts with.
    EXPECT_EQ(m.stick.xCentre, 0x7F00);
    EXPECT_EQ(m.stick.yCentre, 0x7F00);
    Press(kKeypadDel);
    EXPECT_EQ(AppleLatch(), 0xFF) << "Alt+Del outside the mode is still Delete";
}

TEST_F(GamePortTest, TabAndAltAreTheButtonsInJoystickMode) {
    JoystickModeOn();
    Press(kTab);
    EXPECT_EQ(m.stick.flags & kButton0Pressed, kButton0Pressed);
    EXPECT_EQ(AppleLatch(), 0);
    Press(kAlt);
    EXPECT_EQ(m.stick.flags & kButton1Pressed, kButton1Pressed);
    EXPECT_TRUE(StateBit(kAltHeld)) << "Alt is still the modifier";
    EXPECT_EQ(IoPageRead(m, 0xC061), 0x80);
    EXPECT_EQ(IoPageRead(m, 0xC062), 0x80);
    Release(kTab);
    EXPECT_EQ(m.stick.flags & kButton0Pressed, kButton0Pressed) << "with Alt held, Tab is an ignored key";
    // Alt has to go up first: while it is held, the release of Tab is ignored and button 0 stays
    // pressed. The second release of Tab then clears it.
    Release(kAlt);
    Release(kTab);
    EXPECT_EQ(m.stick.flags & (kButton0Pressed | kButton1Pressed), 0);
    Press(kKeypadDel);
    EXPECT_EQ(AppleLatch(), 0) << "Del in the mode does nothing";
}

TEST_F(GamePortTest, TheKeypadStickStartsCentredAndKeypad5KeepsItThere) {
    Tap(kNumLock);
    // The first pass reads the stick as Num Lock left it, the second after keypad 5. Both load
    // 127, the high byte of $7F00.
    for (bool centred : {false, true}) {
        if (centred) Tap(kKeypad5);
        IoPageRead(m, 0xC070);
        EXPECT_EQ(m.stick.paddle0Countdown, 127);
        EXPECT_EQ(m.stick.paddle1Countdown, 127);
    }
}

TEST_F(GamePortTest, CtrlAltShiftNumLockResetsTheStick) {
    Tap(kNumLock);
    // Spring and button 0 are set so that the reset has something to clear.
    m.stick.flags = kSpringOption | kButton0Pressed;
    Press(kLeftShift);
    Press(kCtrl);
    Press(kAlt);  // also presses button 1
    Tap(kNumLock);
    // Comparing the whole byte shows that spring and both buttons are gone, including button 1,
    // which Alt had just pressed, and that snap is back.
    EXPECT_EQ(m.stick.flags, kSnapOption);
    EXPECT_EQ(m.stick.x, 0x7F00);
    EXPECT_EQ(m.stick.y, 0x7F00);
    EXPECT_EQ(m.stick.xCentre, 0x7F00);
    EXPECT_EQ(m.stick.yCentre, 0x7F00);
    IoPageRead(m, 0xC070);
    EXPECT_EQ(m.stick.paddle0Countdown, 127);
    EXPECT_EQ(m.stick.paddle1Countdown, 127);
}

TEST_F(GamePortTest, LeavingTheModeKeepsTheStickAndTheButtons) {
    Tap(kNumLock);
    Press(kTab);
    m.stick.x = 0x4000;
    // The second tap turns the mode off without centring the stick or releasing Tab's button.
    Tap(kNumLock);
    EXPECT_FALSE(StateBit(kJoystickMode));
    EXPECT_EQ(m.stick.x, 0x4000);
    EXPECT_EQ(IoPageRead(m, 0xC061), 0x80) << "the last recorded button state";
}

}  // namespace
}  // namespace a2
