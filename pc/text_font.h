// The adapter's CP437 character generator: 8 x 8 cells for 200 scan lines,
// 8 x 14 for 350.
#pragma once
#include <cstdint>

namespace a2 {

// The glyph's rows, top first, the leftmost pixel in bit 7; height is 8 or 14.
const uint8_t* GlyphRows(int height, uint8_t character);

}  // namespace a2
