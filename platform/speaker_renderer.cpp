#include "platform/speaker_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace a2 {

namespace {

// Cut-off of the DC-blocking filter: low enough to keep the clicks and tones,
// high enough that a still speaker fades out within some tens of milliseconds.
constexpr double kDcBlockHz = 20.0;
// The sound clock follows the host clock gently (against drift) ...
constexpr double kFollowFraction = 1.0 / 256;
// ... and jumps to it only when it is this many latencies away (a stalled callback).
constexpr double kJumpLatencies = 2.0;

}  // namespace

SpeakerRenderer::SpeakerRenderer(int sampleRate, int64_t latencyNs)
    : samplePeriodNs_(1e9 / sampleRate),
      latencyNs_(latencyNs),
      dcBlock_(1.0 - 2.0 * std::numbers::pi * kDcBlockHz / sampleRate),
      queue_(new std::atomic<int64_t>[kQueueSize]) {}

void SpeakerRenderer::Toggle(int64_t timeNs) {
    uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= kQueueSize) return;
    queue_[head % kQueueSize].store(timeNs, std::memory_order_relaxed);
    head_.store(head + 1, std::memory_order_release);
}

bool SpeakerRenderer::NextToggleBefore(double timeNs, int64_t& toggleNs) {
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    toggleNs = queue_[tail % kQueueSize].load(std::memory_order_relaxed);
    if (static_cast<double>(toggleNs) >= timeNs) return false;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

void SpeakerRenderer::Resynchronise(double targetNs) {
    // Toggles from before the new start position only leave the speaker where
    // they put it.
    int64_t toggleNs;
    while (NextToggleBefore(targetNs, toggleNs)) level_ = -level_;
    cursorNs_ = targetNs;
    started_ = true;
}

void SpeakerRenderer::Render(int16_t* out, int frames, int64_t nowNs) {
    double targetNs = static_cast<double>(nowNs - latencyNs_);
    double error = targetNs - cursorNs_;
    if (!started_ || std::fabs(error) > kJumpLatencies * static_cast<double>(latencyNs_))
        Resynchronise(targetNs);
    else
        cursorNs_ += error * kFollowFraction;

    for (int i = 0; i < frames; ++i) {
        // The speaker's mean position over the sample period, so that toggles
        // between two samples shape the wave instead of snapping to a sample.
        double start = cursorNs_, end = cursorNs_ + samplePeriodNs_;
        double area = 0, from = start;
        int64_t toggleNs;
        while (NextToggleBefore(end, toggleNs)) {
            double at = std::max(static_cast<double>(toggleNs), start);  // a late toggle counts at once
            area += level_ * (at - from);
            from = at;
            level_ = -level_;
        }
        area += level_ * (end - from);
        double in = area / samplePeriodNs_;
        double outValue = in - lastIn_ + dcBlock_ * lastOut_;
        lastIn_ = in;
        lastOut_ = outValue;
        out[i] = static_cast<int16_t>(std::lround(outValue * kAmplitude));
        cursorNs_ = end;
    }
}

}  // namespace a2
