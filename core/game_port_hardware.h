// The PC game port (port $201) as the game-port logic uses it.
#pragma once
#include <cstdint>

namespace a2 {

// Bits of a game-port read.
enum GamePortBit : uint8_t {
    kXAxisRunning = 0x01,
    kYAxisRunning = 0x02,
    kButton1Released = 0x10,
    kButton2Released = 0x20,
};

// Called on the emulation thread only.
class GamePortHardware {
public:
    virtual ~GamePortHardware() = default;
    // True while a host joystick stands behind the port.
    virtual bool Attached() const = 0;
    // A write to the port: starts the four one-shot timers.
    virtual void Trigger() = 0;
    // A read of the port: an axis bit stays 1 while its one-shot runs; a button
    // bit is 0 while the button is pressed. No joystick reads all ones.
    virtual uint8_t Read() = 0;
};

}  // namespace a2
