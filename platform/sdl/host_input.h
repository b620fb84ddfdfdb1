// The host's keyboard and joystick for a machine shown in a window: SDL events
// become scan codes for the keyboard routine and the state of the game port,
// and the window title shows the slowdown count and the keyboard LEDs.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/joystick.h"
#include "platform/sdl/keyboard_input.h"

namespace a2 {

struct Machine;
class TickSource;

// "Apple ][ - slowdown 3 - Caps Num Scroll", naming the lit LEDs only.
std::string WindowTitle(uint16_t slowdownCount, uint8_t ledByte);

class SdlHostInput {
public:
    using TitleSink = std::function<void(const std::string& title)>;
    // joystick: "" for the first host joystick, a device number, or "none" for
    // no game port. Sets the machine's game port; the machine must not run yet.
    SdlHostInput(Machine& m, TickSource& ticks, const std::string& joystick, TitleSink setTitle);
    ~SdlHostInput();
    SdlHostInput(const SdlHostInput&) = delete;
    SdlHostInput& operator=(const SdlHostInput&) = delete;

    // Main thread: every event of the window's loop.
    void HandleEvent(const SDL_Event& event);

private:
    void RefreshTitle();

    Machine& machine_;
    KeyboardInput keyboard_;
    std::unique_ptr<SdlJoystick> joystick_;
    TitleSink setTitle_;
    std::string title_;
    Uint32 refreshEvent_ = 0;
    SDL_TimerID refreshTimer_ = 0;
};

}  // namespace a2
