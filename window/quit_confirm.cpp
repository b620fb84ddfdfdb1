/*
 * Tells the quitting keys by scan code and turns a repeated press into consent.
 */
#include "window/quit_confirm.h"

namespace a2 {

bool IsQuitKey(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_F10:
        case SDL_SCANCODE_F11:
        case SDL_SCANCODE_KP_MULTIPLY:
        case SDL_SCANCODE_PRINTSCREEN:
        case SDL_SCANCODE_SYSREQ:
            return true;
        default:
            return false;
    }
}

bool QuitConfirm::Press(uint64_t nowMs) {
    // Exactly 2000 ms still counts; a later press asks anew and restarts the time.
    if (askedAt_ && nowMs - *askedAt_ <= kAgainWithinMs) {
        askedAt_.reset();
        return true;
    }
    askedAt_ = nowMs;
    return false;
}

}  // namespace a2
