// The translation of PC scan codes (set 1) into Apple character codes and key
// actions: one row per key number, one column per modifier combination.
#pragma once
#include <cstdint>

namespace a2 {

// Column of ScanCodeTable: Shift + 2 × Ctrl + 4 × Alt.
constexpr int kModifierColumns = 8;

// Bytes from $80 up in ScanCodeTable name an entry of KeyActionTable.
enum KeyActionCode : uint8_t {
    kActionIgnore = 0x80,
    kActionCtrl = 0x81,
    kActionTab = 0x82,
    kActionAlt = 0x83,
    kActionShift = 0x84,
    kActionCapsLock = 0x85,
    kActionReset = 0x86,
    kActionExit = 0x87,
    kActionNumLock = 0x88,
    kActionKeypad7 = 0x89,
    kActionKeypad8 = 0x8A,
    kActionKeypad9 = 0x8B,
    kActionKeypad4 = 0x8C,
    kActionKeypad5 = 0x8D,
    kActionKeypad6 = 0x8E,
    kActionKeypad1 = 0x8F,
    kActionKeypad2 = 0x90,
    kActionKeypad3 = 0x91,
    kActionKeypad0 = 0x92,
    kActionKeypadDel = 0x93,
    kActionKeypadPlus = 0x94,
    kActionKeypadMinus = 0x95,
    kActionScrollLock = 0x96,
    kActionDebugger = 0x97,
    kActionCalibrate = 0x98,
    kActionSlower = 0x99,
    kActionFaster = 0x9A,
};

constexpr int kKeyActionCount = kActionFaster - kActionIgnore + 1;

// A byte below $80 is a 7-bit character code; from $80 on, an action code.
extern const uint8_t ScanCodeTable[128][kModifierColumns];

// Bit 7 marks the 26 letter keys, whose Shift column Caps Lock inverts.
extern const uint8_t CapsLockKeys[128];

}  // namespace a2
