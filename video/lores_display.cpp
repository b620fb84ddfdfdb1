/*
 * Redraws a whole lo-res page cell by cell, with text in the mixed rows.
 */
#include "video/lores_display.h"

#include "video/display.h"
#include "video/mixed_text.h"

namespace a2 {

void DrawLoresPage(Machine& m, uint16_t page) {
    const uint8_t* bytes = m.Ram() + page;
    bool mixed = (m.video.displayState & kMixed) != 0;
    ForEachTextCell([&](uint16_t offset, int cell) {
        if (mixed && TextInMixedRows(offset)) {
            DrawMixedTextCell(m, offset, bytes[offset]);
        } else {
            // On the CGA, byte $21 gives attribute $1D: upper block 1 as colour 13, lower block 2
            // as colour 1; the EGA keeps $21.
            WriteTextCell(m, cell, lores_display::kUpperHalfBlock, lores_display::LoresAttribute(m, bytes[offset]));
        }
    });
    SetDisplayStart(m, 0);
}

}  // namespace a2
