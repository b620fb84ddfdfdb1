// Where the bytes of an Apple hi-res page appear: offset O of the page holds
// column C of row Y, bits 0-6 the pixels x = 7C ... 7C + 6 (bit 0 leftmost),
// bit 7 the colour group.
#pragma once
#include <array>
#include <cstdint>

namespace a2 {

struct HiresPosition {
    int row;     // 0-191
    int column;  // 0-39
};

// The eight bytes at the end of every 128-byte block are not shown.
constexpr bool HiresHole(uint16_t pageOffset) { return (pageOffset & 0x7F) >= 0x78; }

// False for the screen holes.
constexpr bool HiresPositionOf(uint16_t pageOffset, HiresPosition& position) {
    if (HiresHole(pageOffset)) return false;
    int line = pageOffset & 0x7F;
    int group = line / 40;
    position.column = line - 40 * group;
    position.row = 64 * group + 8 * ((pageOffset >> 7) & 7) + (pageOffset >> 10);
    return true;
}

// The row of a page offset within the 64-row group its line offset (O AND $7F)
// begins: Y = the row of the line offset alone + this.
constexpr int HiresRowInGroup(uint16_t pageOffset) { return 8 * ((pageOffset >> 7) & 7) + (pageOffset >> 10); }

// Where the byte at each line offset L (0-$7F) of a page lands on a screen of
// bitsPerPixel bits a pixel whose row Y starts at rowOffset(Y), when the rest of
// the page offset is 0: the screen offset of its first pixel's byte, the shift
// of that pixel in it, and the parity of its column C; holes are not shown.
struct HiresLineSpot {
    uint16_t offset;
    uint8_t shift;
    uint8_t columnParity;
    bool shown;
};

template <typename RowOffset>
constexpr std::array<HiresLineSpot, 128> BuildHiresLineSpots(int bitsPerPixel, RowOffset rowOffset) {
    std::array<HiresLineSpot, 128> spots{};
    for (uint16_t line = 0; line < 128; ++line) {
        HiresPosition position{};
        if (!HiresPositionOf(line, position)) continue;
        int firstBit = 7 * bitsPerPixel * position.column;
        spots[line] = {static_cast<uint16_t>(rowOffset(position.row) + (firstBit >> 3)), static_cast<uint8_t>(firstBit & 7),
                       static_cast<uint8_t>(position.column & 1), true};
    }
    return spots;
}

// The page offset of the first byte of row Y.
constexpr uint16_t HiresRowOffset(int row) {
    return static_cast<uint16_t>(((row & 7) << 10) | (((row >> 3) & 7) << 7) | (row >> 6) * 40);
}

// For every 7-bit pixel value, the byte whose bits 7 down to 1 are its bits 0
// to 6: the Apple's pixel order (least significant bit leftmost) turned into the
// PC's (most significant bit leftmost).
constexpr std::array<uint8_t, 128> BuildBitReversal() {
    std::array<uint8_t, 128> table{};
    for (int v = 0; v < 128; ++v) {
        int reversed = 0;
        for (int bit = 0; bit < 7; ++bit) {
            if (v & (1 << bit)) reversed |= 0x80 >> bit;
        }
        table[v] = static_cast<uint8_t>(reversed);
    }
    return table;
}

inline constexpr std::array<uint8_t, 128> kBitReversal = BuildBitReversal();

}  // namespace a2
