// Renders the Apple speaker as sound: the emulation thread time-stamps every
// toggle (host monotonic clock) into a lock-free queue, and the audio thread
// turns the toggles into a square wave a fixed latency behind real time. A
// DC-blocking filter lets a speaker left still fade to silence, so an idle
// machine makes no sound whichever way its speaker was left.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

namespace a2 {

class SpeakerRenderer {
public:
    // latencyNs: how far behind the callback's "now" the rendered sound lies;
    // must exceed one audio buffer so that every toggle is known when rendered.
    SpeakerRenderer(int sampleRate, int64_t latencyNs);

    // Producer (one thread): a toggle at host time timeNs, in increasing order.
    // Dropped when the queue is full (a speaker flipped far faster than sound).
    void Toggle(int64_t timeNs);

    // Consumer (one thread): fills frames mono samples ending about latency
    // before nowNs.
    void Render(int16_t* out, int frames, int64_t nowNs);

    static constexpr int16_t kAmplitude = 8000;

private:
    static constexpr uint32_t kQueueSize = 1u << 16;  // a power of two

    bool NextToggleBefore(double timeNs, int64_t& toggleNs);
    void Resynchronise(double targetNs);

    const double samplePeriodNs_;
    const int64_t latencyNs_;
    const double dcBlock_;  // pole of the DC-blocking filter

    std::unique_ptr<std::atomic<int64_t>[]> queue_;
    std::atomic<uint32_t> head_{0};  // written by the producer
    std::atomic<uint32_t> tail_{0};  // written by the consumer

    // Consumer state.
    bool started_ = false;
    double cursorNs_ = 0;  // host time of the next sample
    double level_ = -1;    // the speaker's present position, -1 or +1
    double lastIn_ = -1, lastOut_ = 0;
};

}  // namespace a2
