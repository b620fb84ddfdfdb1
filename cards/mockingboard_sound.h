// The sound card's chips as the host hears them: the emulation thread queues
// every register write with its cycle; the audio thread, rendering the speaker,
// asks for the chips' sound over each sample's span of emulated cycles (the
// speaker's own), so that the card keeps its pitch and its time with the
// speaker at any device rate. Chip 0 is the left channel, chip 1 the right.
// The chips are silent until a write reaches them.
#pragma once
#include <atomic>
#include <cstdint>

#include "chips/ay38910/ay38910.h"
#include "core/cycle_sound.h"
#include "core/sound_chip_sink.h"

namespace a2 {

class MockingboardSound final : public SoundChipSink, public CycleSound {
public:
    // Producer (the emulation thread). A write the full queue cannot take is
    // not lost for good: every register is queued again at the next write
    // that finds room.
    void ChipWrite(uint64_t cycle, uint8_t chip, uint8_t reg, uint8_t value) override;
    void ChipReset(uint64_t cycle, uint8_t chip) override;
    void Restart(uint64_t cycle) override;

    // Consumer (the audio thread): the chips' output over the span; the writes
    // before a skip take effect unheard, and the chips run on from there.
    void Span(double from, double to, double& left, double& right) override;
    void SkipBefore(double cycle) override;

private:
    static constexpr uint32_t kQueueSize = 1u << 14;  // a power of two
    static constexpr uint8_t kReset = 0xFF;           // the register of a reset

    struct Event {
        uint64_t cycle;
        uint8_t chip, reg, value;
    };

    bool Push(const Event& event);
    void FollowRestart();
    bool Next(uint64_t before, Event& event);
    void Apply(const Event& event);
    void RunTo(uint64_t cycle, double sum[2]);

    // Producer side.
    alignas(64) std::atomic<uint32_t> head_{0};
    uint8_t shadow_[2][16] = {};
    bool lost_ = false;
    std::atomic<uint32_t> restarts_{0};     // bumped by each Restart
    std::atomic<uint32_t> restartHead_{0};  // the queue's head at the last one

    // Consumer side.
    alignas(64) std::atomic<uint32_t> tail_{0};
    Ay38910 chips_[2];
    uint64_t at_ = 0;  // the cycle the chips have run to
    uint32_t restartsSeen_ = 0;
    bool heard_ = false;  // any write yet: until then the chips are silent
    double left_ = 0, right_ = 0;

    Event queue_[kQueueSize] = {};
};

}  // namespace a2
