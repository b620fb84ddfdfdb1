// Hi-res on the EGA in mode 0Dh. The colour of a lit pixel comes from the
// palette: plane 0 holds the pixels, plane 1 the x parity (written once by
// InitParityPlane), plane 2 the colour-group bit of the pixel's byte. One
// byte is drawn inline, as every store into a visible hi-res page does it.
#pragma once
#include <array>
#include <cstdint>

#include "video/hires_layout.h"
#include "video/video_internal.h"

namespace a2 {

inline constexpr uint8_t kPixelPlane = 0;
inline constexpr uint8_t kGroupPlane = 2;

// Plane offsets from the screen page, 40 bytes a row.
inline constexpr std::array<HiresLineSpot, 128> kEgaHiresLineSpots = BuildHiresLineSpots(1, [](int row) { return 40 * row; });

// Unlit pixels are black whatever their group, so a store without lit pixels
// leaves the group bits as they were: the group plane holds the group of the
// last lit store. The value whose group a store writes, or kNoGroupWritten.
inline constexpr uint8_t kNoGroupWritten = 0;
constexpr uint8_t GroupWritten(uint8_t value) { return (value & 0x7F) ? value : kNoGroupWritten; }

// The pixels of value and the group of groupValue (a lit value, or
// kNoGroupWritten) at a byte's offset in a hi-res page, into the screen page at
// the given plane offset.
[[gnu::always_inline]] inline void DrawEgaHiresPlanes(Machine& m, uint16_t pageOffset, uint8_t value, uint8_t groupValue,
                                                      uint16_t screenPage) {
    HiresLineSpot spot = kEgaHiresLineSpots[pageOffset & 0x7F];
    if (!spot.shown) return;
    int shift = spot.shift;
    auto at = static_cast<uint16_t>(screenPage + spot.offset + 40 * HiresRowInGroup(pageOffset));
    uint16_t mask = static_cast<uint16_t>(0xFE00 >> shift);
    uint16_t pixels = static_cast<uint16_t>((kBitReversal[value & 0x7F] << 8) >> shift);
    auto planes = static_cast<uint8_t>((1 << kPixelPlane) | (groupValue != kNoGroupWritten ? 1 << kGroupPlane : 0));
    DisplayAdapter::PlaneBits bits{};
    bits[kPixelPlane] = pixels;
    bits[kGroupPlane] = (groupValue & 0x80) ? mask : 0;
    Adapter(m).MergePlanePairs(m.video.screenSegment, at, mask, planes, bits);
}

// One byte at its offset in a hi-res page, drawn as its store.
[[gnu::always_inline]] inline void DrawEgaHiresByte(Machine& m, uint16_t pageOffset, uint8_t value, uint16_t screenPage) {
    DrawEgaHiresPlanes(m, pageOffset, value, GroupWritten(value), screenPage);
}

void DrawEgaHiresPage(Machine& m, uint16_t page, uint16_t screenPage);

}  // namespace a2
