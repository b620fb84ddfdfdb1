/*
 * Carries sound chip writes from the emulation thread to the audio thread through a lock-free ring
 * and turns them into averaged levels. The producer alone advances head_, the consumer alone
 * tail_. For each span the consumer runs the chips up to each queued write, applies it, then runs
 * on to the span's end.
 */
#include "cards/mockingboard_sound.h"

#include <algorithm>

namespace a2 {

bool MockingboardSound::Push(const Event& event) {
    uint32_t head = head_.load(std::memory_order_relaxed);
    // Both counters run freely and wrap; their unsigned difference is still the number of queued
    // events.
    if (head - tail_.load(std::memory_order_acquire) >= kQueueSize) return false;
    queue_[head % kQueueSize] = event;
    // The release store comes after the entry is filled, so the consumer never sees a half-written
    // event.
    head_.store(head + 1, std::memory_order_release);
    return true;
}

void MockingboardSound::ChipWrite(uint64_t cycle, uint8_t chip, uint8_t reg, uint8_t value) {
    shadow_[chip][reg & 0x0F] = value;
    if (lost_) {
        // Everything again, once there is room for all of it.
        uint32_t used = head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire);
        // All 32 registers go in or none: with 16360 entries used, 24 are free and the resend
        // waits. The shadow already holds this write.
        if (kQueueSize - used < 2 * 16) return;
        for (uint8_t c = 0; c < 2; ++c)
            for (uint8_t r = 0; r < 16; ++r) Push({cycle, c, r, shadow_[c][r]});
        lost_ = false;
        return;
    }
    if (!Push({cycle, chip, reg, value})) lost_ = true;
}

void MockingboardSound::ChipReset(uint64_t cycle, uint8_t chip) {
    std::fill(std::begin(shadow_[chip]), std::end(shadow_[chip]), uint8_t{0});
    // While writes are lost the reset is not queued; its zeros reach the chip with the resend.
    if (lost_ || !Push({cycle, chip, kReset, 0})) lost_ = true;
}

void MockingboardSound::Restart(uint64_t) {
    restartHead_.store(head_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    // Released after restartHead_, so a consumer that sees the new count also sees that head.
    restarts_.fetch_add(1, std::memory_order_release);
}

// The writes from before a jump in time belong to another time line: they are
// dropped, and the chips' time starts again where the next span asks.
void MockingboardSound::FollowRestart() {
    uint32_t restarts = restarts_.load(std::memory_order_acquire);
    if (restarts == restartsSeen_) return;
    restartsSeen_ = restarts;
    // Only forward: writes after the jump may have been taken already.
    uint32_t head = restartHead_.load(std::memory_order_relaxed), tail = tail_.load(std::memory_order_relaxed);
    // The signed difference survives wrapping: head 100 with tail 120 gives -20, and tail_ stays.
    if (static_cast<int32_t>(head - tail) > 0) tail_.store(head, std::memory_order_release);
    at_ = 0;
}

bool MockingboardSound::Next(uint64_t before, Event& event) {
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    event = queue_[tail % kQueueSize];
    // An event at or after the limit stays queued for a later span.
    if (event.cycle >= before) return false;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

void MockingboardSound::Apply(const Event& event) {
    heard_ = true;
    Ay38910& chip = chips_[event.chip & 1];
    if (event.reg == kReset)
        chip.Reset();
    else
        chip.Write(event.reg, event.value);
}

void MockingboardSound::RunTo(uint64_t cycle, double sum[2]) {
    // A write stamped earlier than at_ is applied late; the chips never run backwards.
    if (cycle <= at_) return;
    auto clocks = static_cast<uint32_t>(cycle - at_);
    sum[0] += chips_[0].Run(clocks);
    sum[1] += chips_[1].Run(clocks);
    at_ = cycle;
}

void MockingboardSound::SkipBefore(double cycle) {
    FollowRestart();
    auto until = static_cast<uint64_t>(std::max(0.0, cycle));
    Event event;
    while (Next(until, event)) Apply(event);
    // The skipped cycles are not run, only passed over.
    at_ = std::max(at_, until);
}

void MockingboardSound::Span(double from, double to, double& left, double& right) {
    auto start = static_cast<uint64_t>(std::max(0.0, from));
    auto end = static_cast<uint64_t>(std::max(0.0, to));
    FollowRestart();
    if (at_ < start) at_ = start;  // a span after a pause starts where it starts
    uint64_t first = at_;
    double sum[2] = {0, 0};
    Event event;
    while (Next(end, event)) {
        RunTo(event.cycle, sum);
        Apply(event);
    }
    if (!heard_) {
        at_ = std::max(at_, end);
        left = right = 0;
        return;
    }
    RunTo(end, sum);
    // A span within one cycle, such as 10.2 to 10.9, runs no clocks; it repeats the last levels
    // instead of dividing by zero.
    if (at_ > first) {
        // Three channels, each 0 to 1.
        double clocks = static_cast<double>(at_ - first) * 3;
        left_ = sum[0] / clocks;
        right_ = sum[1] / clocks;
    }
    left = left_;
    right = right_;
}

}  // namespace a2
