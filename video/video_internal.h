// What the video routines share among themselves: the adapter they draw on, the
// pages and screen pages, and the adapter settings the drawing uses.
#pragma once
#include <cstdint>

#include "core/machine.h"
#include "io/keyboard_state.h"
#include "pc/display_adapter.h"

namespace a2 {

inline DisplayAdapter& Adapter(Machine& m) { return *m.platform.display; }

inline bool DualPageHires(const Machine& m) {
    return (m.keyboard.state.load(std::memory_order_relaxed) & kDualPageHires) != 0;
}

inline constexpr uint16_t kTextPage1 = 0x0400;
inline constexpr uint16_t kTextPage2 = 0x0800;
inline constexpr uint16_t kHiresPage1 = 0x2000;
inline constexpr uint16_t kHiresPage2 = 0x4000;
// VideoState::screenSegment of each family.
inline constexpr uint16_t kEgaScreenSegment = 0xA000;
inline constexpr uint16_t kCgaScreenSegment = 0xB800;
inline constexpr uint16_t kEgaScreenPage1 = 0x4000;  // plane offsets of the two hi-res screen pages
inline constexpr uint16_t kEgaScreenPage2 = 0x6000;
inline constexpr uint16_t kHiddenCursor = 0x2000;

inline uint16_t VisibleTextPage(const Machine& m) { return (m.video.displayState & kPage2) ? kTextPage2 : kTextPage1; }
inline uint16_t VisibleHiresPage(const Machine& m) {
    return (m.video.displayState & kPage2) ? kHiresPage2 : kHiresPage1;
}

// One character cell of the 40 x 25 text screen, at its screen offset.
inline void WriteTextCell(Machine& m, int cellOffset, uint8_t character, uint8_t attribute) {
    Adapter(m).WriteCell(m.video.screenSegment, static_cast<uint16_t>(cellOffset), character, attribute);
}

// EGA register settings the drawing uses.
inline void SelectReadPlane(DisplayAdapter& adapter, uint8_t plane) {
    adapter.OutPort(kGraphicsIndex, kGraphicsReadMapSelect);
    adapter.OutPort(kGraphicsData, plane);
}
inline void SelectWritePlanes(DisplayAdapter& adapter, uint8_t mask) {
    adapter.OutPort(kSequencerIndex, kSequencerMapMask);
    adapter.OutPort(kSequencerData, mask);
}
void MoveTextBufferToA000(Machine& m);  // graphics controller register 6 = $06

}  // namespace a2
