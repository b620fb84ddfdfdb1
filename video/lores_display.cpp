/*
 * Repaints every lo-res cell from a text page in emulated memory, then shows the screen from
 * offset 0.
 */
#include "video/lores_display.h"

#include "video/display.h"

namespace a2 {

void DrawLoresPage(Machine& m, uint16_t page) {
    const uint8_t* bytes = m.Ram() + page;
    ForEachTextCell([&](uint16_t offset, int cell) {
        WriteTextCell(m, cell, lores_display::kUpperHalfBlock, lores_display::LoresAttribute(m, bytes[offset]));
    });
    SetDisplayStart(m, 0);
}

}  // namespace a2
