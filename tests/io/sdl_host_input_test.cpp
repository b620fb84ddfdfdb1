/*
 * Checks both directions of the window's input layer. SDL key events pass through HandleEvent to
 * the tick source, which queues scan codes for the hooked machine until its interrupts are
 * serviced. Going back, the slowdown count and lock LEDs become a title handed to a callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_interrupts.h"
#include "core/machine.h"
#include "platform/sdl/host_input.h"
#include "platform/tick_source.h"

namespace a2 {
namespace {

TEST(WindowTitle, NamesTheSlowdownAndTheLitLeds) {
    EXPECT_EQ(WindowTitle(0, 0), "Apple ][ - slowdown 0");
    EXPECT_EQ(WindowTitle(12, kCapsLockLed), "Apple ][ - slowdown 12 - Caps");
    EXPECT_EQ(WindowTitle(65535, kCapsLockLed | kNumLockLed | kScrollLockLed),
              "Apple ][ - slowdown 65535 - Caps Num Scroll");
    EXPECT_EQ(WindowTitle(1, kScrollLockLed), "Apple ][ - slowdown 1 - Scroll");
}

class SdlHostInputTest : public ::testing::Test {
protected:
    SDL_Event Key(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        // The event carries the lock state, so the key test expects hostLockLeds to equal
        // kNumLockLed.
        e.key.keysym.mod = KMOD_NUM;
        return e;
    }
    // Runs the event loop as the window does until the title changes.
    bool PumpUntilNewTitle(size_t seen) {
        // Up to 100 waits of 20 ms, about two seconds if no event arrives.
        for (int i = 0; i < 100 && titles.size() == seen; ++i) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 20)) input.HandleEvent(e);
        }
        return titles.size() > seen;
    }

    Machine m;
    TickSource ticks;
    std::vector<std::string> titles;
    // Must stay below titles: the constructor already reports a first title, which the callback
    // stores there.
    SdlHostInput input{m, ticks, "none", [this](const std::string& t) { titles.push_back(t); }};
};

TEST_F(SdlHostInputTest, KeysBecomeScanCodesForTheHookedMachine) {
    EXPECT_EQ(m.platform.gamePort, nullptr) << "--joystick none: no game port";
    ticks.Hook(m);
    input.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_B));
    input.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_B));
    ticks.Unhook();
    // Codes queued while hooked outlive Unhook; 'B' is $42, latched with bit 7 as $C2.
    ServiceHostInterrupts(m, true);
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0xC2);
    EXPECT_EQ(m.keyboard.hostLockLeds.load(), kNumLockLed);
}

TEST_F(SdlHostInputTest, TheTitleFollowsTheSlowdownAndTheLeds) {
    ASSERT_EQ(titles, std::vector<std::string>{"Apple ][ - slowdown 0"});
    m.timer.slowdownCount = 7;
    m.keyboard.ledByte = kCapsLockLed;
    ASSERT_TRUE(PumpUntilNewTitle(1));
    EXPECT_EQ(titles.back(), "Apple ][ - slowdown 7 - Caps");
}

TEST(SdlHostInputJoystick, TheFirstHostJoystickByDefault) {
    Machine m;
    TickSource ticks;
    SdlHostInput input(m, ticks, "", nullptr);
    // The port exists even with no stick, so callers must ask Attached() as well.
    ASSERT_NE(m.platform.gamePort, nullptr);
    EXPECT_FALSE(m.platform.gamePort->Attached()) << "none plugged in yet";
}

}  // namespace
}  // namespace a2
