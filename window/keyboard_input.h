// The host keyboard as a PC keyboard: SDL key events become the scan code
// bytes (set 1) a real keyboard would send, $E0 and $E1 prefixes included.
#pragma once
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <functional>

namespace a2 {

class KeyboardInput {
public:
    using ScanCodeSink = std::function<void(uint8_t scanCode)>;
    explicit KeyboardInput(ScanCodeSink sink) : sink_(std::move(sink)) {}

    // Key presses (host repeats as repeated make codes) and releases; when the
    // window loses the focus, the break codes of every key still held.
    void HandleEvent(const SDL_Event& event);

    // The host keyboard's own lock state as LED bits (Scroll, Num, Caps), as of
    // the last key event.
    uint8_t HostLockLeds() const { return hostLockLeds_; }

    // The break codes of every key still held, as when the focus goes; their
    // later releases send nothing.
    void ReleaseAll();

private:
    void Press(SDL_Scancode key);
    void Release(SDL_Scancode key);
    void Send(std::initializer_list<uint8_t> bytes);

    ScanCodeSink sink_;
    std::bitset<SDL_NUM_SCANCODES> held_;
    uint8_t hostLockLeds_ = 0;
};

}  // namespace a2
