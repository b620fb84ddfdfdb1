// An SDL joystick or game controller behind the PC game port. The main thread
// follows the device through its SDL events; the emulation thread triggers and
// reads the port, whose axis one-shots run for a number of reads that grows
// with the axis position.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "core/game_port_hardware.h"

namespace a2 {

class SdlJoystick : public GamePortHardware {
public:
    // wantedIndex: the host joystick to use, or -1 for the first one there is.
    explicit SdlJoystick(int wantedIndex);
    ~SdlJoystick() override;
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // Main thread: device arrival and removal, axis and button changes.
    void HandleEvent(const SDL_Event& event);

    bool Attached() const override { return attached_.load(); }
    void Trigger() override;
    uint8_t Read() override;

    // Reads an axis one-shot runs for at the centre and at full deflection, so
    // that the default calibration of 5,000 spans the whole axis.
    static constexpr int kFullDeflectionReads = 5000;
    static int ReadsForAxis(int16_t position);

private:
    void Open(int deviceIndex);
    void Close();
    void Sample();

    const int wantedIndex_;
    SDL_Joystick* joystick_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID instance_ = -1;

    // Handed from the main thread to the emulation thread.
    std::atomic<bool> attached_{false};
    std::atomic<int16_t> x_{0}, y_{0};
    std::atomic<bool> button1_{false}, button2_{false};

    // Emulation thread: reads left on each axis one-shot.
    int xReadsLeft_ = 0, yReadsLeft_ = 0;
};

}  // namespace a2
