// The write routines of the four Apple display pages: every store goes into
// emulated memory first and is drawn when its page is visible.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// $0400-$07FF and $0800-$0BFF, drawn as text or as lo-res blocks (both families).
void TextPage1Write(Machine& m, uint16_t address, uint8_t value);
void TextPage2Write(Machine& m, uint16_t address, uint8_t value);
// $2000-$3FFF and $4000-$5FFF; kHold: the drawing is held back until the
// adapter settles (video/held_hires.h).
template <bool kHold>
void CgaHiresPage1Write(Machine& m, uint16_t address, uint8_t value);
template <bool kHold>
void CgaHiresPage2Write(Machine& m, uint16_t address, uint8_t value);
template <bool kHold>
void EgaHiresPage1Write(Machine& m, uint16_t address, uint8_t value);
template <bool kHold>
void EgaHiresPage2Write(Machine& m, uint16_t address, uint8_t value);

}  // namespace a2
