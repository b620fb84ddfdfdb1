// In the window the keys that end the program ask first: a press asks, and a
// second press of any of them within two seconds ends the program. A window
// key is easily hit by a hand looking for full screen (F11) or a screenshot
// (Print Screen); a script or a headless run has no such hand and ends at once.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace a2 {

// F10, F11, Keypad *, Print Screen and SysRq, whatever modifier is held.
bool IsQuitKey(SDL_Scancode key);

class QuitConfirm {
public:
    static constexpr uint64_t kAgainWithinMs = 2000;

    // A fresh press at the time given in milliseconds: true when it ends the
    // program, false when it asks.
    bool Press(uint64_t nowMs);

private:
    std::optional<uint64_t> askedAt_;
};

}  // namespace a2
