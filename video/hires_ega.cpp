// Hi-res on the EGA in mode 0Dh. The colour of a lit pixel comes from the
// palette: plane 0 holds the pixels, plane 1 the x parity (written once by
// InitParityPlane), plane 2 the colour-group bit of the pixel's byte.
#include "video/display.h"
#include "video/hires_layout.h"
#include "video/video_internal.h"

namespace a2 {

namespace {

constexpr uint8_t kPixelPlane = 0;
constexpr uint8_t kGroupPlane = 2;

// Replaces the bits under mask of the big-endian byte pair at plane offset at.
void MergePlanePair(Machine& m, uint8_t plane, uint16_t at, uint16_t mask, uint16_t bits) {
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    SelectReadPlane(m, plane);
    uint16_t old = static_cast<uint16_t>(adapter.ReadScreen(segment, at) << 8 | adapter.ReadScreen(segment, at + 1));
    uint16_t merged = static_cast<uint16_t>((old & ~mask) | (bits & mask));
    SelectWritePlanes(m, static_cast<uint8_t>(1 << plane));
    adapter.WriteScreen(segment, at, static_cast<uint8_t>(merged >> 8));
    adapter.WriteScreen(segment, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(merged));
}

// Writes the 35 plane bytes of every row, seven bits from each Apple byte as
// sevenBits(byte) gives them, leftmost first: eight Apple bytes fill seven
// plane bytes exactly.
template <typename SevenBits>
void WritePlaneRows(Machine& m, const uint8_t* page, uint16_t screenPage, SevenBits sevenBits) {
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    for (int row = 0; row < 192; ++row) {
        const uint8_t* bytes = page + HiresRowOffset(row);
        uint16_t at = static_cast<uint16_t>(screenPage + 40 * row);
        for (int group = 0; group < 5; ++group) {
            uint64_t bits = 0;
            for (int k = 0; k < 8; ++k) bits = bits << 7 | sevenBits(bytes[8 * group + k]);
            for (int j = 0; j < 7; ++j) adapter.WriteScreen(segment, at++, static_cast<uint8_t>(bits >> (48 - 8 * j)));
        }
    }
}

}  // namespace

void DrawEgaHiresByte(Machine& m, uint16_t pageOffset, uint8_t value, uint16_t screenPage) {
    HiresPosition position{};
    if (!HiresPositionOf(pageOffset, position)) return;
    int firstBit = 7 * position.column;
    int shift = firstBit & 7;
    uint16_t at = static_cast<uint16_t>(screenPage + 40 * position.row + (firstBit >> 3));
    uint16_t mask = static_cast<uint16_t>(0xFE00 >> shift);
    uint16_t pixels = static_cast<uint16_t>((kBitReversal[value & 0x7F] << 8) >> shift);
    MergePlanePair(m, kPixelPlane, at, mask, pixels);
    // Unlit pixels are black whatever their group, so their group bits may stay.
    if (value & 0x7F) MergePlanePair(m, kGroupPlane, at, mask, (value & 0x80) ? mask : 0);
}

void DrawEgaHiresPage(Machine& m, uint16_t page, uint16_t screenPage) {
    const uint8_t* bytes = m.Ram() + page;
    SelectWritePlanes(m, 1 << kPixelPlane);
    WritePlaneRows(m, bytes, screenPage, [](uint8_t v) -> uint64_t { return kBitReversal[v & 0x7F] >> 1; });
    SelectWritePlanes(m, 1 << kGroupPlane);
    WritePlaneRows(m, bytes, screenPage, [](uint8_t v) -> uint64_t { return (v & 0x80) ? 0x7F : 0; });
}

}  // namespace a2
