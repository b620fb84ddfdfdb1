// The 6522 Versatile Interface Adapter: two 8-bit ports with their direction
// registers, two 16-bit interval timers counting the processor's cycles, the
// interrupt flag and enable registers and the IRQ output. The shift register,
// the handshake lines CA1/CA2/CB1/CB2, the PB7 timer output and timer 2's pulse
// counting hold what is written to them and do nothing else.
//
// The chip is driven from cycle-stamped accesses: each access brings the timers
// up to its cycle first, so nothing runs between two accesses, and the cycle of
// the next interrupt is worked out rather than counted to.
#pragma once
#include <cstdint>

#include "core/state_stream.h"

namespace a2 {

class Via6522 {
public:
    static constexpr uint64_t kNever = ~uint64_t{0};

    enum Register : uint8_t {
        kOrb = 0x0, kOra = 0x1, kDdrb = 0x2, kDdra = 0x3,
        kT1CounterLow = 0x4, kT1CounterHigh = 0x5, kT1LatchLow = 0x6, kT1LatchHigh = 0x7,
        kT2Low = 0x8, kT2High = 0x9, kShift = 0xA, kAuxControl = 0xB,
        kPeripheralControl = 0xC, kInterruptFlags = 0xD, kInterruptEnable = 0xE, kOraNoHandshake = 0xF,
    };
    enum InterruptBit : uint8_t {
        kIrqCa2 = 0x01, kIrqCa1 = 0x02, kIrqShift = 0x04, kIrqCb2 = 0x08,
        kIrqCb1 = 0x10, kIrqTimer2 = 0x20, kIrqTimer1 = 0x40, kIrqAny = 0x80,
    };
    static constexpr uint8_t kAcrT1FreeRun = 0x40;

    // /RES: every register cleared but the timers, their latches and the shift register.
    void Reset(uint64_t cycle);

    // An access by the processor at this cycle, in increasing order. pinsA and
    // pinsB are the levels the peripheral drives on the port pins (high where
    // it drives none).
    uint8_t Read(uint8_t reg, uint64_t cycle, uint8_t pinsA = 0xFF, uint8_t pinsB = 0xFF);
    void Write(uint8_t reg, uint8_t value, uint64_t cycle);

    // What the chip drives on its port pins: the output register where the
    // direction register says output, high elsewhere (the pins' pull-ups).
    uint8_t PortAPins() const { return static_cast<uint8_t>(ora_ | ~ddra_); }
    uint8_t PortBPins() const { return static_cast<uint8_t>(orb_ | ~ddrb_); }

    // The cycle from which IRQ is low (an enabled flag set) if no further
    // access comes: in the past when it is low already, kNever when it stays high.
    uint64_t IrqFrom() const;

    // Every register, both timers where they stand and the IRQ output
    // (via6522_state.cpp). Load decodes into this chip and throws StateError
    // for what no chip could hold: load into a copy.
    void Save(StateWriter& out) const;
    void Load(StateReader& in);

private:
    // A down-counter of 16 bits, with the 17th state between $0000 and the
    // reload that the chip goes through (value -1): it reads as $FFFF.
    struct Timer {
        int64_t value = 0;  // at cycle `at`; in one-shot mode it runs on below -1
        uint64_t at = 0;
        uint16_t latch = 0;
        bool armed = false;  // the next time-out sets the flag (one-shot)
    };

    void RunTimers(uint64_t cycle);
    void RunTimer1(uint64_t cycle);
    void RunTimer2(uint64_t cycle);
    static uint64_t RunOneShot(Timer& t, uint64_t cycle);
    static void Load(Timer& t, uint16_t value, uint64_t cycle);
    static uint8_t CounterByte(const Timer& t, int shift);
    bool FreeRun() const { return acr_ & kAcrT1FreeRun; }
    uint64_t NextTimeOut1() const;
    static uint64_t NextTimeOut(const Timer& t);
    void SetFlags(uint8_t bits, uint64_t cycle);
    void ClearFlags(uint8_t bits);
    void FollowIrq(uint64_t cycle);

    uint8_t ora_ = 0, orb_ = 0, ddra_ = 0, ddrb_ = 0;
    uint8_t shift_ = 0, acr_ = 0, pcr_ = 0;
    uint8_t ifr_ = 0, ier_ = 0;  // bits 0-6
    bool irqLow_ = false;
    uint64_t irqSince_ = 0;  // while irqLow_: the cycle it went low
    Timer t1_, t2_;
};

}  // namespace a2
