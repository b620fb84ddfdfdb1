#include "host/wall_pacer.h"

#include <algorithm>
#include <chrono>

#include "core/clock.h"
#include "core/cpu/cpu_cycles.h"
#include "core/machine.h"

namespace a2 {

namespace {

constexpr int64_t kMostBehindNs = 20'000'000;
constexpr double kCatchUpSpeed = 1.25;

using SteadyClock = std::chrono::steady_clock;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

}  // namespace

void PaceSchedule::Restart(uint64_t cycles, int64_t now) {
    started_ = true;
    anchorNs_ = lastNs_ = now;
    anchorCycles_ = lastCycles_ = cycles;
}

int64_t PaceSchedule::WakeTime(uint64_t cycles, unsigned percent, int64_t now) {
    // At the highest speed nothing is paced, and its cycles are no measure for
    // a paced speed after it.
    if (!started_ || percent == kMaxSpeed) {
        Restart(cycles, now);
        return now;
    }
    double nsPerCycle = 1e9 * 100.0 / (static_cast<double>(kCpuHz) * percent);
    auto due = anchorNs_ + static_cast<int64_t>(static_cast<double>(cycles - anchorCycles_) * nsPerCycle);
    if (now - due > kMostBehindNs) {
        anchorNs_ += now - due - kMostBehindNs;
        due = now - kMostBehindNs;
    }
    auto capped = lastNs_ + static_cast<int64_t>(static_cast<double>(cycles - lastCycles_) * nsPerCycle / kCatchUpSpeed);
    int64_t wake = std::max(due, capped);
    largestLead_ = std::max(largestLead_, due - now);
    lastNs_ = std::max(now, wake);
    lastCycles_ = cycles;
    return wake;
}

void WallPacer::Pace(uint64_t cycles, unsigned percent) {
    int64_t now = NowNs();
    int64_t wake = schedule_.WakeTime(cycles, percent, now);
    // An event since the last sleep ended (a quit the machine has not yet seen)
    // ends this one at once; the schedule makes up for the slice next time.
    if (wake > now) SleepUntilEvent(m_, seen_, SteadyClock::time_point(std::chrono::nanoseconds(wake)));
    seen_ = m_.host.wakeups.load();
}

void WallPacer::Restart(uint64_t cycles) { schedule_.Restart(cycles, NowNs()); }

}  // namespace a2
