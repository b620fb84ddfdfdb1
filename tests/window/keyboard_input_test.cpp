/*
 * Feeds made-up SDL events to a KeyboardInput and compares the scan codes it hands to its
 * callback. Down, Up and FocusLost each build one event and pass it through Feed, which returns
 * the bytes of that event alone. The input object remembers which keys are held from one call to
 * the next, so the order of events inside a test matters. The last test joins the callback to a
 * Machine and reads the key latch instead of the raw bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine.h"
#include "io/keyboard.h"
#include "window/keyboard_input.h"

namespace a2 {
namespace {

using Bytes = std::vector<uint8_t>;

class KeyboardInputTest : public ::testing::Test {
protected:
    // The event starts zeroed and only the scancode names the key: keysym.sym stays 0, so these
    // tests would fail if the input went by the layout-dependent key symbol.
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode key, bool repeat = false, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = mod;
        return e;
    }
    Bytes Down(SDL_Scancode key, bool repeat = false) { return Feed(KeyEvent(SDL_KEYDOWN, key, repeat)); }
    Bytes Up(SDL_Scancode key) { return Feed(KeyEvent(SDL_KEYUP, key)); }
    Bytes FocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        return Feed(e);
    }
    // Clearing first keeps earlier bytes out of the result. The callback has to run inside
    // HandleEvent, since the bytes are read as soon as it returns.
    Bytes Feed(const SDL_Event& e) {
        sent.clear();
        input.HandleEvent(e);
        return sent;
    }

    Bytes sent;
    // Declared after sent, so sent is built before the callback can write to it and destroyed
    // after the input.
    KeyboardInput input{[this](uint8_t code) { sent.push_back(code); }};
};

// One key with the full byte sequences for press and release. A release code is the make code with
// bit 7 set, 0x1E giving 0x9E, and an $E0 prefix is repeated unchanged. Print Screen has two
// prefixed codes and releases them in reverse order.
struct KeyCase {
    SDL_Scancode key;
    Bytes make, release;
};

// Set-1 codes as a PC keyboard sends them.
const KeyCase kKeyCases[] = {
    {SDL_SCANCODE_A, {0x1E}, {0x9E}},
    {SDL_SCANCODE_Z, {0x2C}, {0xAC}},
    {SDL_SCANCODE_1, {0x02}, {0x82}},
    {SDL_SCANCODE_0, {0x0B}, {0x8B}},
    {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
    {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
    {SDL_SCANCODE_BACKSPACE, {0x0E}, {0x8E}},
    {SDL_SCANCODE_TAB, {0x0F}, {0x8F}},
    {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
    {SDL_SCANCODE_GRAVE, {0x29}, {0xA9}},
    {SDL_SCANCODE_BACKSLASH, {0x2B}, {0xAB}},
    {SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
    {SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
    {SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
    {SDL_SCANCODE_LALT, {0x38}, {0xB8}},
    {SDL_SCANCODE_CAPSLOCK, {0x3A}, {0xBA}},
    {SDL_SCANCODE_F1, {0x3B}, {0xBB}},
    {SDL_SCANCODE_F10, {0x44}, {0xC4}},
    {SDL_SCANCODE_F11, {0x57}, {0xD7}},
    {SDL_SCANCODE_F12, {0x58}, {0xD8}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {0x45}, {0xC5}},
    {SDL_SCANCODE_SCROLLLOCK, {0x46}, {0xC6}},
    {SDL_SCANCODE_KP_7, {0x47}, {0xC7}},
    {SDL_SCANCODE_KP_0, {0x52}, {0xD2}},
    {SDL_SCANCODE_KP_PERIOD, {0x53}, {0xD3}},
    {SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
    {SDL_SCANCODE_KP_MINUS, {0x4A}, {0xCA}},
    {SDL_SCANCODE_KP_PLUS, {0x4E}, {0xCE}},
    {SDL_SCANCODE_SYSREQ, {0x54}, {0xD4}},
    // The grey keys carry the $E0 prefix.
    {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
    {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
    {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
    {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
    {SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}},
    {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
    {SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
    {SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}},
    {SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
    {SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
    {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
    {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
    {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
    {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
    {SDL_SCANCODE_LGUI, {0xE0, 0x5B}, {0xE0, 0xDB}},
    {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
};

TEST_F(KeyboardInputTest, MakeAndBreakCodes) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        // The press must come first, because a release of a key not held sends nothing.
        EXPECT_EQ(Down(c.key), c.make);
        EXPECT_EQ(Down(c.key, true), c.make) << "a host repeat is a repeated make code";
        EXPECT_EQ(Up(c.key), c.release);
    }
}

TEST_F(KeyboardInputTest, PauseSendsItsWholeSequenceOnPressOnly) {
    // The press carries both halves: E1 1D 45, then the same codes with bit 7 set, E1 9D C5.
    // Nothing is left for the release to send.
    const Bytes pause = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    EXPECT_EQ(Down(SDL_SCANCODE_PAUSE), pause);
    EXPECT_EQ(Down(SDL_SCANCODE_PAUSE, true), Bytes{});
    EXPECT_EQ(Up(SDL_SCANCODE_PAUSE), Bytes{});
}

TEST_F(KeyboardInputTest, KeysWithoutAScanCodeSendNothing) {
    EXPECT_EQ(Down(SDL_SCANCODE_F13), Bytes{});
    EXPECT_EQ(Up(SDL_SCANCODE_F13), Bytes{});
    EXPECT_EQ(Down(SDL_SCANCODE_VOLUMEUP), Bytes{});
}

TEST_F(KeyboardInputTest, LosingTheFocusReleasesEveryHeldKey) {
    Down(SDL_SCANCODE_A);
    Down(SDL_SCANCODE_LSHIFT);
    Down(SDL_SCANCODE_UP);
    Down(SDL_SCANCODE_F7);
    Up(SDL_SCANCODE_F7);
    Bytes released = FocusLost();
    // The breaks come in ascending SDL scancode order (A is 4, Up 82, left Shift 225), not in the
    // order of the presses. F7 is missing because it was let go before the focus went.
    EXPECT_EQ(released, (Bytes{0x9E, 0xE0, 0xC8, 0xAA}));
    EXPECT_EQ(Up(SDL_SCANCODE_LSHIFT), Bytes{}) << "a key released already sends no second break";
    EXPECT_EQ(FocusLost(), Bytes{});
}

TEST_F(KeyboardInputTest, ReleasesOfKeysNeverSeenPressedSendNothing) {
    EXPECT_EQ(Up(SDL_SCANCODE_F7), Bytes{}) << "or the slowdown count would move";
}

TEST_F(KeyboardInputTest, RecordsTheHostLockState) {
    // The lock state comes from the modifiers of each event, releases included, and replaces the
    // old one: the second event has only Scroll Lock, so Caps and Num Lock go out.
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, false, KMOD_CAPS | KMOD_NUM));
    EXPECT_EQ(input.HostLockLeds(), kCapsLockLed | kNumLockLed);
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A, false, KMOD_SCROLL));
    EXPECT_EQ(input.HostLockLeds(), kScrollLockLed);
}

// Host key events all the way to the Apple's key latch.
TEST_F(KeyboardInputTest, TypingReachesTheAppleLatch) {
    Machine m;
    // KeyboardInterrupt is called straight from the callback, so the latch can be read once
    // HandleEvent returns.
    KeyboardInput keyboard([&](uint8_t code) { KeyboardInterrupt(m, code); });
    std::string typed;
    auto type = [&](SDL_Scancode key) {
        keyboard.HandleEvent(KeyEvent(SDL_KEYDOWN, key));
        keyboard.HandleEvent(KeyEvent(SDL_KEYUP, key));
        // Bit 7 is masked off to leave plain ASCII: a latch of 0xC8 becomes 0x48, 'H'. It is read
        // after the release, so a break code that disturbed the latch would show here.
        typed.push_back(static_cast<char>(m.keyboard.appleKeyLatch & 0x7F));
    };
    const char* letters = "HELLOWORLD";
    // SDL numbers the letter scancodes in alphabetical order, so 'H' - 'A' = 7 steps on from A
    // gives H. The digits below run from 1 to 9 with 0 last, which is why the expected text ends
    // its digits in 0.
    for (const char* c = letters; *c; ++c) type(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (*c - 'A')));
    for (SDL_Scancode key = SDL_SCANCODE_1; key <= SDL_SCANCODE_0; key = static_cast<SDL_Scancode>(key + 1))
        type(key);
    type(SDL_SCANCODE_RETURN);
    EXPECT_EQ(typed, "HELLOWORLD1234567890\r");

    // Ctrl stays down while C is typed: 'C' is 0x43, its control code 0x03, and with bit 7 set the
    // latch holds 0x83. Ctrl is let go before the arrow so that it cannot alter that key's code.
    keyboard.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RCTRL));
    type(SDL_SCANCODE_C);
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0x83) << "the right-hand Ctrl acts as Ctrl";
    keyboard.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RCTRL));
    type(SDL_SCANCODE_LEFT);
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0x88) << "the grey arrow acts as the keypad one";
}

}  // namespace
}  // namespace a2
