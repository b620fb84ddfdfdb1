#include "host/speaker_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/clock.h"

namespace a2 {

namespace {

// Cut-off of the DC-blocking filter: low enough to keep the clicks and tones,
// high enough that a still speaker fades out within some tens of milliseconds.
constexpr double kDcBlockHz = 20.0;
// The latency is kept by bending the pace a little: a quarter of a per cent for
// every 10 ms it is off, at most a quarter of a per cent, which no ear hears.
constexpr double kBendPerSecond = 0.25;
constexpr double kMostBend = 0.0025;
// A device that takes sound much slower than the emulation makes it would
// leave the sound ever further behind: beyond half a second it is caught up
// faster, in pitch, rather than by dropping toggles.
constexpr double kLongestBacklogSeconds = 0.5;

}  // namespace

SpeakerRenderer::SpeakerRenderer(int sampleRate, double latencySeconds, CycleSound* card)
    : sampleRate_(sampleRate),
      latencySeconds_(latencySeconds),
      dcBlock_(1.0 - 2.0 * std::numbers::pi * kDcBlockHz / sampleRate),
      card_(card) {}

void SpeakerRenderer::Toggle(uint64_t cycle) {
    uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tailSeen_ >= kQueueSize) [[unlikely]] {
        if (producerPercent_ == kMaxSpeed) return;
        tailSeen_ = tail_.load(std::memory_order_acquire);
        if (head - tailSeen_ >= kQueueSize) return;
    }
    queue_[head % kQueueSize].store(cycle, std::memory_order_relaxed);
    head_.store(head + 1, std::memory_order_release);
}

void SpeakerRenderer::Advance(uint64_t cycle, unsigned percent) {
    if (percent != producerPercent_) {
        producerPercent_ = percent;
        tailSeen_ = percent == kMaxSpeed ? head_.load(std::memory_order_relaxed) - kQueueSize
                                         : tail_.load(std::memory_order_acquire);
        percent_.store(percent, std::memory_order_release);
    }
    progress_.store(cycle, std::memory_order_release);
}

void SpeakerRenderer::Restart(uint64_t cycle) {
    restartHead_.store(head_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    progress_.store(cycle, std::memory_order_relaxed);
    restarts_.fetch_add(1, std::memory_order_release);
}

bool SpeakerRenderer::TogglesPending() const {
    return tail_.load(std::memory_order_acquire) != head_.load(std::memory_order_acquire);
}

bool SpeakerRenderer::NextToggleBefore(double cycle, uint64_t& toggle) {
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    toggle = queue_[tail % kQueueSize].load(std::memory_order_relaxed);
    if (static_cast<double>(toggle) >= cycle) return false;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

void SpeakerRenderer::SkipTogglesBefore(double cycle) {
    uint64_t toggle;
    while (NextToggleBefore(cycle, toggle)) level_ = -level_;
    if (card_) card_->SkipBefore(cycle);
}

// Takes what the producer published; a new speed starts the sound a latency
// behind the emulation, and toggles from before that only set the speaker's
// position (there are none after the highest speed, which queues none).
void SpeakerRenderer::Follow() {
    unsigned percent = percent_.load(std::memory_order_acquire);
    uint32_t restarts = restarts_.load(std::memory_order_acquire);
    progressSeen_ = static_cast<double>(progress_.load(std::memory_order_acquire));
    if (restarts != restartsSeen_) {
        // The toggles from before the jump belong to another time line.
        restartsSeen_ = restarts;
        tail_.store(restartHead_.load(std::memory_order_relaxed), std::memory_order_release);
        renderPercent_ = ~0u;
    }
    if (percent == renderPercent_) return;
    renderPercent_ = percent;
    if (percent == kMaxSpeed) return;
    double cyclesPerSecond = static_cast<double>(kCpuHz) * percent / 100.0;
    cyclesPerSample_ = cyclesPerSecond / sampleRate_;
    cursor_ = progressSeen_ - latencySeconds_ * cyclesPerSecond;
    SkipTogglesBefore(cursor_);
}

double SpeakerRenderer::Bend(double backlog) const {
    double offSeconds = (backlog / (cyclesPerSample_ * sampleRate_)) - latencySeconds_;
    double bend = std::clamp(offSeconds * kBendPerSecond, -kMostBend, kMostBend);
    double rush = std::clamp(offSeconds / kLongestBacklogSeconds - 1.0, 0.0, 1.0);
    return bend + rush;
}

bool SpeakerRenderer::Ready(int frames) {
    Follow();
    if (renderPercent_ == kMaxSpeed) return true;
    double step = cyclesPerSample_ * (1.0 + Bend(progressSeen_ - cursor_));
    return cursor_ + frames * step <= progressSeen_;
}

int16_t SpeakerRenderer::Filter(double in) {
    double out = in - lastIn_ + dcBlock_ * lastOut_;
    lastIn_ = in;
    lastOut_ = out;
    return static_cast<int16_t>(std::lround(out * kAmplitude));
}

// One frame: the speaker alone, or the speaker with the card on both sides.
void SpeakerRenderer::Emit(int16_t*& out, int16_t speaker, double from, double to) {
    if (!card_) {
        *out++ = speaker;
        return;
    }
    double level[2];
    card_->Span(from, to, level[0], level[1]);
    for (int side = 0; side < 2; ++side) {
        double sample = speaker + kChipAmplitude * chipFilters_[side].Step(level[side], dcBlock_);
        *out++ = static_cast<int16_t>(std::lround(std::clamp(sample, -32767.0, 32767.0)));
    }
}

void SpeakerRenderer::Render(int16_t* out, int frames) {
    Follow();
    if (renderPercent_ == kMaxSpeed) {
        // Silent, and the filter at rest wherever the speaker was left.
        SkipTogglesBefore(progressSeen_);
        lastIn_ = level_;
        lastOut_ = 0;
        std::fill(out, out + frames * Channels(), int16_t{0});
        return;
    }
    double step = cyclesPerSample_ * (1.0 + Bend(progressSeen_ - cursor_));
    for (int i = 0; i < frames; ++i) {
        double start = cursor_, end = cursor_ + step;
        if (end > progressSeen_) {
            Emit(out, Filter(level_), start, start);
            continue;
        }
        // The speaker's mean position over the sample, so that toggles between
        // two samples shape the wave instead of snapping to a sample.
        double area = 0, from = start;
        uint64_t toggle;
        while (NextToggleBefore(end, toggle)) {
            double at = std::max(static_cast<double>(toggle), start);
            area += level_ * (at - from);
            from = at;
            level_ = -level_;
        }
        area += level_ * (end - from);
        Emit(out, Filter(area / step), start, end);
        cursor_ = end;
    }
}

}  // namespace a2
