// Renders the Apple speaker as sound from the emulated cycle of every toggle: the
// emulation thread queues the toggles and tells how far it has run, and the audio
// thread turns them into a square wave at the device's rate, a short latency
// behind the emulation. Pitch and rhythm come from the cycle counts alone: each
// sample the device takes moves the renderer on by a sample's worth of emulated
// time, bent by at most a quarter of a per cent to keep the latency. Only a
// device that has fallen more than half a second behind is caught up faster, up
// to twice the pace a second behind, which is heard in the pitch; a device that
// takes sound faster than the emulation makes it waits (Ready). A toggle is lost
// only when the queue is full (nobody renders, or the device is 65,536 toggles
// behind); at a change of speed, toggles more than a latency behind only set the
// speaker's position. A DC-blocking filter lets a speaker left still fade to
// silence. With a sound card's (CycleSound) the output is stereo, the card heard
// over the same spans of emulated cycles as the speaker, which is in both.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/speaker_sink.h"
#include "core/cycle_sound.h"

namespace a2 {

class SpeakerRenderer final : public SpeakerSink {
public:
    // latencySeconds: how far behind the emulation the sound is rendered; must
    // exceed one device buffer and a paced slice.
    // card: rendered with the speaker into stereo frames; none: mono.
    SpeakerRenderer(int sampleRate, double latencySeconds, CycleSound* card = nullptr);

    // Producer (the emulation thread): a toggle at this cycle, in increasing
    // order; dropped only when the queue is full.
    void Toggle(uint64_t cycle) override;
    // Producer: every toggle before this cycle has been given, at percent % of
    // the real machine's speed. At the highest speed (0) the speaker is silent.
    void Advance(uint64_t cycle, unsigned percent) override;
    // Producer: time jumped (a restored state); the sound goes on a latency
    // behind the new cycle, the toggles queued before it unheard.
    void Restart(uint64_t cycle) override;

    // Consumer (the audio thread): whether the next frames samples can be
    // rendered from what the emulation has run; always at the highest speed,
    // where nothing is heard.
    bool Ready(int frames);
    // Consumer: the next frames (mono, or left and right with a card); where the
    // emulation has not run far enough the sound holds still.
    void Render(int16_t* out, int frames);
    int Channels() const { return card_ ? 2 : 1; }
    // Consumer or after the producer has stopped: whether toggles wait to be heard.
    bool TogglesPending() const;

    static constexpr int16_t kAmplitude = 8000;
    // A side of the card at full scale (a chip's three channels at level 15).
    static constexpr double kChipAmplitude = 24000;

private:
    static constexpr uint32_t kQueueSize = 1u << 16;  // a power of two

    void Follow();
    bool NextToggleBefore(double cycle, uint64_t& toggle);
    void SkipTogglesBefore(double cycle);
    double Bend(double backlog) const;
    int16_t Filter(double in);
    void Emit(int16_t*& out, int16_t speaker, double from, double to);

    // The same DC-blocking filter for each chip's channel.
    struct DcBlock {
        double lastIn = 0, lastOut = 0;
        double Step(double in, double pole) {
            lastOut = in - lastIn + pole * lastOut;
            lastIn = in;
            return lastOut;
        }
    };

    const int sampleRate_;
    const double latencySeconds_;
    const double dcBlock_;  // pole of the DC-blocking filter

    // Each side writes its own cache line. The producer looks at the consumer's
    // tail only when the queue seems full, which it always seems while the
    // speaker is silent.
    alignas(64) std::atomic<uint32_t> head_{0};
    uint32_t tailSeen_ = -kQueueSize;
    unsigned producerPercent_ = 0;
    std::atomic<uint64_t> progress_{0};
    std::atomic<unsigned> percent_{0};
    std::atomic<uint32_t> restarts_{0};     // bumped by each Restart
    std::atomic<uint32_t> restartHead_{0};  // the queue's head at the last one

    alignas(64) std::atomic<uint32_t> tail_{0};
    unsigned renderPercent_ = 0;
    uint32_t restartsSeen_ = 0;
    double progressSeen_ = 0;
    double cyclesPerSample_ = 0;
    double cursor_ = 0;  // the cycle of the next sample
    double level_ = -1;  // the speaker's present position, -1 or +1
    double lastIn_ = -1, lastOut_ = 0;
    CycleSound* const card_;
    DcBlock chipFilters_[2];

    alignas(64) std::atomic<uint64_t> queue_[kQueueSize] = {};
};

}  // namespace a2
