/*
 * Draws the hi-res bytes that HoldHiresByte has listed, when the adapter calls the settle hook
 * installed here. The hook walks the list, draws each byte once with its last value, and empties
 * the list for new stores.
 */
#include "video/held_hires.h"

#include "video/hires_cga.h"
#include "video/hires_ega.h"

namespace a2 {

namespace {

// Calls draw(key, value, group) for each held byte and empties the list.
template <typename Draw>
void DrawHeld(HeldHiresStores& held, Draw draw) {
    for (size_t i = 0; i < held.count; ++i) {
        uint16_t key = held.held[i];
        draw(key, static_cast<uint8_t>(held.state[key]), held.group[key]);
        // Clearing the held mark lets the next store list this key again.
        held.state[key] = 0;
        held.group[key] = kNoGroupWritten;
    }
    held.count = 0;
}

void SettleEgaHires(void* context) {
    Machine& m = *static_cast<Machine*>(context);
    HeldHiresStores& held = *m.video.heldHires;
    // The last store's value is its byte's last value; its planes were selected last.
    uint8_t plane = (held.state[held.lastKey] & 0x7F) ? kGroupPlane : kPixelPlane;
    // The plane had to be chosen before this call, which zeroes the state it is read from. Key
    // $2005 splits into page offset $0005 and screen page 2.
    DrawHeld(held, [&m](uint16_t key, uint8_t value, uint8_t group) {
        auto screenPage = static_cast<uint16_t>(kEgaScreenPage1 + (key & held_hires::kScreenPage2Key));
        DrawEgaHiresPlanes(m, static_cast<uint16_t>(key & ~held_hires::kScreenPage2Key), value, group, screenPage);
    });
    DisplayAdapter& adapter = Adapter(m);
    SelectReadPlane(adapter, plane);
    SelectWritePlanes(adapter, static_cast<uint8_t>(1 << plane));
}

void SettleCgaHires(void* context) {
    Machine& m = *static_cast<Machine*>(context);
    DrawHeld(*m.video.heldHires, [&m](uint16_t key, uint8_t value, uint8_t) { DrawCgaHiresByte(m, key, value); });
}

}  // namespace

void StartHoldingHiresDrawing(Machine& m) {
    if (!m.video.heldHires) m.video.heldHires = std::make_unique<HeldHiresStores>();
    // The hook receives this Machine's address, so the Machine must not move while it is
    // installed.
    Adapter(m).SetSettleHook(m.run.egaPresent ? SettleEgaHires : SettleCgaHires, &m);
}

}  // namespace a2
