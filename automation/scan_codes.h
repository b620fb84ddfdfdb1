// PC keyboard scan codes (set 1) for named keys and for typed characters.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace a2 {

// A key as the keyboard sends it: an optional $E0 prefix and the make code.
// Print Screen wraps its code in a fake Shift ($E0 $2A before the make, $E0 $AA
// after the break), as a PC keyboard does.
struct PcKey {
    uint8_t code = 0;
    bool extended = false;
    bool fakeShift = false;
};

// Names (case-insensitive): F1-F12, ESC, ENTER, TAB, BACKSPACE, SPACE, CAPSLOCK,
// NUMLOCK, SCROLLLOCK, KP0-KP9, KPPLUS, KPMINUS, KPDOT, KPSTAR, KPSLASH, KPENTER,
// UP, DOWN, LEFT, RIGHT, INSERT, DELETE, HOME, END, PGUP, PGDN, CTRL, ALT, SHIFT,
// RCTRL, RALT, RSHIFT, SYSRQ, PRINTSCREEN, letters and digits.
std::optional<PcKey> KeyByName(const std::string& name);

// A chord written as names joined by "+" (CTRL+ALT+DELETE); a single character
// other than a letter or digit names the key that types it, Shift added where
// it needs one (CTRL+[, ALT++). The keys in the order they are pressed.
std::optional<std::vector<PcKey>> ChordByName(const std::string& chord);

// The make and break bytes of one key.
std::vector<uint8_t> MakeCode(PcKey key);
std::vector<uint8_t> BreakCode(PcKey key);

// The key of a character on a US PC keyboard and whether Shift must be held
// for it. Letters report the key only: whether they need Shift depends on the
// Caps Lock state of the moment.
struct TypedKey {
    PcKey key;
    bool shift = false;
    bool letter = false;
};
std::optional<TypedKey> KeyForCharacter(char c);

}  // namespace a2
