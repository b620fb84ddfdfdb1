/*
 * Writes the AY-3-8910's registers and running counters to a save state and reads them back in the
 * same order, so Save and Load must change together. Load decodes straight into the chip and
 * throws StateError at the first value out of range, which leaves the chip partly loaded.
 */
#include <bit>

#include "chips/ay38910/ay38910.h"

namespace a2 {

void Ay38910::Save(StateWriter& out) const {
    out.Bytes(regs_, sizeof regs_);
    out.U8(address_);
    out.Bool(selected_);
    for (int channel = 0; channel < 3; ++channel) {
        out.U16(toneCount_[channel]);
        out.Bool(toneOut_[channel]);
    }
    out.U8(noiseCount_);
    out.U32(noiseShift_);
    out.U16(envelopeCount_);
    out.U8(step_);
    out.Bool(attack_), out.Bool(holding_), out.Bool(half_);
    out.U8(phase_);
    out.U64(std::bit_cast<uint64_t>(output_));
}

void Ay38910::Load(StateReader& in) {
    const StateError damaged{"the state file is damaged (an AY-3-8910)"};
    for (uint8_t& reg : regs_) reg = in.U8();
    // A register holds only the bits it has: what a write of it keeps.
    Ay38910 masked;
    for (int reg = 0; reg < 16; ++reg) {
        // A scratch chip takes the writes, so whatever else Write changes does not touch the chip
        // being loaded.
        masked.Write(static_cast<uint8_t>(reg), regs_[reg]);
        if (masked.regs_[reg] != regs_[reg]) throw damaged;
    }
    address_ = static_cast<uint8_t>(in.Below(16, "an AY-3-8910's latched address"));
    selected_ = in.Bool();
    for (int channel = 0; channel < 3; ++channel) {
        toneCount_[channel] = in.U16();
        if (toneCount_[channel] >= 0x1000) throw damaged;
        toneOut_[channel] = in.Bool();
    }
    noiseCount_ = static_cast<uint8_t>(in.Below(0x20, "an AY-3-8910's noise counter"));
    noiseShift_ = in.U32();
    // The noise register has 17 bits, and a feedback shift register of zeros would stay at zero.
    if (noiseShift_ == 0 || noiseShift_ >= (1u << 17)) throw damaged;
    envelopeCount_ = in.U16();
    step_ = static_cast<uint8_t>(in.Below(16, "an AY-3-8910's envelope step"));
    attack_ = in.Bool(), holding_ = in.Bool(), half_ = in.Bool();
    phase_ = static_cast<uint8_t>(in.Below(8, "an AY-3-8910's clock phase"));
    output_ = std::bit_cast<double>(in.U64());
    // Negating the whole range test also refuses a NaN, which fails both comparisons.
    if (!(output_ >= 0 && output_ <= 3)) throw damaged;
}

}  // namespace a2
