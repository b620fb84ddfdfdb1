// Where the bytes of an Apple text page appear on the 40 x 25 screen: offset O
// of the page is in block O shr 7, and the first 120 bytes of each 128-byte
// block are three 40-byte rows k, k + 8 and k + 16; the last eight are holes.
#pragma once
#include <array>
#include <cstdint>

namespace a2 {

inline constexpr int kScreenHole = -1;

// The screen offset (80 bytes a row, two a cell) of the cell showing the byte at
// offset pageOffset (0-$3FF) of a text page, or kScreenHole.
constexpr int TextCellOffset(uint16_t pageOffset) {
    int line = pageOffset & 0x7F;
    if (line >= 0x78) return kScreenHole;
    int group = line / 40;
    int column = line - 40 * group;
    int row = 8 * group + (pageOffset >> 7);
    return 80 * row + 2 * column;
}

// TextCellOffset of every page offset, for the stores into a visible page.
inline constexpr std::array<int16_t, 0x400> kTextCellOffsets = [] {
    std::array<int16_t, 0x400> table{};
    for (int offset = 0; offset < 0x400; ++offset) table[offset] = static_cast<int16_t>(TextCellOffset(static_cast<uint16_t>(offset)));
    return table;
}();

// Calls draw(pageOffset, cellOffset) for every byte of a page that is shown, in
// address order.
template <typename Draw>
void ForEachTextCell(Draw draw) {
    for (int block = 0; block < 8; ++block) {
        for (int group = 0; group < 3; ++group) {
            int row = block + 8 * group;
            for (int column = 0; column < 40; ++column) {
                draw(static_cast<uint16_t>(block * 128 + group * 40 + column), 80 * row + 2 * column);
            }
        }
    }
}

}  // namespace a2
