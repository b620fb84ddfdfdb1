/*
 * Repaints all 960 visible cells of a text page from emulated memory, skipping screen holes.
 */
#include "video/text_display.h"

#include "video/display.h"

namespace a2 {

void DrawTextPage(Machine& m, uint16_t page) {
    const uint8_t* bytes = m.Ram() + page;
    ForEachTextCell([&](uint16_t offset, int cell) { WriteTextCell(m, cell, text_display::kTextCellTable[bytes[offset]]); });
    // Cells start at screen offset 0; EGA hi-res page flips use $4000 or $6000.
    SetDisplayStart(m, 0);
}

}  // namespace a2
