/*
 * Tracks one SDL device on the main thread and answers the emulated game port from atomics, so
 * Trigger and Read never call SDL. Device events open, close or sample it, and Sample publishes
 * positions and buttons. Trigger turns the positions into read counts and Read counts them down,
 * so with a device attached, a read before the first Trigger finds both axes finished.
 */
#include "window/joystick.h"

namespace a2 {

SdlJoystick::SdlJoystick(int wantedIndex) : wantedIndex_(wantedIndex) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

SdlJoystick::~SdlJoystick() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

// Maps -32768..32767 onto 0..kFullDeflectionReads, rounding down: the centre, 0, gives 32768 *
// 5000 / 65535 = 2500, and 32767 gives 5000.
int SdlJoystick::ReadsForAxis(int16_t position) {
    return (position + 32768) * kFullDeflectionReads / 65535;
}

void SdlJoystick::Open(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        controller_ = SDL_GameControllerOpen(deviceIndex);
        // This handle belongs to the controller, which is why Close closes only one of the two.
        joystick_ = controller_ ? SDL_GameControllerGetJoystick(controller_) : nullptr;
    } else {
        joystick_ = SDL_JoystickOpen(deviceIndex);
    }
    if (!joystick_) return;
    instance_ = SDL_JoystickInstanceID(joystick_);
    // Sampled before attached_ is set, so Read does not start on the previous device's values.
    Sample();
    attached_.store(true);
}

void SdlJoystick::Close() {
    attached_.store(false);
    if (controller_)
        SDL_GameControllerClose(controller_);
    else if (joystick_)
        SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
    instance_ = -1;
}

void SdlJoystick::Sample() {
    if (controller_) {
        x_.store(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
        y_.store(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
        button1_.store(SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A));
        button2_.store(SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B));
        return;
    }
    x_.store(SDL_JoystickGetAxis(joystick_, 0));
    y_.store(SDL_JoystickGetAxis(joystick_, 1));
    button1_.store(SDL_JoystickGetButton(joystick_, 0));
    button2_.store(SDL_JoystickGetButton(joystick_, 1));
}

void SdlJoystick::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:  // also sent for every device present at start
            // Here which is a device index; in the other events it is an instance id.
            if (!joystick_ && (wantedIndex_ < 0 || wantedIndex_ == event.jdevice.which)) Open(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (joystick_ && event.jdevice.which == instance_) Close();
            break;
        // Game controllers send these too, for their raw joystick.
        case SDL_JOYAXISMOTION:
            if (joystick_ && event.jaxis.which == instance_) Sample();
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (joystick_ && event.jbutton.which == instance_) Sample();
            break;
        default: break;
    }
}

void SdlJoystick::Trigger() {
    xReadsLeft_ = ReadsForAxis(x_.load());
    yReadsLeft_ = ReadsForAxis(y_.load());
}

// Axis bits stay set while reads remain, and a pressed button clears its bit; with no device every
// bit is set.
uint8_t SdlJoystick::Read() {
    if (!attached_.load()) return 0xFF;
    uint8_t value = 0xFF;
    if (xReadsLeft_ > 0) --xReadsLeft_;
    else value &= static_cast<uint8_t>(~kXAxisRunning);
    if (yReadsLeft_ > 0) --yReadsLeft_;
    else value &= static_cast<uint8_t>(~kYAxisRunning);
    if (button1_.load()) value &= static_cast<uint8_t>(~kButton1Released);
    if (button2_.load()) value &= static_cast<uint8_t>(~kButton2Released);
    return value;
}

}  // namespace a2
