// Visible hi-res stores held back: a store keeps only what its drawing needs
// (the byte's last value and, for the EGA, the group its group plane is left
// with), and the adapter has them all drawn when it settles, before anything
// looks at it or changes it. It then holds exactly what drawing every store at
// once would have left, registers included: a byte's drawing depends on its
// value, on where the store went (decided at the store) and on the adapter's
// address decoding, which nothing changes without settling first.
#pragma once
#include <cstdint>

#include "video/hires_layout.h"
#include "video/video_internal.h"

namespace a2 {

namespace held_hires {

// A byte's state: its last value, and kHeld while it is in the list. Its group
// is GroupWritten of its last lit store (kNoGroupWritten before one).
inline constexpr uint16_t kHeld = 0x0100;
inline constexpr uint16_t kScreenPage2Key = 0x2000;  // added to the page offset for EGA screen page 2

}  // namespace held_hires

// A store at a page offset; key: the page offset, plus kScreenPage2Key for EGA
// screen page 2. The screen holes are not shown, so their stores draw nothing.
// False, holding nothing, when a byte not yet held may not be: canHold() is
// asked only then, since nothing it depends on changes while bytes are held
// without the adapter settling first, which empties the list.
template <typename CanHold>
[[gnu::always_inline]] inline bool HoldHiresByte(Machine& m, uint16_t key, uint8_t value, CanHold canHold) {
    HeldHiresStores& held = *m.video.heldHires;
    if (!(held.state[key] & held_hires::kHeld)) [[unlikely]] {
        if (HiresHole(key)) return true;
        if (!canHold()) return false;
        held.held[held.count++] = key;
        Adapter(m).HoldDrawing();
    }
    held.state[key] = static_cast<uint16_t>(held_hires::kHeld | value);
    if (value & 0x7F) [[likely]] held.group[key] = value;
    held.lastKey = key;
    return true;
}

// Gives the adapter its settle hook, for the family InitDisplay found.
void StartHoldingHiresDrawing(Machine& m);

}  // namespace a2
