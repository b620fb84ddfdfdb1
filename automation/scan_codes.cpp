/*
 * Turns key names, chords and characters into PcKey values, and those into the bytes a keyboard
 * sends on press and release. Named keys and symbols come from tables, while letters are found by
 * their position in a string that follows the keyboard rows. ChordByName tries each part as a name
 * first and then as a typed character, the only route by which it adds Shift. Nothing here keeps
 * state, so holding and releasing the keys in order is up to the caller.
 */
#include "automation/scan_codes.h"

#include <cctype>
#include <cstring>

namespace a2 {

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;
    // Tells apart keys that share a code: KP8 and UP are both 0x48, and only UP has the $E0
    // prefix.
    bool extended;
};

// The names must be in upper case, because KeyByName raises its input before comparing.
constexpr NamedKey kNamedKeys[] = {
    {"ESC", 0x01, false},      {"BACKSPACE", 0x0E, false}, {"TAB", 0x0F, false},      {"ENTER", 0x1C, false},
    {"CTRL", 0x1D, false},     {"SHIFT", 0x2A, false},     {"ALT", 0x38, false},      {"SPACE", 0x39, false},
    {"CAPSLOCK", 0x3A, false}, {"F1", 0x3B, false},        {"F2", 0x3C, false},       {"F3", 0x3D, false},
    {"F4", 0x3E, false},       {"F5", 0x3F, false},        {"F6", 0x40, false},       {"F7", 0x41, false},
    {"F8", 0x42, false},       {"F9", 0x43, false},        {"F10", 0x44, false},      {"NUMLOCK", 0x45, false},
    {"SCROLLLOCK", 0x46, false}, {"KP7", 0x47, false},     {"KP8", 0x48, false},      {"KP9", 0x49, false},
    {"KPMINUS", 0x4A, false},  {"KP4", 0x4B, false},       {"KP5", 0x4C, false},      {"KP6", 0x4D, false},
    {"KPPLUS", 0x4E, false},   {"KP1", 0x4F, false},       {"KP2", 0x50, false},      {"KP3", 0x51, false},
    {"KP0", 0x52, false},      {"KPDOT", 0x53, false},     {"KPSTAR", 0x37, false},   {"F11", 0x57, false},
    {"F12", 0x58, false},      {"UP", 0x48, true},         {"LEFT", 0x4B, true},      {"RIGHT", 0x4D, true},
    {"DOWN", 0x50, true},      {"INSERT", 0x52, true},     {"DELETE", 0x53, true},    {"HOME", 0x47, true},
    {"END", 0x4F, true},       {"PGUP", 0x49, true},       {"PGDN", 0x51, true},      {"KPENTER", 0x1C, true},
    {"KPSLASH", 0x35, true},   {"RCTRL", 0x1D, true},      {"RALT", 0x38, true},      {"RSHIFT", 0x36, false},
    {"SYSRQ", 0x54, false},
};
// Kept out of the table because NamedKey has no place for the fake Shift.
constexpr PcKey kPrintScreen{0x37, true, true};
constexpr PcKey kShift{0x2A, false};

// Main-block keys by the character they give without and with Shift (US layout).
struct CharacterKey {
    // Keys that Shift doesn't change, such as space and Tab, repeat the same character in both
    // fields; plain is compared first, so they report no Shift.
    char plain;
    char shifted;
    uint8_t code;
};

