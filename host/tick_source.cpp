#include "host/tick_source.h"

#include <chrono>

#include "core/clock.h"
#include "core/host_interrupts.h"

namespace a2 {

namespace {

constexpr uint64_t kTimerInputHz = 1193182;
constexpr uint64_t kFastDivisor = 0x2468;
// A host that falls this far behind (suspended, overloaded) starts the
// schedule afresh instead of posting the whole backlog at once.
constexpr uint64_t kMostTicksBehind = 16;

// When tick n is due after the start: n × $2468 ÷ 1,193,182 seconds, exact in
// integers (every 1,193,182 ticks take exactly 9,320 seconds).
std::chrono::nanoseconds TickOffset(uint64_t n) {
    uint64_t whole = n / kTimerInputHz, part = n % kTimerInputHz;
    return std::chrono::seconds(whole * kFastDivisor) +
           std::chrono::nanoseconds(part * kFastDivisor * 1'000'000'000ull / kTimerInputHz);
}

}  // namespace

TickSource::~TickSource() { Unhook(); }

void TickSource::Hook(Machine& m) {
    Unhook();
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    machine_.store(&m);
    thread_ = std::thread([this, &m] { Run(m); });
}

void TickSource::SetFastTimer() { fast_.store(true); }
void TickSource::SetNormalTimer() { fast_.store(false); }

void TickSource::Unhook() {
    machine_.store(nullptr);
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    thread_.join();
}

void TickSource::PostScanCode(uint8_t code) {
    if (Machine* m = machine_.load()) a2::PostScanCode(*m, code);
}

void TickSource::Run(Machine& m) {
    auto start = std::chrono::steady_clock::now();
    uint64_t n = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        auto due = start + TickOffset(++n);
        if (stopSignal_.wait_until(lock, due, [this] { return stopping_; })) return;
        if (fast_.load() && WallTicks(m)) PostTick(m);
        if (std::chrono::steady_clock::now() - due > TickOffset(kMostTicksBehind)) {
            start = std::chrono::steady_clock::now();
            n = 0;
        }
    }
}

}  // namespace a2
