/*
 * Redraws a whole hi-res page from emulated memory in screen order, writing full bytes where a
 * single store has to merge its bits.
 */
#include "video/hires_cga.h"

#include "video/display.h"
#include "video/mixed_text.h"

namespace a2 {

void DrawCgaHiresPage(Machine& m, uint16_t page) {
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    const uint8_t* bytes = m.Ram() + page;
    for (int row = 0; row < 192; ++row) {
        const uint8_t* rowBytes = bytes + HiresRowOffset(row);
        uint16_t at = hires_cga::CgaRowOffset(row);
        // Four Apple bytes, 28 pixels of two bits, fill seven screen bytes exactly.
        for (int group = 0; group < 10; ++group) {
            uint64_t bits = 0;
            for (int k = 0; k < 4; ++k) {
                int column = 4 * group + k;
                // The pattern's low two bits are empty; dropping them packs 14 bits a byte, 56 in
                // all, with the leftmost column on top.
                bits = bits << 14 | hires_cga::PatternOf(column, rowBytes[column]) >> 2;
            }
            for (int j = 0; j < 7; ++j) adapter.WriteScreen(segment, at++, static_cast<uint8_t>(bits >> (48 - 8 * j)));
        }
    }
    // All 192 rows have just been written, so the mixed rows come after them, or hi-res would
    // cover the text.
    if (MixedShown(m.video.displayState)) {
        DrawCgaMixedRows(m, page == kHiresPage1 ? kTextPage1 : kTextPage2);
    } else {
        ClearCgaMixedRows(m);
    }
    SetDisplayStart(m, 0);
}

}  // namespace a2