constexpr CharacterKey kCharacterKeys[] = {
    {'1', '!', 0x02},  {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06}, {'6', '^', 0x07},
    {'7', '&', 0x08},  {'8', '*', 0x09},  {'9', '(', 0x0A}, {'0', ')', 0x0B}, {'-', '_', 0x0C}, {'=', '+', 0x0D},
    {'[', '{', 0x1A},  {']', '}', 0x1B},  {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
    {',', '<', 0x33},  {'.', '>', 0x34},  {'/', '?', 0x35}, {' ', ' ', 0x39}, {'\n', '\n', 0x1C}, {'\x1B', '\x1B', 0x01},
    {'\b', '\b', 0x0E}, {'\t', '\t', 0x0F},
};

// The zeros stand for keys between the rows that aren't letters, so that index plus 0x10 is the
// scan code: 'a' is at index 14 and gives 0x1E, 'z' at 28 gives 0x2C. Adding or removing one
// shifts all letters after it.
constexpr char kLetterRows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";  // from key $10

std::optional<uint8_t> LetterCode(char c) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 0x7F may have.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Uses sizeof because strlen would stop at the first gap. The test for '\0' in the loop keeps
    // a NUL character from matching a gap.
    for (size_t i = 0; i < sizeof kLetterRows - 1; ++i)
        if (kLetterRows[i] == c && c != '\0') return static_cast<uint8_t>(0x10 + i);
    return std::nullopt;
}

}  // namespace

std::optional<PcKey> KeyByName(const std::string& name) {
    std::string upper;
    for (char c : name) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    for (const NamedKey& k : kNamedKeys)
        if (upper == k.name) return PcKey{k.code, k.extended};
    if (upper == "PRINTSCREEN") return kPrintScreen;
    if (upper.size() == 1) {
        if (auto code = LetterCode(upper[0])) return PcKey{*code, false};
        // Of the character keys, only digits count as names; symbols are left to KeyForCharacter,
        // which also knows about Shift.
        if (std::isdigit(static_cast<unsigned char>(upper[0])))
            for (const CharacterKey& k : kCharacterKeys)
                if (k.plain == upper[0]) return PcKey{k.code, false};
    }
    return std::nullopt;
}

std::optional<std::vector<PcKey>> ChordByName(const std::string& chord) {
    std::vector<PcKey> keys;
    size_t at = 0;
    // "ALT++" goes round twice: first the name ALT up to index 3, then "+" at index 4, which gives
    // Shift and the = key. An empty chord yields an empty name and is refused.
    for (;;) {
        // A "+" where a name starts is the name of the + key.
        size_t end = chord[at] == '+' ? at + 1 : chord.find('+', at);
        if (end == std::string::npos) end = chord.size();
        std::string name = chord.substr(at, end - at);
        if (std::optional<PcKey> key = KeyByName(name)) {
            keys.push_back(*key);
        } else if (std::optional<TypedKey> typed = name.size() == 1 ? KeyForCharacter(name[0]) : std::nullopt) {
            // Shift goes in before its key because the list is in the order of pressing.
            if (typed->shift) keys.push_back(kShift);
            keys.push_back(typed->key);
        } else {
            return std::nullopt;
        }
        if (end == chord.size()) return keys;
        // Refuses a part that isn't followed by a "+", as in "+A", and a chord that ends in a
        // joining "+", as in "CTRL+".
        if (chord[end] != '+' || end + 1 == chord.size()) return std::nullopt;
        at = end + 1;
    }
}

std::vector<uint8_t> MakeCode(PcKey key) {
    // Tested before extended, since Print Screen sets both flags and would otherwise lose its fake
    // Shift.
    if (key.fakeShift) return {0xE0, 0x2A, 0xE0, key.code};
    if (key.extended) return {0xE0, key.code};
    return {key.code};
}

std::vector<uint8_t> BreakCode(PcKey key) {
    // A release is the make code with bit 7 set, so Enter's 0x1C becomes 0x9C; the $E0 prefix
    // stays as it is.
    uint8_t code = static_cast<uint8_t>(key.code | 0x80);
    if (key.fakeShift) return {0xE0, code, 0xE0, 0xAA};
    if (key.extended) return {0xE0, code};
    return {code};
}

std::optional<TypedKey> KeyForCharacter(char c) {
    // Shift is reported as false even for a capital; the letter flag tells the caller to decide it
    // from the character and Caps Lock.
    if (auto code = LetterCode(c)) return TypedKey{PcKey{*code, false}, false, true};
    for (const CharacterKey& k : kCharacterKeys) {
        if (k.plain == c) return TypedKey{PcKey{k.code, false}, false, false};
        if (k.shifted == c) return TypedKey{PcKey{k.code, false}, true, false};
    }
    return std::nullopt;
}

}  // namespace a2
