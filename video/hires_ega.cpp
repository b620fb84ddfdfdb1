#include "video/hires_ega.h"

#include "video/display.h"
#include "video/mixed_text.h"

namespace a2 {

namespace {

// Writes the 35 plane bytes of every row, seven bits from each Apple byte as
// sevenBits(byte) gives them, leftmost first: eight Apple bytes fill seven
// plane bytes exactly.
// Rows from shownRows on are written with no bits (under mixed mode's text).
template <typename SevenBits>
void WritePlaneRows(Machine& m, const uint8_t* page, uint16_t screenPage, int shownRows, SevenBits sevenBits) {
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    for (int row = 0; row < 192; ++row) {
        const uint8_t* bytes = page + HiresRowOffset(row);
        uint16_t at = static_cast<uint16_t>(screenPage + 40 * row);
        for (int group = 0; group < 5; ++group) {
            uint64_t bits = 0;
            if (row < shownRows) {
                for (int k = 0; k < 8; ++k) bits = bits << 7 | sevenBits(bytes[8 * group + k]);
            }
            for (int j = 0; j < 7; ++j) adapter.WriteScreen(segment, at++, static_cast<uint8_t>(bits >> (48 - 8 * j)));
        }
    }
}

}  // namespace

void DrawEgaHiresPage(Machine& m, uint16_t page, uint16_t screenPage) {
    const uint8_t* bytes = m.Ram() + page;
    bool mixed = MixedShown(m.video.displayState);
    if (!mixed) ClearEgaMixedRows(m, screenPage);
    int shownRows = mixed ? kMixedFirstLine : 192;
    SelectWritePlanes(Adapter(m), 1 << kPixelPlane);
    WritePlaneRows(m, bytes, screenPage, shownRows, [](uint8_t v) -> uint64_t { return kBitReversal[v & 0x7F] >> 1; });
    SelectWritePlanes(Adapter(m), 1 << kGroupPlane);
    WritePlaneRows(m, bytes, screenPage, shownRows, [](uint8_t v) -> uint64_t { return (v & 0x80) ? 0x7F : 0; });
    if (mixed) DrawEgaMixedRows(m, page == kHiresPage1 ? kTextPage1 : kTextPage2, screenPage);
}

}  // namespace a2
