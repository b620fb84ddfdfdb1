/*
 * Drives the game port with virtual SDL joysticks, from plugging in to removal. SDL's events have
 * to be pumped and given to the port before it notices a joystick coming or going, so the helpers
 * pump after each change. Positions are checked twice: as the number of port reads an axis bit
 * stays set after a trigger, and as the stick values PollGamePort stores in a machine.
 */
#include <gtest/gtest.h>

#include "core/machine.h"
#include "io/game_port.h"
#include "window/joystick.h"

namespace a2 {
namespace {

// A virtual SDL joystick behind the game port, its events pumped as the
// window's event loop would.
class SdlJoystickTest : public ::testing::Test {
protected:
    void Pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) port.HandleEvent(e);
    }
    int Attach(SDL_JoystickType type) {
        int index = SDL_JoystickAttachVirtual(type, 2, 2, 0);
        Pump();
        return index;
    }
    void Move(int index, int16_t x, int16_t y, bool button1, bool button2) {
        // SDL finds a joystick by instance ID only while it is open, and the test never opens one,
        // so a non-null result also shows that the port did.
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(stick, nullptr);
        SDL_JoystickSetVirtualAxis(stick, 0, x);
        SDL_JoystickSetVirtualAxis(stick, 1, y);
        SDL_JoystickSetVirtualButton(stick, 0, button1);
        SDL_JoystickSetVirtualButton(stick, 1, button2);
        // SDL applies the virtual axis and button values at its next joystick update, which
        // pumping brings about.
        Pump();
    }
    // Triggers anew for each axis and counts the reads that still see its bit set. At position 0
    // the first read finds it clear; the limit ends the loop if the bit never drops.
    int AxisReads(uint8_t axisBit) {
        port.Trigger();
        int reads = 0;
        while ((port.Read() & axisBit) && reads < 100000) ++reads;
        return reads;
    }

    SdlJoystick port{-1};
};

TEST_F(SdlJoystickTest, NoJoystickReadsAllOnes) {
    Pump();
    EXPECT_FALSE(port.Attached());
    port.Trigger();
    EXPECT_EQ(port.Read(), 0xFF);
}

TEST_F(SdlJoystickTest, AxisReadsGrowWithThePosition) {
    // The full signed range maps to 0 to 5000 reads, with the centre at 2500.
    EXPECT_EQ(SdlJoystick::ReadsForAxis(-32768), 0);
    EXPECT_EQ(SdlJoystick::ReadsForAxis(0), 2500);
    EXPECT_EQ(SdlJoystick::ReadsForAxis(32767), 5000);
}

TEST_F(SdlJoystickTest, AJoystickStandsBehindThePortUntilRemoved) {
    for (SDL_JoystickType type : {SDL_JOYSTICK_TYPE_FLIGHT_STICK, SDL_JOYSTICK_TYPE_GAMECONTROLLER}) {
        SCOPED_TRACE(type);
        int index = Attach(type);
        ASSERT_GE(index, 0) << SDL_GetError();
        EXPECT_TRUE(port.Attached());
        Move(index, 32767, -32768, true, false);
        EXPECT_EQ(AxisReads(kXAxisRunning), 5000);
        EXPECT_EQ(AxisReads(kYAxisRunning), 0);
        // Button bits are 1 when released, so pressing the first button leaves just the second
        // one's bit.
        EXPECT_EQ(port.Read() & (kButton1Released | kButton2Released), kButton2Released);

        Machine m;
        m.platform.gamePort = &port;
        PollGamePort(m);
        EXPECT_EQ(m.stick.x, 0xFF00);
        EXPECT_EQ(m.stick.y, 0x0000);
        // The port numbers its buttons from 1 and the machine from 0, so the port's button 1
        // arrives as kButton0Pressed.
        EXPECT_EQ(m.stick.flags, kButton0Pressed);
        Move(index, 0, 0, false, true);
        PollGamePort(m);
        // The centre's 2500 of 5000 reads is half of $FF rounded down, $7F, held in the high byte.
        EXPECT_EQ(m.stick.x, 0x7F00);
        EXPECT_EQ(m.stick.flags, kButton1Pressed);

        // The same port must let go here, because the next round attaches another type of joystick
        // to it.
        SDL_JoystickDetachVirtual(index);
        Pump();
        EXPECT_FALSE(port.Attached());
        EXPECT_EQ(port.Read(), 0xFF);
    }
}

TEST(SdlJoystickChoice, TakesOnlyTheJoystickAskedFor) {
    // Index 1 means the second joystick, so the first one attached must be passed over.
    SdlJoystick second(1);
    auto pump = [&] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) second.HandleEvent(e);
    };
    int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0);
    pump();
    EXPECT_FALSE(second.Attached());
    int other = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0);
    pump();
    EXPECT_TRUE(second.Attached());
    // The higher index goes first: removing the first joystick would move the other down to index
    // 0 and make this number stale.
    SDL_JoystickDetachVirtual(other);
    SDL_JoystickDetachVirtual(first);
    pump();
}

}  // namespace
}  // namespace a2
