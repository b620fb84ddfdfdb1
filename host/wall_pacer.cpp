#include "host/wall_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/cpu_cycles.h"

namespace a2 {

namespace {

constexpr int64_t kMostBehindNs = 20'000'000;
constexpr double kCatchUpSpeed = 1.25;

}  // namespace

int64_t PaceSchedule::WakeTime(uint64_t cycles, unsigned percent, int64_t now) {
    if (!started_ || percent != percent_) {
        started_ = true;
        percent_ = percent;
        nsPerCycle_ = 1e9 * 100.0 / (static_cast<double>(kCpuHz) * percent);
        anchorNs_ = lastNs_ = now;
        anchorCycles_ = lastCycles_ = cycles;
        return now;
    }
    auto due = anchorNs_ + static_cast<int64_t>(static_cast<double>(cycles - anchorCycles_) * nsPerCycle_);
    if (now - due > kMostBehindNs) {
        anchorNs_ += now - due - kMostBehindNs;
        due = now - kMostBehindNs;
    }
    auto capped = lastNs_ + static_cast<int64_t>(static_cast<double>(cycles - lastCycles_) * nsPerCycle_ / kCatchUpSpeed);
    int64_t wake = std::max(due, capped);
    largestLead_ = std::max(largestLead_, due - now);
    lastNs_ = std::max(now, wake);
    lastCycles_ = cycles;
    return wake;
}

void WallPacer::Pace(uint64_t cycles, unsigned percent) {
    using Clock = std::chrono::steady_clock;
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    int64_t wake = schedule_.WakeTime(cycles, percent, now);
    if (wake > now) std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(wake)));
}

}  // namespace a2
