/*
 * Works out the 6522's timers and IRQ output from the cycle of each access. Read and Write first
 * run both timers up to that cycle, then act on the register, then call FollowIrq so that the
 * output agrees with the flags. A time-out met on the way raises its flag with the cycle it fell
 * on, which may be earlier than the access. IrqFrom looks ahead from the same timer values without
 * changing them.
 */
#include "chips/via6522/via6522.h"

namespace a2 {

void Via6522::Reset(uint64_t cycle) {
    RunTimers(cycle);
    ora_ = orb_ = ddra_ = ddrb_ = 0;
    acr_ = pcr_ = 0;
    ifr_ = ier_ = 0;
    FollowIrq(cycle);
}

// The counter holds the value at the cycle after the one that loads it.
void Via6522::Load(Timer& t, uint16_t value, uint64_t cycle) {
    t.value = value;
    // A load of 5 at cycle 100 stands at 5 in cycle 101 and times out at 107.
    t.at = cycle + 1;
    t.armed = true;
}

uint8_t Via6522::CounterByte(const Timer& t, int shift) {
    // The conversion to unsigned makes the negative counts wrap, so -1 reads as $FFFF.
    return static_cast<uint8_t>((static_cast<uint64_t>(t.value) & 0xFFFF) >> shift);
}

// The time-out is the step from $0000 to $FFFF. Counting on from there, a
// one-shot timer keeps decrementing and sets no flag until it is loaded again.
uint64_t Via6522::RunOneShot(Timer& t, uint64_t cycle) {
    // Just after a load, at lies one cycle ahead, and the unsigned difference below would wrap.
    if (cycle <= t.at) return kNever;
    uint64_t elapsed = cycle - t.at;
    uint64_t timeOut = kNever;
    if (t.armed && t.value >= 0 && elapsed >= static_cast<uint64_t>(t.value) + 1) {
        timeOut = t.at + static_cast<uint64_t>(t.value) + 1;
        t.armed = false;
    }
    // A negative count marks a timer past its time-out. The fold below keeps it negative and its
    // low 16 bits unchanged: -$10001 becomes -1.
    t.value -= static_cast<int64_t>(elapsed);
    // Only the low 16 bits are ever seen; keep the count from running away.
    if (t.value < -0x10000) t.value = (t.value & 0xFFFF) - 0x10000;
    t.at = cycle;
    return timeOut;
}

// In free-run mode the step after the time-out reloads the latch: N, N-1 ...
// 0, $FFFF, N, a period of N + 2 cycles.
void Via6522::RunTimer1(uint64_t cycle) {
    Timer& t = t1_;
    if (!FreeRun()) {
        if (uint64_t timeOut = RunOneShot(t, cycle); timeOut != kNever) SetFlags(kIrqTimer1, timeOut);
        return;
    }
    if (cycle <= t.at) return;
    uint64_t elapsed = cycle - t.at;
    uint64_t period = uint64_t{t.latch} + 2;
    // Steps to the next time-out. From -1 that is a whole period: one step to reload the latch,
    // then latch + 1 down to -1 again.
    uint64_t first = t.value >= 0 ? static_cast<uint64_t>(t.value) + 1 : period;
    if (elapsed < first) {
        // From -1 the first step only reloads the latch, hence elapsed - 1.
        t.value = t.value >= 0 ? t.value - static_cast<int64_t>(elapsed) : t.latch - static_cast<int64_t>(elapsed - 1);
    } else {
        // Steps since the latest time-out. With latch 3, value 1 and 9 cycles elapsed, first is 2
        // and the period 5, so past is 2 and the count stands at 2.
        uint64_t past = (elapsed - first) % period;
        t.value = past == 0 ? -1 : t.latch - static_cast<int64_t>(past - 1);
        // However many time-outs the stretch holds, the flag is raised once, at the first: no
        // access came between them to clear it.
        SetFlags(kIrqTimer1, t.at + first);
    }
    t.at = cycle;
}

void Via6522::RunTimer2(uint64_t cycle) {
    if (uint64_t timeOut = RunOneShot(t2_, cycle); timeOut != kNever) SetFlags(kIrqTimer2, timeOut);
}

void Via6522::RunTimers(uint64_t cycle) {
    RunTimer1(cycle);
    RunTimer2(cycle);
}

void Via6522::SetFlags(uint8_t bits, uint64_t cycle) {
    ifr_ |= bits;
    FollowIrq(cycle);
}

void Via6522::ClearFlags(uint8_t bits) { ifr_ &= static_cast<uint8_t>(~bits); }

void Via6522::FollowIrq(uint64_t cycle) {
    // Both timers are brought up to an access in turn: the earlier time-out counts.
    bool low = (ifr_ & ier_ & 0x7F) != 0;
    // If timer 1 reports 50 and then timer 2 reports 40, the line is low from 40; a later call
    // while it is still low does not move the start forward.
    if (low) irqSince_ = irqLow_ && irqSince_ < cycle ? irqSince_ : cycle;
    irqLow_ = low;
}

uint64_t Via6522::NextTimeOut(const Timer& t) {
    // A one-shot timer that was never loaded, or has already timed out, has no time-out to come.
    return t.armed && t.value >= 0 ? t.at + static_cast<uint64_t>(t.value) + 1 : kNever;
}

uint64_t Via6522::NextTimeOut1() const {
    if (!FreeRun()) return NextTimeOut(t1_);
    return t1_.value >= 0 ? t1_.at + static_cast<uint64_t>(t1_.value) + 1 : t1_.at + t1_.latch + 2;
}

uint64_t Via6522::IrqFrom() const {
    // An enabled flag that is set already shows in irqLow_, so below only the time-outs of enabled
    // timers remain to be compared.
    if (irqLow_) return irqSince_;
    uint64_t from = kNever;
    if (ier_ & kIrqTimer1) from = NextTimeOut1();
    if ((ier_ & kIrqTimer2) && NextTimeOut(t2_) < from) from = NextTimeOut(t2_);
    return from;
}

uint8_t Via6522::Read(uint8_t reg, uint64_t cycle, uint8_t pinsA, uint8_t pinsB) {
    RunTimers(cycle);
    uint8_t value = 0;
    switch (reg & 0x0F) {
    case kOrb:
        // Bits set in the direction register come from the output register, the others from the
        // pins.
        value = static_cast<uint8_t>((orb_ & ddrb_) | (pinsB & ~ddrb_));
        ClearFlags(kIrqCb1 | kIrqCb2);
        break;
    case kOra:
        ClearFlags(kIrqCa1 | kIrqCa2);
        [[fallthrough]];
    case kOraNoHandshake:
        value = static_cast<uint8_t>((ora_ & ddra_) | (pinsA & ~ddra_));
        break;
    case kDdrb: value = ddrb_; break;
    case kDdra: value = ddra_; break;
    case kT1CounterLow:
        value = CounterByte(t1_, 0);
        ClearFlags(kIrqTimer1);
        break;
    case kT1CounterHigh: value = CounterByte(t1_, 8); break;
    case kT1LatchLow: value = static_cast<uint8_t>(t1_.latch); break;
    case kT1LatchHigh: value = static_cast<uint8_t>(t1_.latch >> 8); break;
    case kT2Low:
        value = CounterByte(t2_, 0);
        ClearFlags(kIrqTimer2);
        break;
    case kT2High: value = CounterByte(t2_, 8); break;
    case kShift:
        value = shift_;
        ClearFlags(kIrqShift);
        break;
    case kAuxControl: value = acr_; break;
    case kPeripheralControl: value = pcr_; break;
    // Bit 7 is worked out here and not kept in ifr_, so it follows the enable bits at once.
    case kInterruptFlags: value = static_cast<uint8_t>(ifr_ | ((ifr_ & ier_) ? kIrqAny : 0)); break;
    case kInterruptEnable: value = static_cast<uint8_t>(ier_ | 0x80); break;
    }
    // Reading some registers clears flags, which can let the IRQ output go high.
    FollowIrq(cycle);
    return value;
}

void Via6522::Write(uint8_t reg, uint8_t value, uint64_t cycle) {
    // The cycles up to this access must be counted under the old latch and mode before the write
    // changes them.
    RunTimers(cycle);
    switch (reg & 0x0F) {
    case kOrb:
        orb_ = value;
        ClearFlags(kIrqCb1 | kIrqCb2);
        break;
    case kOra:
        ClearFlags(kIrqCa1 | kIrqCa2);
        [[fallthrough]];
    case kOraNoHandshake: ora_ = value; break;
    case kDdrb: ddrb_ = value; break;
    case kDdra: ddra_ = value; break;
    case kT1CounterLow:
    // Either address changes only the latch; the running count is not disturbed.
    case kT1LatchLow: t1_.latch = static_cast<uint16_t>((t1_.latch & 0xFF00) | value); break;
    case kT1CounterHigh:
        t1_.latch = static_cast<uint16_t>((t1_.latch & 0x00FF) | (value << 8));
        // The high byte starts the count from the whole latch, so a program has to write the low
        // byte first.
        Load(t1_, t1_.latch, cycle);
        ClearFlags(kIrqTimer1);
        break;
    case kT1LatchHigh:
        t1_.latch = static_cast<uint16_t>((t1_.latch & 0x00FF) | (value << 8));
        ClearFlags(kIrqTimer1);
        break;
    case kT2Low: t2_.latch = static_cast<uint16_t>((t2_.latch & 0xFF00) | value); break;
    case kT2High:
        t2_.latch = static_cast<uint16_t>((t2_.latch & 0x00FF) | (value << 8));
        Load(t2_, t2_.latch, cycle);
        ClearFlags(kIrqTimer2);
        break;
    case kShift:
        shift_ = value;
        ClearFlags(kIrqShift);
        break;
    case kAuxControl:
        acr_ = value;
        // A count left below $FFFF by one-shot mode goes on from what it reads as.
        if (FreeRun() && t1_.value < -1) t1_.value &= 0xFFFF;
        break;
    case kPeripheralControl: pcr_ = value; break;
    // Ones in the value clear flags and zeros leave them alone.
    case kInterruptFlags: ClearFlags(value & 0x7F); break;
    case kInterruptEnable:
        // Bit 7 chooses between setting and clearing the bits given as ones: $C0 enables timer 1's
        // interrupt, $40 disables it, and the others stay as they were.
        if (value & 0x80)
            ier_ |= value & 0x7F;
        else
            ier_ &= static_cast<uint8_t>(~value);
        ier_ &= 0x7F;
        break;
    }
    FollowIrq(cycle);
}

}  // namespace a2
