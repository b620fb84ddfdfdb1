// PC keyboard scan codes (set 1) for named keys and for typed characters.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace a2 {

// A key as the keyboard sends it: an optional $E0 prefix and the make code.
struct PcKey {
    uint8_t code = 0;
    bool extended = false;
};

// Names: F1-F12, ESC, ENTER, TAB, BACKSPACE, SPACE, CAPSLOCK, NUMLOCK, SCROLLLOCK,
// KP0-KP9, KPPLUS, KPMINUS, KPDOT, KPSTAR, UP, DOWN, LEFT, RIGHT, CTRL, ALT, SHIFT,
// letters and digits (case-insensitive).
std::optional<PcKey> KeyByName(const std::string& name);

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
