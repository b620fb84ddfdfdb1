// The AY-3-8910 programmable sound generator: sixteen registers reached through
// its BC1/BDIR bus, three square-wave tone channels, the noise generator (a
// 17-bit shift register), the envelope generator with its sixteen shapes, the
// mixer and the logarithmic 4-bit amplitude converters. It runs on the clock
// it is given (the Apple's, on the sound card) counted in input clocks: the tone
// counters step every 8 clocks, noise and envelope every 16, so a tone period TP
// sounds at clock / (16 x TP). The two I/O ports hold what is written to them.
#pragma once
#include <cstdint>

#include "core/state_stream.h"

namespace a2 {

class Ay38910 {
public:
    enum Register : uint8_t {
        kToneFineA = 0, kToneCoarseA = 1, kToneFineB = 2, kToneCoarseB = 3, kToneFineC = 4, kToneCoarseC = 5,
        kNoisePeriod = 6, kMixer = 7, kAmplitudeA = 8, kAmplitudeB = 9, kAmplitudeC = 10,
        kEnvelopeFine = 11, kEnvelopeCoarse = 12, kEnvelopeShape = 13, kPortA = 14, kPortB = 15,
    };
    // The bus functions that BDIR and BC1 select (BC2 held high).
    enum BusFunction : uint8_t { kInactive = 0, kReadFromChip = 1, kWriteToChip = 2, kLatchAddress = 3 };
    static constexpr uint8_t kAmplitudeUsesEnvelope = 0x10;

    // The output of a channel's converter at each level, full scale 1: 3 dB a
    // step (1/sqrt 2) down from level 15, level 0 silent.
    static const float kLevels[16];

    // /RESET: every register cleared, the generators started again.
    void Reset();

    // The bus in the function BDIR/BC1 select with `data` on it: a latched
    // address (selecting the chip when its high nibble is 0) or a write into
    // the latched register. True when a register was written.
    bool Bus(BusFunction function, uint8_t data);
    // What the chip drives on the bus in the read function: the latched
    // register; nothing (high) while it is not selected.
    uint8_t BusRead() const;
    uint8_t LatchedAddress() const { return address_; }

    // A register write, with the bits the register does not have cleared.
    void Write(uint8_t reg, uint8_t value);
    uint8_t Register(uint8_t reg) const { return regs_[reg & 0x0F]; }

    // Runs for this many input clocks; returns the sum over them of the three
    // channels' outputs (each 0 to 1).
    double Run(uint32_t clocks);
    // The 4-bit level each channel's converter has now (0 while it is gated off).
    uint8_t ChannelLevel(int channel) const;
    uint8_t EnvelopeLevel() const { return static_cast<uint8_t>(attack_ ? step_ : 15 - step_); }

    // The registers, the bus latch and the generators where they stand
    // (ay38910_state.cpp). Load decodes into this chip and throws StateError
    // for what no chip could hold: load into a copy.
    void Save(StateWriter& out) const;
    void Load(StateReader& in);

private:
    void Step();
    void StepNoiseAndEnvelope();
    void StepEnvelope();
    void RestartEnvelope();
    void Mix();
    uint16_t TonePeriod(int channel) const;

    uint8_t regs_[16] = {};
    uint8_t address_ = 0;
    bool selected_ = true;

    uint16_t toneCount_[3] = {};  // 12-bit counters
    bool toneOut_[3] = {};
    uint8_t noiseCount_ = 0;      // 5-bit counter
    uint32_t noiseShift_ = 1;     // 17-bit shift register
    uint16_t envelopeCount_ = 0;  // 16-bit counter
    uint8_t step_ = 0;            // 0-15 through the envelope's ramp
    bool attack_ = false, holding_ = false;
    bool half_ = false;   // noise and envelope step every other tone step
    uint8_t phase_ = 0;   // input clocks into the present tone step (0-7)
    double output_ = 0;   // the three channels' sum, as of the last step
};

}  // namespace a2
