// Hi-res on the CGA in mode 04h, two bits a pixel, each Apple pixel one CGA
// pixel. Mode 04h shows the BIOS's default colours: 0 black, 1 light cyan,
// 2 light magenta, 3 white.
//
// CgaHiresPatterns, the colour rule: the CGA cannot show the Apple's colour
// groups, so a byte's colours come from its seven pixels and the parity of x
// alone, as the Apple's picture looks on a colour monitor: a lit pixel next to
// another lit pixel of the same byte is white; a lit pixel standing alone is
// magenta at even x and cyan at odd x (the Apple's violet and green); an unlit
// pixel is black. Pixels of the neighbouring bytes are not seen, so two lit
// pixels either side of a byte boundary keep their single colours.
//
// One byte is drawn inline, as every store into a visible hi-res page does it.
#pragma once
#include <array>
#include <cstdint>

#include "video/hires_layout.h"
#include "video/video_internal.h"

namespace a2 {

namespace hires_cga {

enum CgaColour : uint16_t { kBlack = 0, kCyan = 1, kMagenta = 2, kWhite = 3 };

// Seven 2-bit pixels in bits 15 down to 2, leftmost first, for the 7-bit pixel
// value r whose bit 6 is the leftmost pixel, in a byte column of the given parity.
constexpr uint16_t HiresPattern(int columnParity, int r) {
    auto lit = [r](int i) { return i >= 0 && i < 7 && ((r >> (6 - i)) & 1); };
    uint16_t pattern = 0;
    for (int i = 0; i < 7; ++i) {
        uint16_t colour = kBlack;
        if (lit(i)) {
            bool evenX = ((columnParity + i) & 1) == 0;  // x = 7C + i
            colour = (lit(i - 1) || lit(i + 1)) ? kWhite : evenX ? kMagenta : kCyan;
        }
        pattern = static_cast<uint16_t>(pattern | colour << (14 - 2 * i));
    }
    return pattern;
}

using PatternTable = std::array<std::array<uint16_t, 128>, 2>;

constexpr PatternTable BuildCgaHiresPatterns() {
    PatternTable table{};
    for (int parity = 0; parity < 2; ++parity) {
        for (int r = 0; r < 128; ++r) table[parity][r] = HiresPattern(parity, r);
    }
    return table;
}

inline constexpr PatternTable kCgaHiresPatterns = BuildCgaHiresPatterns();

inline uint16_t PatternOf(int column, uint8_t value) { return kCgaHiresPatterns[column & 1][kBitReversal[value & 0x7F] >> 1]; }

// Even rows from offset 0, odd rows from $2000, 80 bytes a row.
constexpr uint16_t CgaRowOffset(int row) { return static_cast<uint16_t>((row >> 1) * 80 + (row & 1) * 0x2000); }

// The line offsets start on rows 64G, which are even, so the rest of a page
// offset adds CgaRowOffset(HiresRowInGroup).
inline constexpr std::array<HiresLineSpot, 128> kLineSpots = BuildHiresLineSpots(2, CgaRowOffset);

}  // namespace hires_cga

// One byte at its offset in a hi-res page.
[[gnu::always_inline]] inline void DrawCgaHiresByte(Machine& m, uint16_t pageOffset, uint8_t value) {
    HiresLineSpot spot = hires_cga::kLineSpots[pageOffset & 0x7F];
    if (!spot.shown) return;
    int shift = spot.shift;
    auto at = static_cast<uint16_t>(spot.offset + hires_cga::CgaRowOffset(HiresRowInGroup(pageOffset)));
    // The 14 bits, placed from bit 31 down, span two bytes, or three when the
    // shift is 4 or 6.
    uint32_t bits = (static_cast<uint32_t>(hires_cga::PatternOf(spot.columnParity, value)) << 16) >> shift;
    Adapter(m).MergeBits(m.video.screenSegment, at, 0xFFFC0000u >> shift, bits);
}

void DrawCgaHiresPage(Machine& m, uint16_t page);

}  // namespace a2
