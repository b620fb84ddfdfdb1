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
#include <array>

#include "video/display.h"
#include "video/hires_layout.h"
#include "video/video_internal.h"

namespace a2 {

namespace {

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

constexpr PatternTable kCgaHiresPatterns = BuildCgaHiresPatterns();

uint16_t PatternOf(int column, uint8_t value) { return kCgaHiresPatterns[column & 1][kBitReversal[value & 0x7F] >> 1]; }

// Even rows from offset 0, odd rows from $2000, 80 bytes a row.
uint16_t CgaRowOffset(int row) { return static_cast<uint16_t>((row >> 1) * 80 + (row & 1) * 0x2000); }

}  // namespace

void DrawCgaHiresByte(Machine& m, uint16_t pageOffset, uint8_t value) {
    HiresPosition position{};
    if (!HiresPositionOf(pageOffset, position)) return;
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    int firstBit = 14 * position.column;
    int shift = firstBit & 7;
    uint16_t at = static_cast<uint16_t>(CgaRowOffset(position.row) + (firstBit >> 3));
    // The 14 bits, placed from bit 31 down, span two bytes, or three when the
    // shift is 4 or 6.
    uint32_t bits = (static_cast<uint32_t>(PatternOf(position.column, value)) << 16) >> shift;
    uint32_t mask = 0xFFFC0000u >> shift;
    for (int k = 0; k < 3; ++k) {
        auto byteMask = static_cast<uint8_t>(mask >> (24 - 8 * k));
        if (byteMask == 0) continue;
        uint16_t address = static_cast<uint16_t>(at + k);
        uint8_t old = adapter.ReadScreen(segment, address);
        auto wanted = static_cast<uint8_t>(bits >> (24 - 8 * k));
        adapter.WriteScreen(segment, address, static_cast<uint8_t>((old & ~byteMask) | (wanted & byteMask)));
    }
}

void DrawCgaHiresPage(Machine& m, uint16_t page) {
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    const uint8_t* bytes = m.Ram() + page;
    for (int row = 0; row < 192; ++row) {
        const uint8_t* rowBytes = bytes + HiresRowOffset(row);
        uint16_t at = CgaRowOffset(row);
        // Four Apple bytes, 28 pixels of two bits, fill seven screen bytes exactly.
        for (int group = 0; group < 10; ++group) {
            uint64_t bits = 0;
            for (int k = 0; k < 4; ++k) {
                int column = 4 * group + k;
                bits = bits << 14 | PatternOf(column, rowBytes[column]) >> 2;
            }
            for (int j = 0; j < 7; ++j) adapter.WriteScreen(segment, at++, static_cast<uint8_t>(bits >> (48 - 8 * j)));
        }
    }
    SetDisplayStart(m, 0);
}

}  // namespace a2
