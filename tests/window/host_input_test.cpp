/*
 * Tests the window title text and the handling of SDL key events and joystick choice by
 * SdlHostInput. Events are built by hand and given straight to HandleEvent. A key then travels
 * through the TickSource hooked to the machine and reaches the Apple keyboard latch when
 * ServiceHostInterrupts runs. Titles come back through a callback that the fixture collects in a
 * list, so a test can wait for the list to grow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "window/host_input.h"
#include "host/tick_source.h"

namespace a2 {
namespace {

// LED names follow the slowdown in the fixed order Caps, Num, Scroll, and with no LED lit that
// part is left out altogether. The optional last argument adds the note about the stopped
// processor.
TEST(WindowTitle, NamesTheRenderingTheSpeedTheSlowdownAndTheLitLeds) {
    EXPECT_EQ(WindowTitle("ega-enhanced", "1.02 MHz", 0, 0), "Apple ][ - ega-enhanced - 1.02 MHz - slowdown 0");
    EXPECT_EQ(WindowTitle("cga", "max", 12, kCapsLockLed), "Apple ][ - cga - max - slowdown 12 - Caps");
    EXPECT_EQ(WindowTitle("monitor", "1.02 MHz", 65535, kCapsLockLed | kNumLockLed | kScrollLockLed),
              "Apple ][ - monitor - 1.02 MHz - slowdown 65535 - Caps Num Scroll");
    EXPECT_EQ(WindowTitle("ega", "1.02 MHz", 1, kScrollLockLed), "Apple ][ - ega - 1.02 MHz - slowdown 1 - Scroll");
    EXPECT_EQ(WindowTitle("ega", "max", 0, 0, true),
              "Apple ][ - ega - max - slowdown 0 - processor stopped (reset restarts it)");
}

// Speeds are per cent of 1.02 MHz, so 50 gives 0.51 and 1000 gives 10.20. The second argument is
// the measured MHz, used at kMaxSpeed, where 0 means no measurement and 480.4 is shown as 480.
TEST(WindowTitle, TheSpeedIsTheClocksOrAtTheHighestAsMeasured) {
    EXPECT_EQ(SpeedText(kRealSpeed, 0), "1.02 MHz");
    EXPECT_EQ(SpeedText(50, 0), "0.51 MHz");
    EXPECT_EQ(SpeedText(1000, 0), "10.20 MHz");
    EXPECT_EQ(SpeedText(kMaxSpeed, 0), "max") << "not measured yet";
    EXPECT_EQ(SpeedText(kMaxSpeed, 480.4), "max, 480 MHz");
}

class SdlHostInputTest : public ::testing::Test {
protected:
    SDL_Event Key(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        // Num Lock counts as on in each of these events, which is why the key test expects
        // kNumLockLed among the host's lock LEDs.
        e.key.keysym.mod = KMOD_NUM;
        return e;
    }
    // Runs the event loop as the window does until the title changes.
    bool PumpUntilNewTitle(size_t seen) {
        // Gives up after 100 rounds of at most 20 ms waiting, so a title that never changes fails
        // the test instead of hanging it.
        for (int i = 0; i < 100 && titles.size() == seen; ++i) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 20)) input.HandleEvent(e);
        }
        return titles.size() > seen;
    }

    Machine m;
    TickSource ticks;
    std::vector<std::string> titles;
    // Must stay the last member: its constructor already reports the first title, so titles has to
    // exist by then, and it is destroyed before the machine and ticks it refers to.
    SdlHostInput input{m, ticks, "none", [this](const std::string& t) { titles.push_back(t); }};
};

TEST_F(SdlHostInputTest, KeysBecomeScanCodesForTheHookedMachine) {
    EXPECT_EQ(m.platform.gamePort, nullptr) << "--joystick none: no game port";
    ticks.Hook(m);
    input.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_B));
    input.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_B));
    ticks.Unhook();
    ServiceHostInterrupts(m, true);
    // The latch holds ASCII 'B', $42, with the high bit set, giving $C2.
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0xC2);
    EXPECT_EQ(m.keyboard.hostLockLeds.load(), kNumLockLed);
}

TEST_F(SdlHostInputTest, TheTitleFollowsTheSlowdownAndTheLeds) {
    ASSERT_EQ(titles, std::vector<std::string>{"Apple ][ - ega-enhanced - max - slowdown 0"});
    // Changed directly, with no key event, so the new title has to come out of the event loop. The
    // 1 passed below counts the title from construction.
    m.timer.slowdownCount = 7;
    m.keyboard.ledByte = kCapsLockLed;
    ASSERT_TRUE(PumpUntilNewTitle(1));
    EXPECT_EQ(titles.back(), "Apple ][ - ega-enhanced - max - slowdown 7 - Caps");
}

TEST_F(SdlHostInputTest, F5TogglesBetweenTheHighestAndThePacedSpeed) {
    input.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F5));
    EXPECT_EQ(m.clock.speed.load(), kRealSpeed);
    EXPECT_EQ(titles.back(), "Apple ][ - ega-enhanced - 1.02 MHz - slowdown 0");
    // Neither the auto-repeat nor the release may toggle. If the repeat did, holding F5 would flip
    // the speed back and forth.
    SDL_Event repeat = Key(SDL_KEYDOWN, SDL_SCANCODE_F5);
    repeat.key.repeat = 1;
    input.HandleEvent(repeat);
    input.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_F5));
    EXPECT_EQ(m.clock.speed.load(), kRealSpeed) << "once per press";
    input.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F5));
    EXPECT_EQ(m.clock.speed.load(), kMaxSpeed);
}

TEST(SdlHostInputSpeed, F5GoesBackToThePerCentAskedFor) {
    Machine m;
    // Set before the input is built. F5 then alternates between the maximum and this 250, whereas
    // a machine that starts at the maximum drops to kRealSpeed.
    m.clock.speed = 250;
    TickSource ticks;
    SdlHostInput input(m, ticks, "none", nullptr);
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.scancode = SDL_SCANCODE_F5;
    input.HandleEvent(press);
    EXPECT_EQ(m.clock.speed.load(), kMaxSpeed);
    // The same event works as a second press without a release between, since its repeat field is
    // 0.
    input.HandleEvent(press);
    EXPECT_EQ(m.clock.speed.load(), 250u);
}

TEST(SdlHostInputJoystick, TheFirstHostJoystickByDefault) {
    Machine m;
    TickSource ticks;
    SdlHostInput input(m, ticks, "", nullptr);
    // An empty name still installs a game port, so that a joystick plugged in later can be used;
    // "none" leaves the pointer null.
    ASSERT_NE(m.platform.gamePort, nullptr);
    EXPECT_FALSE(m.platform.gamePort->Attached()) << "none plugged in yet";
}

}  // namespace
}  // namespace a2
