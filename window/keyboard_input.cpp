/*
 * Turns SDL key events into the byte sequences a PC keyboard sends and passes them one by one to
 * sink_. Press looks a key up with PcKeyFor, marks it in held_ and sends its make code; Release
 * sends the break code only for a key marked there. Losing the window's focus releases everything
 * held, so the emulated side is not left with a key down. Each key event also refreshes
 * hostLockLeds_ from SDL's modifier state.
 */
#include "window/keyboard_input.h"

#include "io/keyboard_state.h"

namespace a2 {

namespace {

constexpr uint8_t kExtended = 0xE0;
constexpr uint8_t kBreakBit = 0x80;

// The make code of a key; grey keys carry the $E0 prefix.
struct PcKeyCode {
    uint8_t code = 0;  // 0: the key has no scan code
    bool extended = false;
};

// Goes by the key's position, not by the character the host's layout gives it. Many extended keys
// share a code with a keypad or left-hand key: keypad 8 is $48 and Up is $E0 $48, so dropping the
// flag would merge them.
PcKeyCode PcKeyFor(SDL_Scancode key) {
    // Letters and digits by their USB usage order.
    static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return {kLetters[key - SDL_SCANCODE_A]};
    // SDL orders the digits 1 to 9 and then 0, as the scan codes do, so 1 gives $02 and 0 gives
    // $0B.
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return {static_cast<uint8_t>(0x02 + key - SDL_SCANCODE_1)};
    // F1 to F10 run from $3B to $44; F11 and F12 lie apart and are in the switch.
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return {static_cast<uint8_t>(0x3B + key - SDL_SCANCODE_F1)};
    switch (key) {
        case SDL_SCANCODE_ESCAPE: return {0x01};
        case SDL_SCANCODE_MINUS: return {0x0C};
        case SDL_SCANCODE_EQUALS: return {0x0D};
        case SDL_SCANCODE_BACKSPACE: return {0x0E};
        case SDL_SCANCODE_TAB: return {0x0F};
        case SDL_SCANCODE_LEFTBRACKET: return {0x1A};
        case SDL_SCANCODE_RIGHTBRACKET: return {0x1B};
        case SDL_SCANCODE_RETURN: return {0x1C};
        case SDL_SCANCODE_LCTRL: return {0x1D};
        case SDL_SCANCODE_SEMICOLON: return {0x27};
        case SDL_SCANCODE_APOSTROPHE: return {0x28};
        case SDL_SCANCODE_GRAVE: return {0x29};
        case SDL_SCANCODE_LSHIFT: return {0x2A};
        case SDL_SCANCODE_BACKSLASH: return {0x2B};
        // Shares $2B with the backslash key, but each has its own place in held_, so each sends
        // its own break.
        case SDL_SCANCODE_NONUSHASH: return {0x2B};
        case SDL_SCANCODE_COMMA: return {0x33};
        case SDL_SCANCODE_PERIOD: return {0x34};
        case SDL_SCANCODE_SLASH: return {0x35};
        case SDL_SCANCODE_RSHIFT: return {0x36};
        case SDL_SCANCODE_KP_MULTIPLY: return {0x37};
        case SDL_SCANCODE_LALT: return {0x38};
        case SDL_SCANCODE_SPACE: return {0x39};
        case SDL_SCANCODE_CAPSLOCK: return {0x3A};
        case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45};
        case SDL_SCANCODE_SCROLLLOCK: return {0x46};
        case SDL_SCANCODE_KP_7: return {0x47};
        case SDL_SCANCODE_KP_8: return {0x48};
        case SDL_SCANCODE_KP_9: return {0x49};
        case SDL_SCANCODE_KP_MINUS: return {0x4A};
        case SDL_SCANCODE_KP_4: return {0x4B};
        case SDL_SCANCODE_KP_5: return {0x4C};
        case SDL_SCANCODE_KP_6: return {0x4D};
        case SDL_SCANCODE_KP_PLUS: return {0x4E};
        case SDL_SCANCODE_KP_1: return {0x4F};
        case SDL_SCANCODE_KP_2: return {0x50};
        case SDL_SCANCODE_KP_3: return {0x51};
        case SDL_SCANCODE_KP_0: return {0x52};
        case SDL_SCANCODE_KP_PERIOD: return {0x53};
        case SDL_SCANCODE_SYSREQ: return {0x54};
        case SDL_SCANCODE_NONUSBACKSLASH: return {0x56};
        case SDL_SCANCODE_F11: return {0x57};
        case SDL_SCANCODE_F12: return {0x58};
        case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
        case SDL_SCANCODE_RCTRL: return {0x1D, true};
        case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
        case SDL_SCANCODE_RALT: return {0x38, true};
        case SDL_SCANCODE_HOME: return {0x47, true};
        case SDL_SCANCODE_UP: return {0x48, true};
        case SDL_SCANCODE_PAGEUP: return {0x49, true};
        case SDL_SCANCODE_LEFT: return {0x4B, true};
        case SDL_SCANCODE_RIGHT: return {0x4D, true};
        case SDL_SCANCODE_END: return {0x4F, true};
        case SDL_SCANCODE_DOWN: return {0x50, true};
        case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
        case SDL_SCANCODE_INSERT: return {0x52, true};
        case SDL_SCANCODE_DELETE: return {0x53, true};
        case SDL_SCANCODE_LGUI: return {0x5B, true};
        case SDL_SCANCODE_RGUI: return {0x5C, true};
        case SDL_SCANCODE_APPLICATION: return {0x5D, true};
        default: return {};
    }
}

uint8_t LockLeds(Uint16 mod) {
    uint8_t leds = 0;
    if (mod & KMOD_SCROLL) leds |= kScrollLockLed;
    if (mod & KMOD_NUM) leds |= kNumLockLed;
    if (mod & KMOD_CAPS) leds |= kCapsLockLed;
    return leds;
}

}  // namespace

void KeyboardInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            hostLockLeds_ = LockLeds(event.key.keysym.mod);
            // Pause sends its whole sequence once and never repeats.
            if (event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_PAUSE) return;
            // Host repeats come through here too and send the make code again, as a held PC key
            // does.
            Press(event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            hostLockLeds_ = LockLeds(event.key.keysym.mod);
            Release(event.key.keysym.scancode);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default: break;
    }
}

void KeyboardInput::Send(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) sink_(b);
}

void KeyboardInput::Press(SDL_Scancode key) {
    if (key == SDL_SCANCODE_PRINTSCREEN) {
        held_.set(key);
        // $E0 $2A is the left Shift code with the prefix, sent ahead of the key's own $E0 $37;
        // Release sends the two breaks in reverse order.
        Send({kExtended, 0x2A, kExtended, 0x37});
        return;
    }
    // Not entered in held_, so the later key-up sends nothing.
    if (key == SDL_SCANCODE_PAUSE) {
        // Make and break together, as Ctrl and Num Lock; there is no release.
        Send({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
        return;
    }
    PcKeyCode pc = PcKeyFor(key);
    // A key without a scan code is not marked held either, so its release is silent too.
    if (pc.code == 0) return;
    held_.set(key);
    if (pc.extended)
        Send({kExtended, pc.code});
    else
        Send({pc.code});
}

void KeyboardInput::Release(SDL_Scancode key) {
    // Only keys seen pressed are released, so a release the host reports twice
    // (once with the focus change, once as a key event) sends one break code.
    if (key < 0 || key >= SDL_NUM_SCANCODES || !held_.test(key)) return;
    // Once cleared, a second release of the same key stops at the test above.
    held_.reset(key);
    if (key == SDL_SCANCODE_PRINTSCREEN) {
        Send({kExtended, 0x37 | kBreakBit, kExtended, 0x2A | kBreakBit});
        return;
    }
    PcKeyCode pc = PcKeyFor(key);
    // The break code is the make code with bit 7 set: A goes from $1E to $9E, right Ctrl from $E0
    // $1D to $E0 $9D.
    uint8_t code = static_cast<uint8_t>(pc.code | kBreakBit);
    if (pc.extended)
        Send({kExtended, code});
    else
        Send({code});
}

// Breaks go out in scancode order, not in the order of pressing, and held_ ends empty, so calling
// it again sends nothing.
void KeyboardInput::ReleaseAll() {
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
        if (held_.test(key)) Release(static_cast<SDL_Scancode>(key));
}

}  // namespace a2
