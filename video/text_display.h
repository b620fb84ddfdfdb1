// The Apple's 40 x 24 text in the PC's 40 x 25 text mode: one cell a character,
// inverse as dark on light, flashing by the adapter's own blink. One byte is
// drawn inline, as every store into the visible text page does it.
#pragma once
#include <array>
#include <cstdint>

#include "video/text_layout.h"
#include "video/video_internal.h"

namespace a2 {

namespace text_display {

inline constexpr uint8_t kInverse = 0x70;   // black on light grey
inline constexpr uint8_t kFlashing = 0x87;  // light grey on black, blinking
inline constexpr uint8_t kNormal = 0x07;    // light grey on black

struct TextCell {
    uint8_t character;
    uint8_t attribute;
};

struct TextCellRange {
    uint8_t first, last;
    int characterOffset;  // PC character = Apple code + offset
    uint8_t attribute;
};

// The flashing space, the Apple's cursor, is a blinking full block so that it
// can be seen.
inline constexpr TextCellRange kTextCellRanges[] = {
    //  codes         PC character         attribute
    {0x00, 0x1F, +0x40, kInverse},   // inverse @ A-Z [ \ ] ^ _
    {0x20, 0x3F, 0x00, kInverse},    // inverse space to ?
    {0x40, 0x5F, 0x00, kFlashing},   // flashing @ to _
    {0x60, 0x60, 0xDB - 0x60, kFlashing},  // flashing space: full block
    {0x61, 0x7F, -0x40, kFlashing},  // flashing ! to ?
    {0x80, 0x9F, -0x40, kNormal},    // normal @ to _
    {0xA0, 0xBF, -0x80, kNormal},    // normal space to ?
    {0xC0, 0xDF, -0x80, kNormal},    // normal @ to _
    {0xE0, 0xE0, 0x20 - 0xE0, kNormal},  // normal: space
    {0xE1, 0xFA, -0x80, kNormal},    // normal lower-case a-z
    {0xFB, 0xFF, -0xC0, kNormal},    // normal ; < = > ?
};

constexpr std::array<TextCell, 256> BuildTextCellTable() {
    std::array<TextCell, 256> table{};
    for (const TextCellRange& range : kTextCellRanges) {
        for (int code = range.first; code <= range.last; ++code) {
            table[code] = {static_cast<uint8_t>(code + range.characterOffset), range.attribute};
        }
    }
    return table;
}

inline constexpr std::array<TextCell, 256> kTextCellTable = BuildTextCellTable();

}  // namespace text_display

inline void WriteTextCell(Machine& m, int cellOffset, text_display::TextCell cell) {
    WriteTextCell(m, cellOffset, cell.character, cell.attribute);
}

// One byte at its offset in a text page.
[[gnu::always_inline]] inline void DrawTextByte(Machine& m, uint16_t pageOffset, uint8_t value) {
    int cell = kTextCellOffsets[pageOffset];
    if (cell != kScreenHole) WriteTextCell(m, cell, text_display::kTextCellTable[value]);
}

void DrawTextPage(Machine& m, uint16_t page);

}  // namespace a2
