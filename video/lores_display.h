// Apple lo-res graphics in the PC's 40 x 25 text mode: each byte one cell of
// the upper half block, its upper Apple block the foreground and its lower block
// the background (blinking off, so all sixteen backgrounds are available). One
// byte is drawn inline, as every store into the visible page does it.
#pragma once
#include <array>
#include <cstdint>

#include "video/text_layout.h"
#include "video/video_internal.h"

namespace a2 {

namespace lores_display {

inline constexpr uint8_t kUpperHalfBlock = 0xDF;

// The CGA has no palette in text mode: the nearest PC colour number of each
// Apple colour.
inline constexpr uint8_t kCgaColourOf[16] = {
    //  0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15   Apple colour
    0, 13, 1, 5, 2, 8, 9, 11, 6, 4, 7, 12, 10, 14, 3, 15,
};

constexpr std::array<uint8_t, 256> BuildLoresAttributeTable() {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(kCgaColourOf[v & 15] + 16 * kCgaColourOf[v >> 4]);
    return table;
}

inline constexpr std::array<uint8_t, 256> kLoresAttributeTable = BuildLoresAttributeTable();

// On the EGA the attribute is the Apple byte itself and the palette gives the colours.
inline uint8_t LoresAttribute(const Machine& m, uint8_t value) { return m.run.egaPresent ? value : kLoresAttributeTable[value]; }

}  // namespace lores_display

// One byte at its offset in a text page.
[[gnu::always_inline]] inline void DrawLoresByte(Machine& m, uint16_t pageOffset, uint8_t value) {
    int cell = kTextCellOffsets[pageOffset];
    if (cell != kScreenHole) WriteTextCell(m, cell, lores_display::kUpperHalfBlock, lores_display::LoresAttribute(m, value));
}

void DrawLoresPage(Machine& m, uint16_t page);

}  // namespace a2
