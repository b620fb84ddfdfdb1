/*
 * Switches the machine between a paced and the highest speed and words the speed for display. Text
 * samples the cycle counter on its first call, then works out a new rate whenever a second has
 * passed since the last sample.
 */
#include "window/speed_control.h"

#include <cstdio>

#include "core/clock.h"
#include "core/machine.h"

namespace a2 {

namespace {

constexpr uint64_t kMeasureMs = 1000;

}  // namespace

std::string SpeedText(unsigned percent, double measuredMhz) {
    char text[32];
    if (percent != kMaxSpeed)
        std::snprintf(text, sizeof text, "%.2f MHz", static_cast<double>(kCpuHz) * percent / 100 / 1e6);
    else if (measuredMhz > 0)
        std::snprintf(text, sizeof text, "max, %.0f MHz", measuredMhz);
    else
        std::snprintf(text, sizeof text, "max");
    return text;
}

SpeedControl::SpeedControl(Machine& m) : m_(m), paced_(m.clock.speed.load()) {
    // A machine started at the highest speed has no paced one to return to.
    if (paced_ == kMaxSpeed) paced_ = kRealSpeed;
}

void SpeedControl::Toggle() {
    unsigned now = m_.clock.speed.load();
    SetSpeed(m_, now == kMaxSpeed ? paced_ : kMaxSpeed);
    // Zeroed so that Text samples afresh, with no cycles from the old speed.
    measuredMhz_ = 0;
    sinceMs_ = 0;
}

std::string SpeedControl::Text(uint64_t nowMs) {
    uint64_t cycles = m_.clock.cycles.load(std::memory_order_relaxed);
    if (sinceMs_ == 0) {
        sinceMs_ = nowMs;
        sinceCycles_ = cycles;
    } else if (nowMs - sinceMs_ >= kMeasureMs) {
        // 1,020,000 cycles in 1000 ms are 1020 per ms, or 1.02 MHz.
        measuredMhz_ = static_cast<double>(cycles - sinceCycles_) / static_cast<double>(nowMs - sinceMs_) / 1000;
        sinceMs_ = nowMs;
        sinceCycles_ = cycles;
    }
    return SpeedText(m_.clock.speed.load(), measuredMhz_);
}

}  // namespace a2
