#include "chips/ay38910/ay38910.h"

#include <algorithm>

namespace a2 {

namespace {

// The bits each register has.
constexpr uint8_t kRegisterMasks[16] = {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                        0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};

// The envelope shape register's bits.
constexpr uint8_t kHold = 0x01, kAlternate = 0x02, kAttack = 0x04, kContinue = 0x08;

}  // namespace

const float Ay38910::kLevels[16] = {
    0.0f,       0.0078125f, 0.0110485f, 0.015625f, 0.0220971f, 0.03125f, 0.0441942f, 0.0625f,
    0.0883883f, 0.125f,     0.1767767f, 0.25f,     0.3535534f, 0.5f,     0.7071068f, 1.0f,
};

void Ay38910::Reset() {
    *this = Ay38910{};
    RestartEnvelope();
}

bool Ay38910::Bus(BusFunction function, uint8_t data) {
    switch (function) {
    case kLatchAddress:
        // The upper address bits must match the chip's mask-programmed 0000.
        selected_ = (data & 0xF0) == 0;
        address_ = data & 0x0F;
        return false;
    case kWriteToChip:
        if (!selected_) return false;
        Write(address_, data);
        return true;
    case kInactive:
    case kReadFromChip: return false;
    }
    return false;
}

uint8_t Ay38910::BusRead() const { return selected_ ? regs_[address_] : 0xFF; }

void Ay38910::Write(uint8_t reg, uint8_t value) {
    reg &= 0x0F;
    regs_[reg] = value & kRegisterMasks[reg];
    if (reg == kEnvelopeShape) RestartEnvelope();
    Mix();
}

void Ay38910::RestartEnvelope() {
    step_ = 0;
    envelopeCount_ = 0;
    attack_ = regs_[kEnvelopeShape] & kAttack;
    holding_ = false;
}

uint16_t Ay38910::TonePeriod(int channel) const {
    uint16_t period = static_cast<uint16_t>(regs_[2 * channel] | (regs_[2 * channel + 1] << 8));
    return std::max<uint16_t>(period, 1);
}

double Ay38910::Run(uint32_t clocks) {
    double sum = 0;
    while (clocks > 0) {
        uint32_t n = std::min<uint32_t>(clocks, 8u - phase_);
        sum += output_ * n;
        clocks -= n;
        phase_ = static_cast<uint8_t>(phase_ + n);
        if (phase_ == 8) {
            phase_ = 0;
            Step();
        }
    }
    return sum;
}

// A tone counter counts up to its period and flips the output: a half period
// of 8 x TP clocks.
void Ay38910::Step() {
    for (int channel = 0; channel < 3; ++channel) {
        if (++toneCount_[channel] >= TonePeriod(channel)) {
            toneCount_[channel] = 0;
            toneOut_[channel] = !toneOut_[channel];
        }
    }
    half_ = !half_;
    if (!half_) StepNoiseAndEnvelope();
    Mix();
}

void Ay38910::StepNoiseAndEnvelope() {
    uint8_t noisePeriod = std::max<uint8_t>(regs_[kNoisePeriod], 1);
    if (++noiseCount_ >= noisePeriod) {
        noiseCount_ = 0;
        // x^17 + x^14 + 1: bit 0 XOR bit 3 shifted in at the top.
        uint32_t in = (noiseShift_ ^ (noiseShift_ >> 3)) & 1;
        noiseShift_ = (noiseShift_ >> 1) | (in << 16);
    }
    uint16_t envelopePeriod = static_cast<uint16_t>(regs_[kEnvelopeFine] | (regs_[kEnvelopeCoarse] << 8));
    if (++envelopeCount_ >= std::max<uint16_t>(envelopePeriod, 1)) {
        envelopeCount_ = 0;
        StepEnvelope();
    }
}

// Sixteen steps a ramp; at the end of one the shape's bits say what follows:
// without Continue the level drops to 0 and stays; with Hold it stays at the
// level the ramp ended on (the other end with Alternate); otherwise another
// ramp, reversed with Alternate.
void Ay38910::StepEnvelope() {
    if (holding_) return;
    if (step_ < 15) {
        ++step_;
        return;
    }
    uint8_t shape = regs_[kEnvelopeShape];
    if (!(shape & kContinue)) {
        holding_ = true;
        attack_ = false;  // level 15 - 15 = 0
        return;
    }
    if (shape & kHold) {
        holding_ = true;
        if (shape & kAlternate) attack_ = !attack_;  // step 15 of the reversed ramp: the other end
        return;
    }
    step_ = 0;
    if (shape & kAlternate) attack_ = !attack_;
}

uint8_t Ay38910::ChannelLevel(int channel) const {
    uint8_t mixer = regs_[kMixer];
    bool tone = toneOut_[channel] || (mixer & (1u << channel));
    bool noise = (noiseShift_ & 1) || (mixer & (8u << channel));
    if (!(tone && noise)) return 0;
    uint8_t amplitude = regs_[kAmplitudeA + channel];
    return (amplitude & kAmplitudeUsesEnvelope) ? EnvelopeLevel() : static_cast<uint8_t>(amplitude & 0x0F);
}

void Ay38910::Mix() { output_ = kLevels[ChannelLevel(0)] + kLevels[ChannelLevel(1)] + kLevels[ChannelLevel(2)]; }

}  // namespace a2
