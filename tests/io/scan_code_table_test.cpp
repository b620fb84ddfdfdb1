#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/machine.h"
#include "io/keyboard.h"
#include "io/scan_code_table.h"

namespace a2 {
namespace {

// What the latches receive for an ordinary key without Alt, column by column
// (none, Shift, Ctrl, Ctrl+Shift), as the data sheet lists it.
struct OrdinaryKey {
    uint8_t key;
    uint8_t latched[4];
};

const OrdinaryKey kOrdinaryKeys[] = {
    {0x01, {0x9B, 0x9B, 0x9B, 0x9B}},  // Esc
    {0x02, {0xB1, 0xA1, 0xB1, 0xA1}},  // 1
    {0x03, {0xB2, 0xC0, 0x80, 0x80}},  // 2
    {0x04, {0xB3, 0xA3, 0xB3, 0xA3}},  // 3
    {0x05, {0xB4, 0xA4, 0xB4, 0xA4}},  // 4
    {0x06, {0xB5, 0xA5, 0xB5, 0xA5}},  // 5
    {0x07, {0xB6, 0xDE, 0x9E, 0x9E}},  // 6
    {0x08, {0xB7, 0xA6, 0xB7, 0xA6}},  // 7
    {0x09, {0xB8, 0xAA, 0xB8, 0xAA}},  // 8
    {0x0A, {0xB9, 0xA8, 0xB9, 0xA8}},  // 9
    {0x0B, {0xB0, 0xA9, 0xB0, 0xA9}},  // 0
    {0x0C, {0xAD, 0xDF, 0x9F, 0x9F}},  // -
    {0x0D, {0xBD, 0xAB, 0xBD, 0xAB}},  // =
    {0x0E, {0x88, 0x88, 0x88, 0x88}},  // Backspace
    {0x1A, {0xDB, 0xFB, 0x9B, 0x9B}},  // [
    {0x1B, {0xDD, 0xFD, 0x9D, 0x9D}},  // ]
    {0x1C, {0x8D, 0x8D, 0x8D, 0x8D}},  // Enter
    {0x27, {0xBB, 0xBA, 0xBB, 0xBA}},  // ;
    {0x28, {0xA7, 0xA2, 0xA7, 0xA2}},  // '
    {0x29, {0xE0, 0xFE, 0xE0, 0xFE}},  // Backquote
    {0x2B, {0xDC, 0xFC, 0x9C, 0x9C}},  // Backslash
    {0x33, {0xAC, 0xBC, 0xAC, 0xBC}},  // ,
    {0x34, {0xAE, 0xBE, 0xAE, 0xBE}},  // .
    {0x35, {0xAF, 0xBF, 0xAF, 0xBF}},  // /
    {0x39, {0xA0, 0xA0, 0xA0, 0xA0}},  // Space
};

// Letters by key number, from key $10.
const char kLetterKeys[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";

// Action keys: the code in every column except those listed as ignored.
struct ActionKey {
    uint8_t key;
    uint8_t code;
    std::vector<int> ignoredColumns;
};

const std::vector<int> kAlt = {4, 5, 6, 7};
const std::vector<int> kAltCtrl = {6, 7};

const ActionKey kActionKeys[] = {
    {0x0F, 0x82, kAlt},  // Tab
    {0x1D, 0x81, {}},    // Ctrl
    {0x2A, 0x84, {}},    // Left Shift
    {0x36, 0x84, {}},    // Right Shift
    {0x37, 0x87, {}},    // Keypad * / Print Screen
    {0x54, 0x87, {}},    // SysRq
    {0x44, 0x87, {}},    // F10
    {0x57, 0x87, {}},    // F11
    {0x38, 0x83, {}},    // Alt
    {0x3A, 0x85, {}},    // Caps Lock
    {0x40, 0x9A, {}},    // F6
    {0x41, 0x99, {}},    // F7
    {0x42, 0x98, {}},    // F8
    {0x43, 0x97, {}},    // F9
    {0x45, 0x88, {}},    // Num Lock
    {0x58, 0x86, {}},    // F12
    {0x47, 0x89, kAlt},  // Keypad 7
    {0x48, 0x8A, kAlt},  // Keypad 8
    {0x49, 0x8B, kAlt},  // Keypad 9
    {0x4B, 0x8C, kAlt},  // Keypad 4
    {0x4C, 0x8D, kAlt},  // Keypad 5
    {0x4D, 0x8E, kAlt},  // Keypad 6
    {0x4F, 0x8F, kAlt},  // Keypad 1
    {0x50, 0x90, kAlt},  // Keypad 2
    {0x51, 0x91, kAlt},  // Keypad 3
    {0x52, 0x92, kAltCtrl},  // Keypad 0
    {0x53, 0x93, kAltCtrl},  // Keypad .
    {0x4E, 0x94, kAltCtrl},  // Keypad +
    {0x4A, 0x95, kAltCtrl},  // Keypad -
};

// The whole table as the data sheet describes it, built from the lists above.
std::map<int, std::vector<int>> ExpectedTable() {
    std::map<int, std::vector<int>> rows;
    for (int key = 0; key < 128; ++key) rows[key] = std::vector<int>(8, 0x80);
    for (const OrdinaryKey& k : kOrdinaryKeys)
        for (int column = 0; column < 4; ++column) rows[k.key][column] = k.latched[column] & 0x7F;
    for (int i = 0; i < static_cast<int>(sizeof kLetterKeys - 1); ++i) {
        char letter = kLetterKeys[i];
        if (!letter) continue;
        rows[0x10 + i] = {letter + 0x20, letter, letter - 0x40, letter - 0x40, 0x80, 0x80, 0x80, 0x80};
    }
    for (const ActionKey& k : kActionKeys) {
        rows[k.key] = std::vector<int>(8, k.code);
        for (int column : k.ignoredColumns) rows[k.key][column] = 0x80;
    }
    rows[0x46] = {0x96, 0x96, 0x86, 0x86, 0x80, 0x80, 0x80, 0x80};  // Scroll Lock
    return rows;
}

TEST(ScanCodeTable, EveryRowAndColumnAsTheDataSheetLists) {
    auto expected = ExpectedTable();
    for (int key = 0; key < 128; ++key)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(ScanCodeTable[key][column], expected[key][column])
                << "key $" << std::hex << key << " column " << column;
}

TEST(ScanCodeTable, IgnoredRowsAreTheOnesListed) {
    std::vector<int> ignored;
    for (int key = 0; key < 128; ++key) {
        bool all = true;
        for (int column = 0; column < 8; ++column) all = all && ScanCodeTable[key][column] == 0x80;
        if (all) ignored.push_back(key);
    }
    std::vector<int> listed = {0x00, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x55, 0x56};
    for (int key = 0x59; key < 0x80; ++key) listed.push_back(key);
    EXPECT_EQ(ignored, listed);
}

TEST(ScanCodeTable, CapsLockMarksExactlyTheLetterKeys) {
    for (int key = 0; key < 128; ++key) {
        bool letter = key >= 0x10 && key - 0x10 < static_cast<int>(sizeof kLetterKeys - 1) && kLetterKeys[key - 0x10];
        EXPECT_EQ(CapsLockKeys[key], letter ? 0x80 : 0x00) << "key $" << std::hex << key;
    }
}

// Every ordinary key in every column, through the keyboard routine: the byte
// the latch receives, or nothing in the Alt columns.
TEST(ScanCodeTable, OrdinaryKeysReachTheLatchWithTheStrobe) {
    auto expected = ExpectedTable();
    for (int key = 0; key < 128; ++key) {
        if (expected[key][0] >= 0x80) continue;  // an action key or an ignored one
        for (int column = 0; column < 8; ++column) {
            int code = expected[key][column];
            Machine m;
            m.keyboard.state = static_cast<uint8_t>(0x20 | column);  // Caps Lock off
            m.keyboard.lastScanCode = 0x77;
            KeyboardInterrupt(m, static_cast<uint8_t>(key));
            if (code < 0x80) {
                EXPECT_EQ(m.keyboard.appleKeyLatch.load(), code | 0x80) << "key $" << std::hex << key << " col " << column;
                EXPECT_EQ(m.keyboard.hostKeyLatch.load(), code | 0x80);
                EXPECT_EQ(m.keyboard.lastScanCode, key);
            } else {
                EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0) << "Alt column of key $" << std::hex << key;
                EXPECT_EQ(m.keyboard.lastScanCode, 0x77) << "an ignored key leaves LastScanCode";
            }
            KeyboardInterrupt(m, static_cast<uint8_t>(key | 0x80));
            EXPECT_EQ(m.keyboard.appleKeyLatch.load(), code < 0x80 ? code | 0x80 : 0) << "a release changes nothing";
        }
    }
}

}  // namespace
}  // namespace a2
