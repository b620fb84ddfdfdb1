/*
 * Saves the chip's registers, IRQ output and both timers, and loads them in the same order, which
 * the two functions must keep in step. Load refuses interrupt registers with bit 7 set and timer
 * counts out of range.
 */
#include "chips/via6522/via6522.h"

namespace a2 {

namespace {

// A counter runs from $FFFF down to the 17th state (-1); a one-shot one runs
// on below it, folded back above -$10000.
constexpr int64_t kLowestCount = -0x10000;

void SaveTimer(StateWriter& out, int64_t value, uint64_t at, uint16_t latch, bool armed) {
    // A negative count is written as its 64-bit two's complement, and the cast in Load restores it
    // before the range check.
    out.U64(static_cast<uint64_t>(value));
    out.U64(at);
    out.U16(latch);
    out.Bool(armed);
}

}  // namespace

void Via6522::Save(StateWriter& out) const {
    for (uint8_t byte : {ora_, orb_, ddra_, ddrb_, shift_, acr_, pcr_, ifr_, ier_}) out.U8(byte);
    out.Bool(irqLow_);
    out.U64(irqSince_);
    for (const Timer* t : {&t1_, &t2_}) SaveTimer(out, t->value, t->at, t->latch, t->armed);
}

void Via6522::Load(StateReader& in) {
    for (uint8_t* byte : {&ora_, &orb_, &ddra_, &ddrb_, &shift_, &acr_, &pcr_, &ifr_, &ier_}) *byte = in.U8();
    // Bit 7 is never stored in either register: a read of them supplies it.
    if ((ifr_ | ier_) & kIrqAny) throw StateError{"the state file is damaged (a 6522's interrupt registers)"};
    irqLow_ = in.Bool();
    irqSince_ = in.U64();
    for (Timer* t : {&t1_, &t2_}) {
        t->value = static_cast<int64_t>(in.U64());
        t->at = in.U64();
        t->latch = in.U16();
        t->armed = in.Bool();
        if (t->value > 0xFFFF || t->value < kLowestCount) throw StateError{"the state file is damaged (a 6522's timer)"};
    }
}

}  // namespace a2
